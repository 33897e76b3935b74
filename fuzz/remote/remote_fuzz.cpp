// Reads arbitrary bytes as the remote settings, compares their versions with the build's and
// with each other, and writes the settings back.
#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/SettingsText.h"
#include "game/Scripts/System/VersionText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> values;
  std::string why;
  if (eng::readSettingsText(text, &values, &why)) {
    const std::string min = values["min_version"], latest = values["latest_version"];
    for (const char* local : {"1.2", "0.1.0", "2147483647.0"}) {
      (void)lumi::isNewerVersion(min, local);
      (void)lumi::isNewerVersion(latest, local);
    }
    // Both ways round: two well-formed versions are never newer than each other.
    auto a = lumi::isNewerVersion(min, latest), b = lumi::isNewerVersion(latest, min);
    if (a.has_value() != b.has_value() || (a && *a && *b)) __builtin_trap();
    std::map<std::string, std::string> back;
    if (!eng::readSettingsText(eng::writeSettingsText(values), &back) || back != values) __builtin_trap();
  } else if (why.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  // The raw bytes as a version text as well.
  auto v = lumi::readVersionText(text);
  if (v && v->empty()) __builtin_trap();
  (void)lumi::isNewerVersion(text, "1.2");
  return 0;
}
