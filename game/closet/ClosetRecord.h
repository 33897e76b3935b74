#pragma once
// The closet's slots in the record: the outfit kept in a slot's columns, read, written and
// emptied. The closet's handlers (ClosetHandlers.cpp) and its transfer go through these.
#include "game/Scripts/Outfit.h"

namespace lumi {

struct GameData;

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
