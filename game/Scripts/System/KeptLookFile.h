#pragma once
// The look being dressed, kept in a file of its own ("look.json" in the data folder) so that
// a reload, a discarded browser tab or a restart finds it again. The look itself is written
// in the closet file's form of one look (items and stickers by their sprite names, colours as
// palette numbers or colour text, the skirt's draw order; docs/closet-file.md); beside it lie
// what a closet slot does not keep: the stickers' draw orders and counter, the balloons, and
// the picker's remembered colours. The format is described in docs/kept-look.md.
//
// Reading is strict and whole: a file that breaks any rule gives no look at all, never part
// of one. Nothing here touches files, the log or the engine.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/ClosetFile.h"

namespace lumi {

inline constexpr const char* kKeptLookFormatName = "lumidoll-look";
inline constexpr int kKeptLookFormatVersion = 1;
// A kept look larger than this is not one of ours.
inline constexpr size_t kKeptLookMaxBytes = kClosetFileMaxBytes;
inline constexpr size_t kKeptLookMaxBalloons = 1000;
// Bytes of one balloon's text (a balloon takes a few dozen letters).
inline constexpr size_t kKeptLookMaxText = 1000;
// Draw orders and the sticker counter stay within this, either way.
inline constexpr long long kKeptLookMaxOrder = 1'000'000;

// A placed balloon: its kind (its entry in the balloon catalogue), where it is, its text.
struct KeptBalloon {
  int kind = 0;
  eng::Vec3 position{};
  std::string text;
  bool operator==(const KeptBalloon&) const = default;
};

struct KeptLookValue {
  Outfit outfit;
  std::vector<int> stickerOrders;  // one per sticker of the outfit, in the same order
  int stickercount = 0;
  std::vector<KeptBalloon> balloons;
  std::array<eng::Color, 8> picker{eng::Color::white(), eng::Color::white(), eng::Color::white(),
                                   eng::Color::white(), eng::Color::white(), eng::Color::white(),
                                   eng::Color::white(), eng::Color::white()};
  bool operator==(const KeptLookValue&) const = default;
};

// The names that make a kept look readable by a later build: the outfit's catalogues and
// the balloon catalogue, by entry.
struct KeptLookNames {
  OutfitNames outfit;
  std::vector<std::string> balloons;
};

// The file's text for a look, kept on `date` ("yy/MM/dd"). Stickers and balloons whose
// entry lies outside its catalogue are left out (with their draw orders); an item outside
// its catalogue is written as nothing worn, as the closet file writes it.
std::string WriteKeptLook(const KeptLookValue& look, const KeptLookNames& names,
                          const std::string& date);
// The file's text once the player has chosen to start over: no look is kept.
std::string WriteNoKeptLook();

struct KeptLookContent {
  enum class Outcome {
    kLook,        // a whole look, in `look`
    kNone,        // a file of ours that keeps no look (the player started over)
    kUnreadable,  // anything else; `error` says why, in plain words
  };
  Outcome outcome = Outcome::kUnreadable;
  KeptLookValue look;
  std::string error;
};

// Reads a kept look. Unlike the closet file, a name that no catalogue has makes the whole
// file unreadable: a look is put back whole or not at all.
KeptLookContent ReadKeptLook(std::string_view bytes, const KeptLookNames& names);

}  // namespace lumi
