#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumi {

// A version text: decimal numbers joined by "." ("1.4", "1.4.2"). Every part must be one or
// more ASCII digits whose value fits an int; an empty part (as in "", "1..2" or "1.") is not
// a number. nullopt with the reason in *why otherwise.
std::optional<std::vector<int>> readVersionText(std::string_view text, std::string* why = nullptr);

// Whether remote is newer than local, part by part from the left, a missing part counting as
// 0 (so 1.2 and 1.2.0 are equal). nullopt, with the reason in *why, when either text is not a
// well-formed version text.
std::optional<bool> isNewerVersion(std::string_view remote, std::string_view local, std::string* why = nullptr);

}  // namespace lumi
