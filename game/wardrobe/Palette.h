#pragma once
// The palette and the colour targets, in one place: how many palette entries there are, the
// colour indexes with a meaning of their own, the default colour of each target, the colour
// targets with their names, and the palette's colours. Plain data: the dressing room, the
// closet, the closet file, look codes and the dice all read it from here.
#include <array>

#include "engine/core/Color.h"

namespace lumi {

// Colour target numbers, as the picker boards number them.
enum ColorTarget : int {
  kHair = 0,
  kShirt,
  kSkirt,
  kOuter,
  kEyes,
  kHairAcc,
  kBackground,
  kShoesEx
};
inline constexpr int kColorTargetCount = 8;

// Each target's name, in target order: in log lines and as the closet file's colour keys.
inline constexpr std::array<const char*, kColorTargetCount> kColorTargetNames{
    "hair", "shirt", "skirt", "outerwear", "eyes", "hair accessory", "background", "shoe detail"};

namespace palette {

inline constexpr int kSize = 43;         // palette numbers 0 to 42
inline constexpr int kCustomColor = -1;  // the target wears a colour of its own
inline constexpr int kNoEyeColor = 99;   // eyes drawn without colour
inline constexpr int kDefaultHairColor = 18;
inline constexpr int kDefaultShirtColor = 4;
inline constexpr int kDefaultSkirtColor = 0;
inline constexpr int kDefaultOuterColor = 19;
inline constexpr int kDefaultBackgroundColor = 41;
inline constexpr int kEyebrowAlpha = 190;  // the eyebrows show the hair colour at this alpha
inline constexpr eng::Color kHairAccDefaultColor = eng::Color::fromBytes(246, 236, 228);
inline constexpr eng::Color kShoesExDefaultColor = eng::Color::fromBytes(249, 244, 238);
inline constexpr eng::Color kCustomHairGlare = eng::Color::fromBytes(255, 244, 233, 160);
inline constexpr eng::Color kNoEyeHighlight = eng::Color::fromBytes(255, 255, 255, 0);

// Entry i of the palette and of the hair-glare table that goes with it (white outside 0 to 42).
eng::Color entry(int i);
eng::Color hairGlare(int i);

}  // namespace palette
}  // namespace lumi
