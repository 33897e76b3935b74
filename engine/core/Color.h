#pragma once
#include <algorithm>
#include <cmath>

namespace eng {

// A colour as four floats in 0..1; constants written as 0-255 values are divided by 255.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color fromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  friend Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
  friend bool operator==(Color, Color) = default;
  // 0-255 byte of one channel, rounded.
  static int toByte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
};

}  // namespace eng
