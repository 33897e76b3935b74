/*
 * Builds the two tables of member pointers that tie an outfit to the record, so that other code
 * can loop over categories and colour targets by number instead of naming every field. It also
 * turns stored colour text into a colour, with white as the fallback.
 */
#include "game/Scripts/Outfit.h"

#include "engine/platform/Log.h"
#include "game/Scripts/System/GameData.h"

using eng::Color;
using eng::Log;

namespace lumi {

namespace {
// One field name yields the text name and both member pointers, so the three cannot disagree. It
// compiles only if Outfit and GameData both have a member of that name.
#define LUMI_ITEM(f)             \
  Outfit::ItemField {            \
#f, &Outfit::f, &GameData::f \
  }
constexpr std::array<Outfit::ItemField, wardrobe::kCategoryCount> kItemFields{
    LUMI_ITEM(hairFint), LUMI_ITEM(hairBint),    LUMI_ITEM(hairSint),     LUMI_ITEM(hairEint),
    LUMI_ITEM(dressint), LUMI_ITEM(shoesint),    LUMI_ITEM(earsint),      LUMI_ITEM(bagint),
    LUMI_ITEM(necksint), LUMI_ITEM(socksint),    LUMI_ITEM(mouthint),     LUMI_ITEM(shirtint),
    LUMI_ITEM(eyesint),  LUMI_ITEM(blushint),    LUMI_ITEM(skirtint),     LUMI_ITEM(BGpatternint),
    LUMI_ITEM(hatint),   LUMI_ITEM(eyebrowsint), LUMI_ITEM(outerwearint), LUMI_ITEM(glassesint),
};
#undef LUMI_ITEM
// Callers index this table by category number, so a row out of order would move one category's
// item into another. This check stops the build instead.
static_assert(wardrobe::keysInRowOrder(kItemFields, [](const auto& f) { return f.name; }),
              "the outfit's item fields are not the wardrobe's rows");
}  // namespace

const std::array<Outfit::ItemField, wardrobe::kCategoryCount>& Outfit::itemFields() {
  return kItemFields;
}

const std::array<Outfit::ColorField, 8>& Outfit::colorFields() {
  // Rows follow the target order of Outfit::colors. Unlike the item table, no compile-time check
  // here guards that order.
  static const std::array<ColorField, 8> fields{{
      {kColorTargetNames[kHair], &GameData::hairColorint, &GameData::hairColorString},
      {kColorTargetNames[kShirt], &GameData::shirtColorint, &GameData::shirtColorString},
      {kColorTargetNames[kSkirt], &GameData::skirtColorint, &GameData::skirtColorString},
      {kColorTargetNames[kOuter], &GameData::outerColorint, &GameData::outerColorString},
      {kColorTargetNames[kEyes], &GameData::eyesColorint, &GameData::eyesColorString},
      {kColorTargetNames[kHairAcc], &GameData::hairAccColorint, &GameData::hairAccColorString},
      {kColorTargetNames[kBackground], &GameData::backgroundColorint,
       &GameData::backgroundColorString},
      {kColorTargetNames[kShoesEx], &GameData::shoesExColorint, &GameData::shoesExColorString},
  }};
  return fields;
}

// ---- colour text ----

Color StringToColor(std::string_view text) {
  if (auto c = ReadColorText(text)) return *c;
  Log::error("컬러 문자열을 읽을 수 없습니다: \"" + std::string(text) + "\"");
  return Color::white();
}

}  // namespace lumi
