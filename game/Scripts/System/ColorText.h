#pragma once
// Colour text: a custom colour as the closet keeps it, red, green and blue each rounded to
// three decimals (ties to even) and written in the shortest plain decimal form, joined by ","
// ("0.502,0,1"). Alpha is not kept. Writing and reading look at no regional setting.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace lumi {

std::string ColorToStringRound3(eng::Color c);
// The colour of a colour text with alpha 1; parts after the third are ignored. Nothing when
// there are fewer than three parts or one of them is not a finite decimal number (spaces
// around a number are allowed). This is the forgiving reader of the closet's own slots.
std::optional<eng::Color> ReadColorText(std::string_view text);
// The colour of a colour text in exactly the form the closet writes, with alpha 1: three
// parts, each "0" or "1" with at most three decimals after a full stop, and at most 1 ("0",
// "1", "0.5", "0.502", "1.000"). Nothing for anything else (a fourth part, a fourth decimal,
// spaces, a sign, an exponent, ".5"), so every colour read this way is written back as the
// same colour. The closet file reads its colours with it.
std::optional<eng::Color> ReadExactColorText(std::string_view text);

}  // namespace lumi
