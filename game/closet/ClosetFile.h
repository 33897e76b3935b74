#pragma once
// The closet in a file of its own, to keep looks or move them to another machine. The
// format is documented in docs/closet-file.md: JSON with a format name and version, and per
// look its save date, the items and stickers by their sprite names (stable across builds,
// unlike catalogue numbers), the colours as palette numbers or colour text, and the skirt's
// draw order.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Language.h"
#include "game/Scripts/Outfit.h"

namespace lumi {

inline constexpr const char* kClosetFormatName = "lumidoll-closet";
inline constexpr int kClosetFormatVersion = 1;
// A closet file larger than this is not one of ours.
inline constexpr size_t kClosetFileMaxBytes = 4u << 20;
// Stickers a look may carry in a file.
inline constexpr size_t kClosetFileMaxStickers = 1000;

// The sprite names that make a look portable: per category (in the order of
// closetItemKeys()) the catalogue's sprite names by item number, "" where the item draws
// nothing, and the sticker catalogue's names.
struct OutfitNames {
  std::array<std::vector<std::string>, 20> items;
  std::vector<std::string> stickers;
  // The names of the loaded art's catalogues.
  static OutfitNames fromAtlas();
};

// The file's key of each category (the record's field names), in Outfit field order, and
// the catalogue each one names its items from.
struct ClosetItemKey {
  const char* key;
  int Outfit::*field;
  const char* catalogue;
};
const std::array<ClosetItemKey, 20>& closetItemKeys();

// True when the JSON text's brackets nest deeper than `limit` (brackets inside strings do
// not count). The readers check it before parsing, so that no input makes the parser go deep.
bool JsonNestsDeeper(std::string_view text, int limit);

// One look of the file.
struct ClosetLook {
  std::string date;  // "yy/MM/dd", as the closet shows it
  Outfit outfit;
  bool operator==(const ClosetLook&) const = default;
};

// The file's text for these looks. An item or sticker number outside its catalogue is
// written as "" (nothing) for items and left out for stickers.
std::string WriteClosetFile(const std::vector<ClosetLook>& looks, const OutfitNames& names);

struct ClosetFileContent {
  bool ok = false;
  std::string error;               // ok false: why, in plain words (Korean, as the log says it)
  eng::Msg reason;                 // the same, read in the player's language
  std::vector<ClosetLook> looks;   // ok true: the looks in file order
  int unknownNames = 0;            // items and stickers left out because no sprite has the name
  std::vector<std::string> notes;  // one line per name left out
};

// Reads a closet file strictly: anything that is not a well-formed file of this format and
// version (wrong type, value out of range, a colour text not in the closet's exact form, a
// NUL byte, too large, too deep) gives ok false and no looks.
// An item whose name no catalogue has is left at item 0 and a sticker with an unknown name
// is left out, each with a note.
ClosetFileContent ReadClosetFile(std::string_view bytes, const OutfitNames& names);

}  // namespace lumi
