#pragma once
// The one record of game state that outlives a run: the 40-slot closet, the one-time palette
// repair flag and two attendance fields that nothing uses. DataController owns the single
// instance; everything else reaches it through DataController::Instance().gameData().
//
// Field names are the JSON keys of the save file and the names the closet code uses, so they
// keep the game's spelling. An "unset" text or array is held as an empty one: the file writes
// both as "" and [], and the closet reads colour texts only for colour index -1 and sticker
// entries only below StickerChildcount, so the two never need telling apart.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Applies X(n) to every closet slot number, 0 to 39.
// clang-format off
#define LUMI_GAMEDATA_SLOTS(X)                                                                  \
  X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) \
  X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31)  \
  X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39)
// clang-format on

namespace lumi {

class GameData {
 public:
  static constexpr int kSlotCount = 40;

  int AttendanceDay = 0;
  std::string AttendanceCheckTime = "2022-08-06 PM 00:00:00";

  // Item index of each category, per slot.
  std::vector<int> hairFint = slotInts();
  std::vector<int> hairBint = slotInts();
  std::vector<int> hairSint = slotInts();
  std::vector<int> hairEint = slotInts();
  std::vector<int> dressint = slotInts();
  std::vector<int> shoesint = slotInts();
  std::vector<int> earsint = slotInts();
  std::vector<int> bagint = slotInts();
  std::vector<int> necksint = slotInts();
  std::vector<int> BGitemint = slotInts();  // kept in the file, never used: always 40 zeros
  std::vector<int> socksint = slotInts();
  std::vector<int> mouthint = slotInts();
  std::vector<int> shirtint = slotInts();
  std::vector<int> eyesint = slotInts();
  std::vector<int> blushint = slotInts();
  std::vector<int> skirtint = slotInts();
  std::vector<int> BGpatternint = slotInts();
  std::vector<int> hatint = slotInts();
  std::vector<int> eyebrowsint = slotInts();
  std::vector<int> outerwearint = slotInts();
  std::vector<int> glassesint = slotInts();

  // Colour index of each colour target, per slot: 0-42 palette, -1 custom (the matching
  // colour text below), 99 eyes without colour.
  std::vector<int> hairColorint = slotInts();
  std::vector<int> shirtColorint = slotInts();
  std::vector<int> skirtColorint = slotInts();
  std::vector<int> outerColorint = slotInts();
  std::vector<int> eyesColorint = slotInts();
  std::vector<int> hairAccColorint = slotInts();
  std::vector<int> backgroundColorint = slotInts();
  std::vector<int> shoesExColorint = slotInts();

  std::vector<int> SkirtSortingOrderint = slotInts();
  // Stickers saved with each slot; only this many entries of the slot's sticker arrays count.
  std::vector<int> StickerChildcount = slotInts();

  // stickerpositionN / stickerimgintN belong to slot N: one position text and one picture
  // index per sticker. Closet code that has a slot number uses stickerpositionAt(slot).
#define LUMI_GAMEDATA_DECLARE_POSITION(n) std::vector<std::string> stickerposition##n;
  LUMI_GAMEDATA_SLOTS(LUMI_GAMEDATA_DECLARE_POSITION)
#undef LUMI_GAMEDATA_DECLARE_POSITION
#define LUMI_GAMEDATA_DECLARE_IMGINT(n) std::vector<int> stickerimgint##n;
  LUMI_GAMEDATA_SLOTS(LUMI_GAMEDATA_DECLARE_IMGINT)
#undef LUMI_GAMEDATA_DECLARE_IMGINT

  std::vector<bool> closetSlotSaved = std::vector<bool>(kSlotCount, false);
  std::vector<std::string> closetSaveDate = slotTexts();  // "yy/MM/dd"

  // Custom colour texts, per slot (note: eyes come before outerwear here, unlike the indexes).
  std::vector<std::string> hairColorString = slotTexts();
  std::vector<std::string> shirtColorString = slotTexts();
  std::vector<std::string> skirtColorString = slotTexts();
  std::vector<std::string> eyesColorString = slotTexts();
  std::vector<std::string> outerColorString = slotTexts();
  std::vector<std::string> hairAccColorString = slotTexts();
  std::vector<std::string> backgroundColorString = slotTexts();
  std::vector<std::string> shoesExColorString = slotTexts();

  int colorPaletteRecovery = 0;

  // The sticker arrays of a slot by number (0 to 39; out of range throws std::out_of_range).
  std::vector<std::string>& stickerpositionAt(int slot);
  const std::vector<std::string>& stickerpositionAt(int slot) const;
  std::vector<int>& stickerimgintAt(int slot);
  const std::vector<int>& stickerimgintAt(int slot) const;

  bool operator==(const GameData&) const = default;

 private:
  static std::vector<int> slotInts() {
    return std::vector<int>(kSlotCount, 0);
  }
  static std::vector<std::string> slotTexts() {
    return std::vector<std::string>(kSlotCount);
  }
};

// The record's JSON text: one line, no spaces, every field under its name in declaration
// order, unset texts and arrays as "" and [].
std::string GameDataToJson(const GameData& data);
// The same text, handed to `sink` in consecutive pieces as it is written, without ever being
// whole in memory: every piece but the last holds a multiple of `granule` bytes (not 0). The
// sink may change a piece in place; the writer does not look at it again.
void WriteGameDataJson(const GameData& data, std::size_t granule,
                       const std::function<void(std::span<char>)>& sink);

// Reads a JSON text into a new record: it starts from the defaults, every key that names a
// field sets it, other keys are ignored. Throws std::runtime_error (with a readable reason)
// when the text is not one JSON object or a field's value has the wrong type or range.
GameData GameDataFromJson(std::string_view text);

// Brings every per-slot array to 40 elements (missing ones take the defaults) and lowers each
// StickerChildcount element to the length of the slot's shorter sticker array, so that the
// closet can index a read record without checks. Returns what was changed ("hairFint",
// "StickerChildcount[3]", ...); empty when the record was already in shape.
std::vector<std::string> NormalizeSlotArrays(GameData& data);

}  // namespace lumi
