#pragma once
// A look code: the whole look on the figure (every item number, every colour as a palette
// number or a custom colour, the skirt's place, the stickers with their positions) as a short
// text that is safe in an address, so that a friend can wear it from a link
// ("https://…/#look=CODE"). The format is documented in docs/look-code.md: a version byte,
// the look in a compact binary form and a CRC-32 check value, written as base64url without
// padding.
//
// The reader is strict: a code that breaks any rule (a wrong version or check value, a
// number past its catalogue, a value out of range or not finite, too many stickers, bytes
// left over) is refused whole with a message in plain words, and nothing of it is used.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Language.h"
#include "game/Scripts/Outfit.h"

namespace lumi {

inline constexpr int kLookCodeVersion = 1;
// Stickers a code carries: enough for a decorated look, and the link stays short enough for
// any chat program (a full look with this many is 330 characters).
inline constexpr size_t kLookCodeMaxStickers = 20;
// Longer than any code of this version; a text this long is not read at all.
inline constexpr size_t kLookCodeMaxChars = 1024;
// The fragment key of a look link: "#look=CODE".
inline constexpr std::string_view kLookLinkKey = "#look=";

// How many entries each catalogue of the reading game has: the items of each category, in
// closetItemKeys() order (the Outfit field order), and the stickers. A code naming an entry past
// the end is refused.
struct LookCatalogues {
  std::array<int, 20> items{};
  int stickers = 0;
};

// The code of a look. Custom colours are kept to three decimals, as a closet slot keeps them;
// sticker positions exactly. What a code cannot hold is fitted first, the way the caller
// should have (see FitForLookCode): item numbers below 0 are 0, stickers past the limit and
// stickers below 0 are left out, positions are kept within ±1000, colour indexes that are no
// palette number are palette colour 0.
std::string WriteLookCode(const Outfit& look);

struct LookCodeRead {
  bool ok = false;
  std::string error;  // ok false: why, in plain words (Korean, as the log says it)
  eng::Msg reason;    // the same, read in the player's language
  Outfit outfit;      // ok true: the look
};
// Reads a code strictly (see the top of this file).
LookCodeRead ReadLookCode(std::string_view code, const LookCatalogues& catalogues);

// The code in a text the player pasted or passed: a whole look link ("…#look=CODE", more
// fragment parameters after "&" allowed) or the code alone; spaces and line breaks around it
// are ignored. Nothing, with a message in *error, when the text is neither.
std::optional<std::string> LookCodeIn(std::string_view text, std::string* error);
// LookCodeIn, then ReadLookCode.
LookCodeRead ReadLookText(std::string_view text, const LookCatalogues& catalogues);

// The link of a code: base (its own fragment, if any, left off) + "#look=" + code.
std::string LookLink(std::string_view base, std::string_view code);

// What a look loses to fit a code for catalogues of these sizes: items past their catalogue
// (granted during this visit only) are taken off, and stickers past their catalogue or the
// sticker limit are left out. left: how many things were left out.
Outfit FitForLookCode(const Outfit& look, const LookCatalogues& catalogues, int* left);

// For tests and the fuzzer: the code of raw bytes (a version byte and a look in the binary
// form), with the check value that makes the reader look at them.
std::string LookCodeOfBytes(std::string_view bytes);

}  // namespace lumi
