#pragma once
// The dice of the dressing room: a random look in which the parts go together. Categories
// the player has locked keep their item, and their colour target keeps its colour. The
// choice is a pure function of the random source, what the lists offer and the look now, so
// it is the same for one seed on every run.
#include <array>
#include <string_view>
#include <vector>

#include "game/Scripts/System/GameRandom.h"
#include "game/wardrobe/Wardrobe.h"

namespace lumi::dice {

// The twenty item categories, in the order of the item index fields (hairFint … glassesint):
// the wardrobe's rows (game/wardrobe/Wardrobe.h).
using Category = wardrobe::Category;
using enum wardrobe::Category;
// The category's item index field name ("hairFint"), which also names it in the preferences.
std::string_view categoryName(int category);
// The category of an item index field name, or -1.
int categoryOf(std::string_view name);

// Colour targets, numbered as the picker boards: 0 hair … 7 shoe detail (game/wardrobe/Palette.h;
// the dice's own names for them).
inline constexpr int kTargetCount = kColorTargetCount;
using Target = ColorTarget;
inline constexpr Target kHairColor = kHair, kShirtColor = ColorTarget::kShirt,
                        kSkirtColor = ColorTarget::kSkirt, kOuterColor = kOuter,
                        kEyesColor = ColorTarget::kEyes, kHairAccColor = kHairAcc,
                        kBackgroundColor = kBackground, kShoesExColor = kShoesEx;
// The colour targets whose colours a locked category keeps (the four hair categories keep the
// hair and hair-accessory colours; the wardrobe row's `keeps`), none for most categories.
std::vector<int> colorTargetsOf(int category);

using Items = std::array<int, kCategoryCount>;
using Colors = std::array<int, kTargetCount>;
using Locks = std::array<bool, kCategoryCount>;

struct Offer {
  // Items the player can choose now in each category (item 0 up to count - 1).
  Items count{};
  // Front-hair items that draw hair; a look never goes without front hair.
  std::vector<bool> frontHairDrawn;
};

struct Look {
  Items items{};
  Colors colors{};
  bool operator==(const Look&) const = default;
};

// Palette indexes the dice draws hair colours from: natural shades and fantasy ones.
const std::vector<int>& naturalHairColors();
const std::vector<int>& fantasyHairColors();

// A new random look from now: every unlocked category gets a new item, every colour target
// that no locked category keeps gets a new palette colour (the hair accessory and the shoe
// detail, which take no palette colour, keep theirs).
Look roll(GameRandom& rng, const Offer& offer, const Look& now, const Locks& locked);

}  // namespace lumi::dice
