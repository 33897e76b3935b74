/*
 * Splits version texts at the dots into ints and compares two such lists from the left. The
 * comparison reads both texts in full first, so a malformed tail gives nullopt even when an
 * earlier part already differs.
 */
#include "game/Scripts/System/VersionText.h"

#include "engine/core/NumberText.h"

namespace lumi {

std::optional<std::vector<int>> readVersionText(std::string_view text, std::string* why) {
  std::vector<int> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = text.find('.', start);
    std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    int value = 0;
    bool digits = !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    // Digits only: the number reader would take a sign.
    if (!digits || !eng::parseNumber(part, value)) {
      if (why) {
        std::string shown(part.substr(0, 40));
        *why = part.empty() ? "an empty part" : digits ? "the part " + shown + " is too large" : "the part " + shown + " is not a decimal number";
      }
      return std::nullopt;
    }
    parts.push_back(value);
    if (dot == std::string_view::npos) return parts;
    // After a trailing dot, as in "1.", start equals the text's size; substr still allows that and
    // yields an empty part, which is refused on the next pass.
    start = dot + 1;
  }
}

std::optional<bool> isNewerVersion(std::string_view remote, std::string_view local, std::string* why) {
  auto r = readVersionText(remote, why);
  if (!r) return std::nullopt;
  auto l = readVersionText(local, why);
  if (!l) return std::nullopt;
  for (size_t i = 0; i < std::max(r->size(), l->size()); ++i) {
    // Padding with 0 makes 1.2.1 newer than 1.2, since 1 is compared with 0.
    int a = i < r->size() ? (*r)[i] : 0;
    int b = i < l->size() ? (*l)[i] : 0;
    if (a != b) return a > b;
  }
  return false;
}

}  // namespace lumi
