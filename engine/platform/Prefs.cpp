#include "engine/platform/Prefs.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace eng {

Prefs& Prefs::instance() {
  return Engine::current().services().get<Prefs>();
}

void Prefs::open(const std::filesystem::path& file) {
  file_ = file;
  values_.clear();
  blockedReason_.clear();
  onDisk_.reset();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::string error;
  files::ReadFailure failure = files::ReadFailure::none;
  // The store holds a few small values; a file far larger would be read and written again at
  // every save (and every pause), so it counts as damaged, and is not read at all.
  std::optional<std::string> text = files::read(file, &error, kMaxFileBytes, &failure);
  if (!text && failure != files::ReadFailure::tooLarge) {
    // Not damaged content but a file the store cannot read: a pipe (which would keep the game
    // waiting), a device, a folder, no permission. It is left as it is, so this run writes no
    // preferences over it either.
    blockedReason_ =
        "the preferences file could not be read (" + error + "), so this run leaves it as it is";
    Log::warning(
        "preferences could not be read; the defaults are used and the file is left as it is: " +
        error);
    return;
  }
  bool ok = false;
  if (text) {
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object()) {
      ok = true;
      for (auto& [key, value] : doc.items()) {
        if (value.is_number_integer()) {
          auto v = value.get<long long>();
          if (v >= INT32_MIN && v <= INT32_MAX) values_[key] = static_cast<int>(v);
          else ok = false;
        } else if (value.is_string()) {
          values_[key] = value.get<std::string>();
        } else {
          ok = false;
        }
      }
    }
  }
  if (ok) {
    onDisk_ = serialized();
    return;
  }
  values_.clear();
  auto moved = files::setAside(file, "damaged", &error);
  if (moved)
    Log::warning("preferences file was damaged; set aside as " + moved->string());
  else
    Log::warning("preferences file was damaged and could not be set aside: " + error);
}

int Prefs::getInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

void Prefs::setInt(const std::string& key, int value) { values_[key] = value; }
void Prefs::setString(const std::string& key, const std::string& value) { values_[key] = value; }
bool Prefs::hasKey(const std::string& key) const { return values_.count(key) != 0; }
void Prefs::deleteKey(const std::string& key) { values_.erase(key); }
void Prefs::deleteAll() { values_.clear(); }

bool Prefs::save() {
  if (file_.empty()) return true;  // an in-memory store (tests without a data directory)
  if (!blockedReason_.empty()) {
    Log::error("preferences could not be saved: " + blockedReason_);
    return false;
  }
  std::string text = serialized();
  std::error_code ec;
  // The file holds these values already: writing it again (and waiting for the disk) changes
  // nothing. A store saved twice in a row, as at a quit, writes once.
  if (onDisk_ == text && std::filesystem::exists(file_, ec)) return true;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::string error;
  if (!files::writeWhole(file_, text, &error)) {
    Log::error("preferences could not be saved: " + error);
    onDisk_.reset();
    return false;
  }
  onDisk_ = std::move(text);
  return true;
}

std::string Prefs::serialized() const {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) doc[key] = *i;
    else doc[key] = std::get<std::string>(value);
  }
  return doc.dump();
}

}  // namespace eng
