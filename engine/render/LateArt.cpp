#include "engine/render/LateArt.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

LateArt* LateArt::find() {
  return Engine::hasCurrent() ? Engine::current().services().find<LateArt>() : nullptr;
}

void LateArt::expect(const std::string& file, uint64_t bytes) {
  auto [it, added] = files_.try_emplace(file);
  if (!added) return;
  it->second.bytes = bytes;
  total_ += bytes;
  ++waiting_;
}

void LateArt::setReceived(uint64_t bytes) {
  received_ = std::max(received_, bytes);
}

void LateArt::arrived(const std::string& file) {
  auto it = files_.find(file);
  if (it == files_.end() || it->second.arrived) return;
  it->second.arrived = true;
  arrivedBytes_ += it->second.bytes;
  --waiting_;
  ++arrivals_;
}

bool LateArt::pending(const std::string& file) const {
  auto it = files_.find(file);
  return it != files_.end() && !it->second.arrived;
}

bool LateArt::cameLate(const std::string& file) const {
  auto it = files_.find(file);
  return it != files_.end() && it->second.arrived;
}

float LateArt::progress() const {
  if (complete()) return 1.0f;
  if (total_ == 0) return 0.0f;
  // A count of received bytes may lag behind the files written, never the other way round;
  // short of the end, the bar stops just below it.
  uint64_t got = std::max(received_, arrivedBytes_);
  return std::min(0.999f, float(double(got) / double(total_)));
}

}  // namespace eng
