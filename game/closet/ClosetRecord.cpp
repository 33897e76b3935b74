/*
 * Moves a whole outfit between an Outfit object and one slot of the record, where each property is
 * a separate column indexed by slot number. The member-pointer tables from Outfit drive the item
 * and colour loops, so reading, writing and clearing cover the same columns. Skirt order, saved
 * flag and stickers are handled by name. The save date is left to the caller.
 */
#include "game/closet/ClosetRecord.h"

#include "engine/platform/Log.h"
#include "game/Scripts/System/GameData.h"
#include "game/Scripts/System/vectorJson.h"

using eng::Log;

namespace lumi {

Outfit ReadClosetSlot(const GameData& data, int a, bool withStickers) {
  // A negative slot turns into a huge index here, which at() rejects by throwing.
  auto i = static_cast<size_t>(a);
  Outfit o;
  for (const auto& f : Outfit::itemFields()) o.*(f.outfit) = (data.*(f.slot)).at(i);
  const auto& colors = Outfit::colorFields();
  for (size_t t = 0; t < colors.size(); ++t) {
    OutfitColor& c = o.colors[t];
    c.index = (data.*(colors[t].slotIndex)).at(i);
    if (c.index == palette::kCustomColor)
      c.custom = StringToColor((data.*(colors[t].slotText)).at(i));
  }
  o.SkirtSortingOrderint = data.SkirtSortingOrderint.at(i);
  if (!withStickers) return o;
  const auto& positions = data.stickerpositionAt(a);
  const auto& sprites = data.stickerimgintAt(a);
  for (int k = 0; k < data.StickerChildcount.at(i); ++k) {
    auto kk = static_cast<size_t>(k);
    // The count and the two arrays are stored separately and may disagree: with count 5, 3
    // positions and 4 sprites, reading stops after 3.
    if (kk >= positions.size() || kk >= sprites.size()) break;
    std::optional<eng::Vec3> at = JsonUtilityHelper::JsonToVector3(positions[kk]);
    if (!at) {
      Log::error("슬롯 " + std::to_string(a) + "의 스티커 " + std::to_string(k) +
                 " 위치를 읽을 수 없습니다: \"" + positions[kk] + "\"");
      // Later stickers move up, so indexes in the outfit can differ from those in the slot.
      continue;
    }
    o.stickers.push_back({sprites[kk], *at});
  }
  return o;
}

void WriteClosetSlot(GameData& data, int a, const Outfit& o) {
  auto i = static_cast<size_t>(a);
  data.closetSlotSaved.at(i) = true;
  for (const auto& f : Outfit::itemFields()) (data.*(f.slot)).at(i) = o.*(f.outfit);
  const auto& colors = Outfit::colorFields();
  for (size_t t = 0; t < colors.size(); ++t)
    (data.*(colors[t].slotIndex)).at(i) = o.colors[t].index;
  for (size_t t = 0; t < colors.size(); ++t) {
    const OutfitColor& c = o.colors[t];
    (data.*(colors[t].slotText)).at(i) =
        c.index == palette::kCustomColor ? ColorToStringRound3(c.custom) : "";
  }
  data.SkirtSortingOrderint.at(i) = o.SkirtSortingOrderint;
  data.StickerChildcount.at(i) = static_cast<int>(o.stickers.size());
  // Old array entries may remain because ReadClosetSlot goes by the count, now 0.
  if (o.stickers.empty()) return;
  std::vector<std::string> positions;
  std::vector<int> sprites;
  for (const OutfitSticker& s : o.stickers) {
    positions.push_back(JsonUtilityHelper::Vector3ToJson(s.position));
    Log::info(positions.back());
    sprites.push_back(s.sprite);
  }
  data.stickerpositionAt(a) = std::move(positions);
  data.stickerimgintAt(a) = std::move(sprites);
}

void ClearClosetSlot(GameData& data, int a) {
  auto i = static_cast<size_t>(a);
  for (const auto& f : Outfit::itemFields()) (data.*(f.slot)).at(i) = 0;
  for (const auto& f : Outfit::colorFields()) {
    (data.*(f.slotIndex)).at(i) = 0;
    (data.*(f.slotText)).at(i).clear();
  }
  data.SkirtSortingOrderint.at(i) = 30;
  data.StickerChildcount.at(i) = 0;
  data.stickerpositionAt(a).clear();
  data.stickerimgintAt(a).clear();
  data.closetSlotSaved.at(i) = false;
}

}  // namespace lumi
