// The position text of a placed sticker: written as the closet keeps it, and read back
// strictly, since it comes back from the save file.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>

#include "game/Scripts/System/vectorJson.h"

namespace {

using eng::Vec3;

// Checks the text form of a position in both directions. Vector3ToJson writes x and y and leaves z
// out, and JsonToVector3 returns a position with z at 0, or an empty result for text it does not
// accept. The tests go from the exact layout through lossless floats and the permitted spellings
// to the refused ones.
TEST(PositionText, IsTheXAndYAsASmallJsonObject) {
  EXPECT_EQ(JsonUtilityHelper::Vector3ToJson({1.5f, -2.25f, 7}), R"({"x":1.5,"y":-2.25})");
  EXPECT_EQ(JsonUtilityHelper::JsonToVector3(R"({"x":1.5,"y":-2.25})"), (Vec3{1.5f, -2.25f, 0}));
  EXPECT_EQ(JsonUtilityHelper::Vector3ToJson({0, 3, 0}), R"({"x":0,"y":3})");
}

TEST(PositionText, ReadsBackEveryFloatExactly) {
  // The values sit at the edges of float: 1e-45f becomes the smallest subnormal, and 16777217.0f
  // is stored as 16777216 because a float holds 24 significant bits.
  const float values[] = {0.1f,  -0.0f,     1e-45f, FLT_MIN,    FLT_MAX,     -FLT_MAX,
                          1e20f, -3.7e-12f, 5.4f,   123456.79f, 16777217.0f, 0.30000001f};
  for (float x : values)
    for (float y : {1.0f, x}) {
      std::string text = JsonUtilityHelper::Vector3ToJson({x, y, 9});
      auto back = JsonUtilityHelper::JsonToVector3(text);
      ASSERT_TRUE(back) << text;
      // Bits are compared because == treats -0.0f and 0.0f as equal and would miss a lost sign.
      EXPECT_EQ(std::bit_cast<uint32_t>(back->x), std::bit_cast<uint32_t>(x)) << text;
      EXPECT_EQ(std::bit_cast<uint32_t>(back->y), std::bit_cast<uint32_t>(y)) << text;
      EXPECT_EQ(back->z, 0.0f);
    }
}

TEST(PositionText, AcceptsJsonWhiteSpaceAndEveryNumberForm) {
  struct Case {
    const char* text;
    float x, y;
  };
  // The first case uses all four JSON white space characters. The last x, 3.4028234e+38, rounds to
  // FLT_MAX and must not count as overflow.
  const Case cases[] = {
      {" {\n\t\"x\" : 1 ,\r\"y\" :2 } \n", 1, 2},
      {R"({"x":1E2,"y":-0.5e-1})", 100, -0.05f},
      {R"({"x":-0,"y":0.0})", -0.0f, 0},
      {R"({"x":3.4028234e+38,"y":12.5E+0})", FLT_MAX, 12.5f},
  };
  for (const Case& c : cases) {
    auto v = JsonUtilityHelper::JsonToVector3(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(*v, (Vec3{c.x, c.y, 0})) << c.text;
  }
}

TEST(PositionText, RejectsAnythingElse) {
  using namespace std::string_literals;
  // Both keys must appear once, in the order x, y, with nothing added. Numbers must follow JSON's
  // grammar and fit a float: 1e39 is too large and 1e-50 would vanish to zero. The s suffix keeps
  // the embedded null characters in the last two texts, which a plain literal would end at.
  const std::string texts[] = {
      "",
      "{}",
      "null",
      "[1,2]",
      R"({"x":1})",
      R"({"y":2})",
      R"({"y":2,"x":1})",
      R"({"x":1,"y":2,"z":3})",
      R"({"x":1,"x":1,"y":2})",
      R"({"x":"1","y":2})",
      R"({"x":true,"y":2})",
      R"({"x":null,"y":2})",
      R"({"x":01,"y":2})",
      R"({"x":1.,"y":2})",
      R"({"x":.5,"y":2})",
      R"({"x":+1,"y":2})",
      R"({"x":1e,"y":2})",
      R"({"x":-,"y":2})",
      R"({"x":0x10,"y":2})",
      R"({"x":NaN,"y":2})",
      R"({"x":Infinity,"y":2})",
      R"({"x":inf,"y":2})",
      R"({"x":1e39,"y":2})",
      R"({"x":-1e39,"y":2})",
      R"({"x":1e-50,"y":2})",
      R"({"x":1,"y":2)",
      R"({"x":1,"y":2}})",
      R"({"x":1,"y":2} x)",
      R"({"x":1;"y":2})",
      R"({'x':1,'y':2})",
      R"({"\u0078":1,"y":2})",
      R"({"X":1,"Y":2})",
      "{\"x\":1,\"y\":2}\0"s,
      "{\"x\":1\0,\"y\":2}"s,
  };
  for (const std::string& t : texts) EXPECT_FALSE(JsonUtilityHelper::JsonToVector3(t)) << t;
}

}  // namespace
