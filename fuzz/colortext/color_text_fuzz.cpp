// Reads arbitrary bytes as a closet slot's colour text. A text that is read gives a finite
// colour with alpha 1 whose text reads back to the same text; the first twelve bytes as three
// floats make a colour that, when finite, is written as a text that reads back. A text in the
// closet file's exact form reads as the same colour in both readers and is written as a text
// of that form with the same colour; every colour within 0 to 1 is written in that form.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "game/Scripts/System/ColorText.h"

namespace {

bool inUnitRange(eng::Color c) {
  return c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1;
}

void stable(eng::Color c) {
  std::string once = lumi::ColorToStringRound3(c);
  auto back = lumi::ReadColorText(once);
  if (!back || lumi::ColorToStringRound3(*back) != once) __builtin_trap();
  if (inUnitRange(c) && !lumi::ReadExactColorText(once)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto c = lumi::ReadColorText(text)) {
    if (!std::isfinite(c->r) || !std::isfinite(c->g) || !std::isfinite(c->b) || c->a != 1.0f)
      __builtin_trap();
    stable(*c);
  }
  if (auto exact = lumi::ReadExactColorText(text)) {
    auto loose = lumi::ReadColorText(text);
    if (!loose || *loose != *exact || !inUnitRange(*exact) || exact->a != 1.0f) __builtin_trap();
    auto again = lumi::ReadExactColorText(lumi::ColorToStringRound3(*exact));
    if (!again || *again != *exact) __builtin_trap();
  }
  if (size >= 12) {
    float rgb[3];
    std::memcpy(rgb, data, sizeof rgb);
    if (std::isfinite(rgb[0]) && std::isfinite(rgb[1]) && std::isfinite(rgb[2]))
      stable({rgb[0], rgb[1], rgb[2], 0.5f});
  }
  return 0;
}
