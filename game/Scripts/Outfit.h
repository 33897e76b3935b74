#pragma once
// The look on the figure as one value: the item of every category, the colour choice of
// every colour target, the skirt's place over or under the top, and the placed stickers.
// The closet keeps outfits in the record's slot columns (game/closet/ClosetRecord.h); girl2
// captures an outfit from the dressed figure and the dresser puts one back on it
// (girl2_dresser.cpp).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "game/Scripts/System/ColorText.h"
#include "game/wardrobe/Palette.h"
#include "game/wardrobe/Wardrobe.h"

namespace lumi {

struct GameData;

// One colour target's choice: a palette index (0 to 42), -1 for the custom colour, 99 for
// eyes without colour. The custom colour counts only when the index is -1; its alpha is 1.
struct OutfitColor {
  int index = 0;
  eng::Color custom = eng::Color::white();
  bool operator==(const OutfitColor&) const = default;
};

// A placed sticker: its index in the sticker catalogue and its world position (z 0).
struct OutfitSticker {
  int sprite = 0;
  eng::Vec3 position{};
  bool operator==(const OutfitSticker&) const = default;
};

struct Outfit {
  // Item index of each category, named as girl2's fields and the record's columns.
  int hairFint = 0, hairBint = 0, hairSint = 0, hairEint = 0, dressint = 0, shoesint = 0;
  int earsint = 0, bagint = 0, necksint = 0, socksint = 0, mouthint = 0, shirtint = 0;
  int eyesint = 0, blushint = 0, skirtint = 0, BGpatternint = 0, hatint = 0, eyebrowsint = 0;
  int outerwearint = 0, glassesint = 0;

  // Colour of each target, in target-number order: hair, shirt, skirt, outerwear, eyes,
  // hair accessory, background, shoe detail.
  std::array<OutfitColor, 8> colors{};

  // The skirt's sorting order: 35 drawn over the top, 30 under it.
  int SkirtSortingOrderint = 30;
  std::vector<OutfitSticker> stickers;

  bool operator==(const Outfit&) const = default;

  // The 20 item indexes by name, in the wardrobe's category order (the record's field order).
  struct ItemField {
    const char* name;
    int Outfit::*outfit;
    std::vector<int> GameData::*slot;
  };
  static const std::array<ItemField, wardrobe::kCategoryCount>& itemFields();

  // The 8 colour targets: colour index field in the record, colour text column.
  struct ColorField {
    const char* name;
    std::vector<int> GameData::*slotIndex;
    std::vector<std::string> GameData::*slotText;
  };
  static const std::array<ColorField, 8>& colorFields();
};

// As ReadColorText, but an unreadable text gives opaque white and one error line with it.
eng::Color StringToColor(std::string_view text);

}  // namespace lumi
