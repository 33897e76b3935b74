#pragma once
#include <map>
#include <string>
#include <string_view>

namespace eng {

// The remote settings as text: one JSON object whose members are texts, for example
// {"min_version":"1.0","latest_version":"1.2"}. Members of any other kind are left out.
// Returns false (with the reason in *why) for anything that is not such an object; never
// throws.
bool readSettingsText(std::string_view text, std::map<std::string, std::string>* values,
                      std::string* why = nullptr, int* skipped = nullptr);

// The settings written back as such an object (the cache file).
std::string writeSettingsText(const std::map<std::string, std::string>& values);

}  // namespace eng
