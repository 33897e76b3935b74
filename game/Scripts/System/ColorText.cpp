#include "game/Scripts/System/ColorText.h"

#include <cmath>

#include "engine/core/Compat.h"

using eng::Color;

namespace lumi {
namespace {

// Rounded to three decimals, ties to even, in double precision, then back to single.
float round3(float v) {
  double scaled = static_cast<double>(v) * 1000.0;
  float r = static_cast<float>(std::nearbyint(scaled) / 1000.0);
  return r == 0.0f ? 0.0f : r;  // no "-0"
}

// The shortest plain decimal that reads back as v: "1", "0", "0.5", "0.502". to_chars does
// not look at the locale.
std::string plainDecimal(float v) {
  char buf[64];
  auto [end, ec] = eng::compat::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

bool readComponent(std::string_view part, float& out) {
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  if (part.empty()) return false;
  auto [end, ec] =
      eng::compat::from_chars(part.data(), part.data() + part.size(), out, std::chars_format::general);
  return ec == std::errc{} && end == part.data() + part.size() && std::isfinite(out);
}

// One part of an exact colour text: "0" or "1", then optionally "." and one to three digits;
// the value at most 1.
bool readExactComponent(std::string_view part, float& out) {
  if (part.empty() || (part[0] != '0' && part[0] != '1')) return false;
  if (part.size() > 1) {
    if (part[1] != '.' || part.size() < 3 || part.size() > 5) return false;
    for (char ch : part.substr(2))
      if (ch < '0' || ch > '9') return false;
  }
  auto [end, ec] = eng::compat::from_chars(part.data(), part.data() + part.size(), out,
                                           std::chars_format::fixed);
  return ec == std::errc{} && end == part.data() + part.size() && out <= 1.0f;
}

}  // namespace

std::string ColorToStringRound3(Color c) {
  return plainDecimal(round3(c.r)) + "," + plainDecimal(round3(c.g)) + "," +
         plainDecimal(round3(c.b));
}

std::optional<Color> ReadColorText(std::string_view text) {
  float rgb[3];
  for (float& component : rgb) {
    size_t comma = text.find(',');
    if (!readComponent(text.substr(0, comma), component)) return std::nullopt;
    if (comma == std::string_view::npos) {
      if (&component != &rgb[2]) return std::nullopt;
      text = {};
    } else {
      text.remove_prefix(comma + 1);
    }
  }
  return Color{rgb[0], rgb[1], rgb[2], 1.0f};
}

std::optional<Color> ReadExactColorText(std::string_view text) {
  float rgb[3];
  for (size_t k = 0; k < 3; ++k) {
    size_t comma = text.find(',');
    bool last = k == 2;
    if (last != (comma == std::string_view::npos)) return std::nullopt;  // not three parts
    if (!readExactComponent(text.substr(0, comma), rgb[k])) return std::nullopt;
    text.remove_prefix(last ? text.size() : comma + 1);
  }
  return Color{rgb[0], rgb[1], rgb[2], 1.0f};
}

}  // namespace lumi
