// Parses arbitrary bytes as a typed hex code and checks the answer against the bytes: a code
// is accepted exactly when it is six hex digits, and then gives their colour, opaque.
#include <cctype>
#include <cstdint>
#include <string_view>

#include "game/Scripts/ColorSlider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const eng::Color untouched{0.25f, 0.5f, 0.75f, 0.125f};
  eng::Color c = untouched;
  bool ok = ColorSlider::parseHexCode(text, c);

  bool sixDigits = size == 6;
  for (unsigned char ch : text) sixDigits = sixDigits && std::isxdigit(ch);
  if (ok != sixDigits) __builtin_trap();
  if (!ok) {
    if (!(c == untouched)) __builtin_trap();  // a refused code leaves the colour alone
    return 0;
  }
  auto value = [&](size_t k) {
    auto digit = [](char ch) {
      return std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : (ch | 0x20) - 'a' + 10;
    };
    return digit(text[2 * k]) * 16 + digit(text[2 * k + 1]);
  };
  if (eng::Color::toByte(c.r) != value(0) || eng::Color::toByte(c.g) != value(1) ||
      eng::Color::toByte(c.b) != value(2) || c.a != 1.0f)
    __builtin_trap();
  return 0;
}
