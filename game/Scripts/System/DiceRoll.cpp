/*
 * Rolls a random outfit around the parts of the present one that are locked. roll copies the
 * current look, draws items by category, settles a dress against a top with a skirt, and then
 * turns the locks into kept colour targets for rollColors. There the palette is filtered by hue,
 * saturation and value, and an entry is drawn from the matches. The randomness comes from the
 * GameRandom passed in, so the order of the draws is part of the result.
 */
#include "game/Scripts/System/DiceRoll.h"

#include <algorithm>
#include <cmath>

#include "game/wardrobe/Palette.h"

namespace lumi::dice {
namespace {

// How often a category that has a "nothing" item 0 wears something.
struct Wear {
  Category category;
  double chance;
};
constexpr Wear kOptional[] = {{kHairE, 0.35},   {kOuterwear, 0.3}, {kHat, 0.3},
                              {kGlasses, 0.15}, {kEars, 0.12},     {kNecks, 0.4},
                              {kBag, 0.3},      {kSocks, 0.6},     {kBGpattern, 0.5}};
constexpr double kDressChance = 0.45;
constexpr double kNoEyeColorChance = 0.2;
constexpr double kFantasyHairChance = 0.3;

struct Hsv {
  double h = 0, s = 0, v = 0;  // h in degrees
};

// The strongest channel picks the sector of the colour wheel and the other two place the hue
// within it. Red 1, green 0, blue 0.5 gives -0.5 + 6 = 5.5, so 330 degrees; the added 6 keeps reds
// that lean to blue from going negative. Greys keep hue 0, and black gets saturation 0 without a
// division by zero.
Hsv hsvOf(int index) {
  eng::Color c = palette::entry(index);
  double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  Hsv o;
  o.v = mx;
  o.s = mx > 0 ? d / mx : 0;
  if (d > 0) {
    if (mx == c.r)
      o.h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0);
    else if (mx == c.g)
      o.h = 60 * ((c.b - c.r) / d + 2);
    else
      o.h = 60 * ((c.r - c.g) / d + 4);
  }
  return o;
}

// The shorter way round the wheel, from 0 to 180: hues 350 and 20 differ by 330, which gives 30.
double hueGap(double a, double b) {
  double d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

// The palette without its transparent entry, which no look should wear.
constexpr int kWearableColors = palette::kSize - 1;

// Leaves out near-greys and very dark entries, whose hue hardly shows and would make a poor base
// for matching.
bool chromatic(const Hsv& c) {
  return c.s >= 0.18 && c.v >= 0.25;
}

template <class Pred>
std::vector<int> colorsWhere(Pred pred) {
  // Holds palette indices in ascending order and may stay empty; pickFrom then uses its fallback.
  std::vector<int> out;
  for (int i = 0; i < kWearableColors; ++i)
    if (pred(hsvOf(i))) out.push_back(i);
  return out;
}

int pickFrom(GameRandom& rng, const std::vector<int>& from, int fallback) {
  return from.empty() ? fallback
                      : from[static_cast<size_t>(rng.below(static_cast<int>(from.size())))];
}

// An item of a category that may wear nothing: nothing, or one of items 1 and up.
int optionalItem(GameRandom& rng, int count, double chance) {
  // With one item or none there is nothing but item 0, and that test comes first, so no random
  // draw is spent. With count 5, the line below picks from 1 to 4.
  if (count <= 1 || !rng.chance(chance)) return 0;
  return 1 + rng.below(count - 1);
}

int anyItem(GameRandom& rng, int count) {
  return rng.below(count);
}
int someItem(GameRandom& rng, int count) {
  // Skips the "nothing" item 0 whenever there is another item to wear.
  return count <= 1 ? 0 : 1 + rng.below(count - 1);
}

// The colours: one base hue for the top, accents next to it or across the colour wheel (or a
// quiet neutral), a pale background near the base, hair from natural or fantasy shades.
void rollColors(GameRandom& rng, Look& look, const Look& now,
                const std::array<bool, kTargetCount>& kept) {
  // A kept colour of the top, skirt or outerwear, tried in that order, becomes the base so that
  // the new colours match it. The range check comes before hsvOf and also rejects the transparent
  // entry; a kept grey is passed over because it has no useful hue.
  int base = -1;
  for (int t : {kShirtColor, kSkirtColor, kOuterColor})
    if (kept[static_cast<size_t>(t)] && now.colors[static_cast<size_t>(t)] >= 0 &&
        now.colors[static_cast<size_t>(t)] < kWearableColors &&
        chromatic(hsvOf(now.colors[static_cast<size_t>(t)]))) {
      base = now.colors[static_cast<size_t>(t)];
      break;
    }
  if (base < 0) base = pickFrom(rng, colorsWhere(chromatic), 4);
  const double hue = hsvOf(base).h;
  enum Scheme { kAnalogous, kComplementary, kNeutral };
  // Drawn once and shared by the accent calls, so the skirt and an accented outerwear follow the
  // same scheme.
  const Scheme scheme = static_cast<Scheme>(rng.below(3));
  auto accent = [&] {
    std::vector<int> from;
    if (scheme == kNeutral) {
      from = colorsWhere([](const Hsv& c) { return c.s < 0.18; });
    } else {
      from = colorsWhere([&](const Hsv& c) {
        // For base hue 30, an entry at hue 250 has a gap of 140, which is 40 from the opposite
        // side and so passes as complementary; analogous takes gaps up to 45.
        double gap = hueGap(c.h, hue);
        return chromatic(c) && (scheme == kAnalogous ? gap <= 45 : std::fabs(gap - 180) <= 45);
      });
    }
    return pickFrom(rng, from, base);
  };
  auto set = [&](int target, int value) {
    // The value has already been drawn by the time this test drops it, so keeping a target does
    // not save its draws.
    if (!kept[static_cast<size_t>(target)]) look.colors[static_cast<size_t>(target)] = value;
  };
  set(kShirtColor, base);
  set(kSkirtColor, accent());
  set(kOuterColor, rng.chance(0.5) ? accent()
                                   : pickFrom(rng, colorsWhere([&](const Hsv& c) {
                                                return chromatic(c) && hueGap(c.h, hue) <= 30;
                                              }),
                                              base));
  set(kBackgroundColor, pickFrom(rng, colorsWhere([&](const Hsv& c) {
                                   // Nearly white entries pass whatever their hue, since the tint
                                   // is too faint to clash; stronger pastels must lie within 60
                                   // degrees of the base.
                                   return c.v >= 0.85 && c.s <= 0.35 &&
                                          (c.s < 0.1 || hueGap(c.h, hue) <= 60);
                                 }),
                                 palette::kDefaultBackgroundColor));
  set(kEyesColor,
      rng.chance(kNoEyeColorChance)
          ? palette::kNoEyeColor
          : pickFrom(rng, colorsWhere([](const Hsv& c) { return chromatic(c) && c.v >= 0.35; }),
                     14));
  set(kHairColor,
      pickFrom(rng, rng.chance(kFantasyHairChance) ? fantasyHairColors() : naturalHairColors(),
               palette::kDefaultHairColor));
}

}  // namespace

std::string_view categoryName(int category) {
  // An index out of range gives an empty view instead of reading outside the wardrobe table.
  return category >= 0 && category < kCategoryCount ? wardrobe::row(category).key
                                                    : std::string_view{};
}

int categoryOf(std::string_view name) {
  return wardrobe::categoryOf(name);
}

std::vector<int> colorTargetsOf(int category) {
  std::vector<int> out;
  if (category < 0 || category >= kCategoryCount) return out;
  // A row can hold kNoTarget as filler, which must not reach callers that use the result as an
  // array index.
  for (int t : wardrobe::row(category).keeps)
    if (t != wardrobe::kNoTarget) out.push_back(t);
  return out;
}

const std::vector<int>& naturalHairColors() {
  // Platinum, blondes, ambers, browns, auburn, near-blacks and silver.
  static const std::vector<int> shades{0, 1, 2, 17, 18, 19, 22, 26, 27, 32, 33, 34, 37};
  return shades;
}

const std::vector<int>& fantasyHairColors() {
  // Pinks, corals, mints, sky and lilac shades.
  static const std::vector<int> shades{3, 4, 5, 7, 9, 10, 12, 13, 14, 15, 16, 24, 25, 35, 38};
  return shades;
}

Look roll(GameRandom& rng, const Offer& offer, const Look& now, const Locks& locked) {
  // Starting from the current look means that whatever set skips, such as a locked item, stays as
  // it is.
  Look look = now;
  // At least 1, so a category with no offered items still rolls item 0 and anyItem is not asked to
  // draw from an empty range.
  auto count = [&](Category c) { return std::max(offer.count[static_cast<size_t>(c)], 1); };
  auto set = [&](Category c, int value) {
    if (!locked[static_cast<size_t>(c)]) look.items[static_cast<size_t>(c)] = value;
  };
  auto worn = [&](Category c) { return look.items[static_cast<size_t>(c)]; };

  // Front hair: only items that draw hair.
  std::vector<int> fronts;
  // An index past the end of frontHairDrawn counts as drawn. If no item qualifies, the front hair
  // now worn stays.
  for (int k = 0; k < count(kHairF); ++k)
    if (static_cast<size_t>(k) >= offer.frontHairDrawn.size() ||
        offer.frontHairDrawn[static_cast<size_t>(k)])
      fronts.push_back(k);
  set(kHairF, pickFrom(rng, fronts, worn(kHairF)));
  for (Category c : {kHairB, kHairS, kEyes, kMouth, kEyebrows, kBlush, kShoes})
    set(c, anyItem(rng, count(c)));
  for (const Wear& w : kOptional) set(w.category, optionalItem(rng, count(w.category), w.chance));

  // A dress, or a top with a skirt; what is locked decides first.
  const bool dressLocked = locked[kDress], topLocked = locked[kShirt], skirtLocked = locked[kSkirt];
  bool dress;
  // A locked dress slot decides alone, and when it is locked empty it forces separates. A locked
  // top or skirt that is worn rules the dress out, while one locked at 0 leaves the choice to
  // chance.
  if (dressLocked)
    dress = worn(kDress) != 0;
  else if ((topLocked && worn(kShirt) != 0) || (skirtLocked && worn(kSkirt) != 0))
    dress = false;
  else
    dress = rng.chance(kDressChance);
  // The side not chosen is set to item 0, so a dress from the old look does not stay under new
  // separates, or the reverse.
  if (dress) {
    set(kDress, someItem(rng, count(kDress)));
    set(kShirt, 0);
    set(kSkirt, 0);
  } else {
    set(kDress, 0);
    set(kShirt, someItem(rng, count(kShirt)));
    set(kSkirt, someItem(rng, count(kSkirt)));
  }

  std::array<bool, kTargetCount> kept{};
  kept[kHairAccColor] = kept[kShoesExColor] = true;  // no palette colours for these two
  // One locked category is enough to keep a colour target, even if an unlocked category uses it
  // too.
  for (int c = 0; c < kCategoryCount; ++c)
    if (locked[static_cast<size_t>(c)])
      for (int t : colorTargetsOf(c)) kept[static_cast<size_t>(t)] = true;
  // Runs last because it needs the complete kept list; it takes the base hue from now, whose kept
  // colours look still carries.
  rollColors(rng, look, now, kept);
  return look;
}

}  // namespace lumi::dice
