#pragma once
// Colour text: a custom colour as the closet keeps it, red, green and blue each rounded to
// three decimals (ties to even) and written in the shortest plain decimal form, joined by ","
// ("0.502,0,1"). Alpha is not kept. Writing and reading look at no regional setting.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace lumi {

std::string ColorToStringRound3(eng::Color c);
// The colour of a colour text with alpha 1; parts after the third are ignored. Nothing when
// there are fewer than three parts or one of them is not a finite decimal number (spaces
// around a number are allowed).
std::optional<eng::Color> ReadColorText(std::string_view text);

}  // namespace lumi
