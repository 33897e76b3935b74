/*
 * Converts between settings JSON and a flat map of texts, reporting bad input through the return
 * value and an optional reason.
 */
#include "engine/platform/SettingsText.h"

#include <nlohmann/json.hpp>

namespace eng {

bool readSettingsText(std::string_view text, std::map<std::string, std::string>* values,
                      std::string* why, int* skipped) {
  auto refuse = [&](const char* r) {
    if (why) *why = r;
    return false;
  };
  // The false turns parse exceptions off, so malformed text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return refuse("the settings are not JSON");
  if (!j.is_object()) return refuse("the settings are not a JSON object");
  // Cleared only once the text is accepted: a refused text leaves the caller's map as it was.
  values->clear();
  int left = 0;
  for (auto& [key, value] : j.items()) {
    if (value.is_string()) (*values)[key] = value.get<std::string>();
    else ++left;
  }
  if (skipped) *skipped = left;
  return true;
}

std::string writeSettingsText(const std::map<std::string, std::string>& values) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values) j[k] = v;
  // Replace, not throw, should a value hold bytes that are not UTF-8.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace eng
