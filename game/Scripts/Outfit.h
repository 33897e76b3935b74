#pragma once
// The look on the figure as one value: the item of every category, the colour choice of
// every colour target, the skirt's place over or under the top, and the placed stickers.
// The closet keeps outfits in the record's slot columns; girl2 captures an outfit from the
// dressed figure and the dresser puts one back on it (girl2_dresser.cpp).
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

// The outfit kept in slot a of the record (0 to 39). The stickers are the first
// StickerChildcount[a] entries; the values are taken as they are, even ones no dressing room
// produces (the figure and the preview check them where they use them), except that an
// unreadable colour text is white with an error line and an unreadable position text
// leaves out its sticker with an error line.
// Without withStickers the stickers are not read (the preview figures show none).
Outfit ReadClosetSlot(const GameData& data, int a, bool withStickers = true);
// Writes an outfit into slot a and marks the slot saved. The custom colour texts are written
// only for targets whose index is -1 (the others get no text). With no stickers, only the
// count 0 is written: the slot's sticker arrays keep what they held.
void WriteClosetSlot(GameData& data, int a, const Outfit& outfit);
// Empties slot a: every index 0, no colour texts, skirt order 30, no stickers, not saved.
// The save date stays.
void ClearClosetSlot(GameData& data, int a);

}  // namespace lumi
