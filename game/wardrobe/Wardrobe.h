#pragma once
// The wardrobe: one row per item category, holding every fact about the category that more
// than one place needs. The record's columns, the closet file's keys, the dice's names and
// locks, the item lists' handlers, the closet's load and the slot previews all read the rows
// (or are checked against them when they compile), so a category is changed in its row.
//
// Plain data, below the game's components: the rows name the figure's part objects and the
// art's catalogues by their names, never by fields of the dressing room.
#include <array>
#include <cstddef>
#include <string_view>

#include "game/wardrobe/Palette.h"

namespace lumi::wardrobe {

// The twenty item categories, in the order of the record's item columns (hairFint …
// glassesint), which is also the order of an outfit's fields and of the closet file's keys.
enum Category : int {
  kHairF,
  kHairB,
  kHairS,
  kHairE,
  kDress,
  kShoes,
  kEars,
  kBag,
  kNecks,
  kSocks,
  kMouth,
  kShirt,
  kEyes,
  kBlush,
  kSkirt,
  kBGpattern,
  kHat,
  kEyebrows,
  kOuterwear,
  kGlasses,
  kCategoryCount
};

// How a list tells which item the player pressed: the toggle's name is the item's number
// (the hair lists, whose toggles are named "0", "1", ...), or its place among its siblings.
enum class Pick { kName, kPosition };

// The draw-order rule a category's item sets on the figure.
enum class Order {
  kNone,
  kHairBack,   // the back hair and its accessory: before or behind the body, by item
  kHairExtra,  // the extra hair and its accessory, by item
  kBlush,      // the blush, by item
  kHat,        // the hat: in front of the hair, or behind it for the items that go behind
};

// A part object of the figure that shows only while the category wears nothing (the body
// under the dress) or only while it wears something (the body under a shirt).
struct Body {
  const char* part = nullptr;
  bool shownWhileWorn = false;
};

// One layer of a category: the figure's part object and the art catalogue it shows item k of.
struct Layer {
  const char* part = nullptr;
  const char* catalogue = nullptr;
};

inline constexpr int kNoTarget = -1;

struct Row {
  Category category;
  // The record's column, the closet file's key and the name a dice lock is kept under.
  const char* key;
  // The catalogue whose sprite names stand for the items in a closet file.
  const char* names;
  // The layers item k is drawn on; a category without layers (the background pattern)
  // shows pattern objects instead.
  std::array<Layer, 3> layers;
  Pick pick;
  // The colour targets whose colours a locked category keeps when the dice is rolled.
  std::array<int, 2> keeps;
  Order order;
  Body body;
  // The list's toggles are named by their item numbers ("0", "1", ...) rather than "item0".
  bool numberedToggles = false;

