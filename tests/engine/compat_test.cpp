// The stand-ins the browser build uses for floating-point to_chars/from_chars must write and
// read exactly what the standard library does: saved texts are compared byte for byte.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Compat.h"

namespace fb = eng::compat::fallback;

namespace {

// Plain (no format) is the form most texts use; fixed serves colour texts.
template <class T>
std::string standardText(T v, std::optional<std::chars_format> f = std::nullopt) {
  // Large enough for any double in fixed form, which can run past 320 characters near the bottom
  // of the range.
  char buf[400];
  // No format needs its own overload: it picks the shorter of fixed and scientific, with fixed
  // winning a tie, so 1e-5f gives 1e-05 but 0.001f gives 0.001.
  auto r = f ? std::to_chars(buf, buf + sizeof buf, v, *f) : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

template <class T>
std::string fallbackText(T v, std::optional<std::chars_format> f = std::nullopt) {
  char buf[400];
  auto r = f ? fb::toChars(buf, buf + sizeof buf, v, *f) : fb::toChars(buf, buf + sizeof buf, v);
  // EXPECT, because the ASSERT macros return nothing and do not compile in a function that returns
  // a string.
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(buf, r.ptr);
}

// The tests below index this with i % 4 and kind / 2, so a change in its length must be carried
// over to them.
constexpr std::optional<std::chars_format> kForms[] = {std::nullopt, std::chars_format::fixed,
                                                        std::chars_format::scientific,
                                                        std::chars_format::general};

}  // namespace

TEST(Compat, FloatTextMatchesTheStandardForChosenValues) {
  const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.4f, -318.0f, 0.1f, 0.3f, 1e-5f, 1.5e-5f,
                          123456790.0f, 1e7f, 1e15f, 1e16f, 3.4028235e38f, 1.17549435e-38f,
                          1.4e-45f, 0.001f, 0.333f, 540.5f, -959.25f, 16777216.0f, 16777217.0f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (auto form : kForms)
    for (float v : values) EXPECT_EQ(fallbackText(v, form), standardText(v, form)) << "for " << v;
  // NaN is checked against a literal, since the standard library's text for it can differ between
  // implementations.
  EXPECT_EQ(fallbackText(std::nanf("")), "nan");
  EXPECT_EQ(fallbackText(0.502f, std::chars_format::fixed), "0.502");  // a colour text component
}

TEST(Compat, FloatAndDoubleTextMatchTheStandardOverManyValues) {
  std::mt19937 rng(18);
  std::uniform_int_distribution<uint32_t> bits32;
  std::uniform_int_distribution<uint64_t> bits64;
  std::uniform_real_distribution<float> screen(-2000.0f, 2000.0f);
  for (int i = 0; i < 40000; ++i) {
    // Random bits reach every exponent, including denormals and infinities, which a uniform range
    // of values would hardly ever hit.
    float any = eng::compat::bit_cast<float>(bits32(rng));
    auto form = kForms[i % 4];
    if (!std::isnan(any)) {
      ASSERT_EQ(fallbackText(any, form), standardText(any, form)) << "for bits " << eng::compat::bit_cast<uint32_t>(any);
    }
    float pos = screen(rng);  // positions as stickers have them
    ASSERT_EQ(fallbackText(pos), standardText(pos));
    // Rounds to three decimals between -1 and 1: a pos of 1004 gives 0.502, then 502, then 0.502f.
    float colour = std::nearbyint(pos / 2000.0 * 1000.0) / 1000.0f;  // colour components
    ASSERT_EQ(fallbackText(colour, std::chars_format::fixed), standardText(colour, std::chars_format::fixed));
    double d = eng::compat::bit_cast<double>(bits64(rng));
    if (!std::isnan(d)) {
      ASSERT_EQ(fallbackText(d), standardText(d));
    }
  }
}

TEST(Compat, FloatTextReportsTooSmallBuffers) {
  char buf[3];
  // The text 123.5 needs five characters and the buffer has three. As with std::to_chars, ptr must
  // then be the end of the buffer.
  auto r = fb::toChars(buf, buf + sizeof buf, 123.5f);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(Compat, NumberReadingMatchesTheStandard) {
  // Text, and whether the whole of it is read: each case is checked against std::from_chars.
  const char* cases[] = {"2.4", "-318", "0", "-0", "1e5", "1E-5", "1.5e+07", ".5", "5.", "007",
                         "inf", "-inf", "nan", "infinity", " 1", "+1", "0x10", "-0x10", "1e", "e5",
                         "-", "", "1.2.3", "3.4028235e38", "1e400", "12abc", "--1", "-.5"};
  for (const char* text : cases) {
    const char* end = text + std::strlen(text);
    // kind / 2 picks the form and the parity picks the type, even for double and odd for float:
    // kind 5 reads a float in scientific form.
    for (int kind = 0; kind < 8; ++kind) {
      double sd = 42, fd = 42;
      float sf = 42, ff = 42;
      std::from_chars_result s, f;
      auto form = kForms[kind / 2];
      if (kind % 2 == 0) {
        s = form ? std::from_chars(text, end, sd, *form) : std::from_chars(text, end, sd);
        f = form ? fb::fromChars(text, end, fd, *form) : fb::fromChars(text, end, fd);
      } else {
        s = form ? std::from_chars(text, end, sf, *form) : std::from_chars(text, end, sf);
        f = form ? fb::fromChars(text, end, ff, *form) : fb::fromChars(text, end, ff);
        // Widening a float to double is exact and keeps the sign of zero, so the checks below
        // serve both types.
        sd = sf, fd = ff;
      }
      EXPECT_EQ(f.ec, s.ec) << "'" << text << "' kind " << kind;
      // Where reading stopped matters as much as the value: in plain form 1.2.3 stops after three
      // characters and 12abc after two.
      EXPECT_EQ(f.ptr - text, s.ptr - text) << "'" << text << "' kind " << kind;
      // Values are compared only after a successful read. NaN is left out because it never equals
      // itself.
      if (s.ec == std::errc{} && !std::isnan(sd)) {
        EXPECT_EQ(fd, sd) << "'" << text << "' kind " << kind;
        // -0 equals 0 under ==, so a lost minus sign would show only here.
        EXPECT_EQ(std::signbit(fd), std::signbit(sd)) << "'" << text << "' kind " << kind;
      }
    }
  }
}
