#include "engine/render/LateArt.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

LateArt* LateArt::find() {
  return Engine::hasCurrent() ? Engine::current().services().find<LateArt>() : nullptr;
}

void LateArt::expect(const std::string& file, uint64_t bytes, bool onRequest) {
  auto [it, added] = files_.try_emplace(file);
  if (!added) return;
  it->second.bytes = bytes;
  it->second.onRequest = onRequest;
  // Counted over every list, so that another list (a service put in place of this one) never
  // takes up this one's number.
  static uint64_t lastVersion = 0;
  listVersion_ = ++lastVersion;
  if (onRequest) return;
  total_ += bytes;
  ++waiting_;
}

void LateArt::setReceived(uint64_t bytes) {
  received_ = std::max(received_, bytes);
}

bool LateArt::arrived(const std::string& file) {
  auto it = files_.find(file);
  if (it == files_.end() || it->second.arrived) return false;
  File& f = it->second;
  f.arrived = true;
  ++arrivals_;
  if (f.onRequest) {
    const bool wanted = f.awaited;
    if (f.awaited) --awaitedCount_;
    f.awaited = false;
    return wanted;
  }
  arrivedBytes_ += f.bytes;
  --waiting_;
  return true;
}

bool LateArt::pending(const std::string& file) const {
  auto it = files_.find(file);
  return it != files_.end() && !it->second.arrived;
}

bool LateArt::cameLate(const std::string& file) const {
  auto it = files_.find(file);
  return it != files_.end() && it->second.arrived;
}

bool LateArt::onRequest(const std::string& file) const {
  auto it = files_.find(file);
  return it != files_.end() && it->second.onRequest;
}

float LateArt::progress() const {
  if (complete()) return 1.0f;
  if (total_ == 0) return 0.0f;
  // A count of received bytes may lag behind the files written, never the other way round;
  // short of the end, the bar stops just below it.
  uint64_t got = std::max(received_, arrivedBytes_);
  return std::min(0.999f, float(double(got) / double(total_)));
}

void LateArt::request(const std::string& file) {
  auto it = files_.find(file);
  if (it == files_.end() || !it->second.onRequest || it->second.arrived) return;
  File& f = it->second;
  if (!f.awaited) ++awaitedCount_;
  f.awaited = true;
  if (f.requested || !fetch_) return;
  f.requested = true;
  fetch_(file);
}

void LateArt::setFetcher(std::function<void(const std::string&)> fetch) {
  fetch_ = std::move(fetch);
  if (!fetch_) return;
  for (auto& [name, f] : files_)
    if (f.awaited && !f.requested) {
      f.requested = true;
      fetch_(name);
    }
}

void LateArt::screenRedrawn() {
  if (awaitedCount_ == 0) return;
  for (auto& [name, f] : files_) f.awaited = false;
  awaitedCount_ = 0;
}

bool LateArt::awaited(const std::string& file) const {
  auto it = files_.find(file);
  return it != files_.end() && it->second.awaited;
}

}  // namespace eng