  constexpr size_t layerCount() const {
    size_t n = 0;
    while (n < layers.size() && layers[n].part) ++n;
    return n;
  }
  constexpr bool isHair() const { return keeps[0] == kHair; }
};

// clang-format off
inline constexpr Row kRows[] = {
    {kHairF, "hairFint", "Hair_F", {{{"HairFront2", "Hair_F"}, {"HairFrontAcc2", "Hair_F_Acc"}, {"Hairglare2", "Hairglare"}}}, Pick::kName, {kHair, kHairAcc}, Order::kNone, {}, true},
    {kHairB, "hairBint", "Hair_B", {{{"HairBack2", "Hair_B"}, {"HairBackAcc2", "Hair_B_Acc"}}}, Pick::kName, {kHair, kHairAcc}, Order::kHairBack, {}, true},
    {kHairS, "hairSint", "Hair_S", {{{"HairSide2", "Hair_S"}, {"HairSideAcc2", "Hair_S_Acc"}}}, Pick::kName, {kHair, kHairAcc}, Order::kNone, {}, true},
    {kHairE, "hairEint", "Hair_Ex", {{{"HairExtra2", "Hair_Ex"}, {"HairExtraAcc2", "Hair_Ex_Acc"}}}, Pick::kPosition, {kHair, kHairAcc}, Order::kHairExtra, {}, true},
    {kDress, "dressint", "Dresses", {{{"Dress2", "Dresses"}, {"DressEx2", "DressEx"}}}, Pick::kPosition, {kNoTarget, kNoTarget}, Order::kNone, {"Dressbody2", false}},
    {kShoes, "shoesint", "Shoes", {{{"Shoe2", "Shoes"}, {"ShoeEx2", "ShoesEx"}}}, Pick::kPosition, {kShoesEx, kNoTarget}, Order::kNone, {}},
    {kEars, "earsint", "Ears", {{{"Ear2", "Ears"}}}, Pick::kPosition, {kNoTarget, kNoTarget}, Order::kNone, {}},
    {kBag, "bagint", "Purses", {{{"Bag2", "Purses"}}}, Pick::kPosition, {kNoTarget, kNoTarget}, Order::kNone, {}},
    {kNecks, "necksint", "Necks", {{{"Neck2", "Necks"}}}, Pick::kPosition, {kNoTarget, kNoTarget}, Order::kNone, {}},
    {kSocks, "socksint", "Socks", {{{"Socks2", "Socks"}}}, Pick::kPosition, {kNoTarget, kNoTarget}, Order::kNone, {}},
    {kMouth, "mouthint", "Mouth", {{{"Mouth2", "Mouth"}}}, Pick::kPosition, {kNoTarget, kNoTarget}, Order::kNone, {}},
    {kShirt, "shirtint", "Shirt", {{{"Shirt2", "Shirt"}, {"Shirtextra2", "Shirtextra"}}}, Pick::kPosition, {ColorTarget::kShirt, kNoTarget}, Order::kNone, {"Shirtbody2", true}},
    {kEyes, "eyesint", "Eyes", {{{"Eyes2", "Eyes"}, {"EyesColor2", "EyesColor"}, {"EyesHighLight2", "EyesHighLight"}}}, Pick::kPosition, {ColorTarget::kEyes, kNoTarget}, Order::kNone, {}},
    {kBlush, "blushint", "Blush", {{{"Blush2", "Blush"}}}, Pick::kPosition, {kNoTarget, kNoTarget}, Order::kBlush, {}},
    {kSkirt, "skirtint", "Skirt", {{{"Skirt2", "Skirt"}, {"Skirtextra2", "Skirtextra"}}}, Pick::kPosition, {ColorTarget::kSkirt, kNoTarget}, Order::kNone, {}},
    {kBGpattern, "BGpatternint", "Patterns", {}, Pick::kPosition, {kBackground, kNoTarget}, Order::kNone, {}},
    {kHat, "hatint", "Hat", {{{"Hat2", "Hat"}}}, Pick::kPosition, {kNoTarget, kNoTarget}, Order::kHat, {}},
    {kEyebrows, "eyebrowsint", "Eyebrows", {{{"Eyebrows2", "Eyebrows"}}}, Pick::kPosition, {kNoTarget, kNoTarget}, Order::kNone, {}},
    {kOuterwear, "outerwearint", "OuterWear", {{{"OuterWear2", "OuterWear"}, {"OuterExtra2", "OuterExtra"}}}, Pick::kPosition, {kOuter, kNoTarget}, Order::kNone, {}},
    {kGlasses, "glassesint", "Glasses", {{{"Glasses2", "Glasses"}}}, Pick::kPosition, {kNoTarget, kNoTarget}, Order::kNone, {}},
};
// clang-format on

constexpr const Row& row(int category) {
  return kRows[static_cast<size_t>(category)];
}

// The category whose row has this key ("hairFint"), or -1.
constexpr int categoryOf(std::string_view key) {
  for (const Row& r : kRows)
    if (key == r.key) return r.category;
  return -1;
}

// Whether a table of keys (or of names with a `name` member) lists every row's key, in row order.
template <class Table, class KeyOf>
constexpr bool keysInRowOrder(const Table& table, KeyOf keyOf) {
  if (std::size(table) != static_cast<size_t>(kCategoryCount)) return false;
  size_t i = 0;
  for (const auto& entry : table)
    if (std::string_view(keyOf(entry)) != kRows[i++].key) return false;
  return true;
}

namespace detail {
constexpr bool rowsInOrder() {
  for (size_t i = 0; i < std::size(kRows); ++i)
    if (static_cast<size_t>(kRows[i].category) != i) return false;
  return std::size(kRows) == static_cast<size_t>(kCategoryCount);
}
}  // namespace detail
static_assert(detail::rowsInOrder(), "a wardrobe row is out of place");

}  // namespace lumi::wardrobe
