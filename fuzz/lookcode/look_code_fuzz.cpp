// Reads arbitrary input as a look code against made-up catalogues, two ways: the first byte
// even, the rest is the text a player pasted (a link or a code); odd, the rest are the code's
// bytes, given the check value they need, so that the fuzzer gets past it to every field. A
// refusal carries a reason and no look; a look that is taken lies within the catalogues and
// the limits, and writing it gives back the very code it was read from.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/Scripts/System/LookCode.h"
#include "game/closet/ClosetFile.h"

namespace {

// Catalogues of 1 to 134 items, so that numbers of one and of two bytes both fit.
const lumi::LookCatalogues& catalogues() {
  static const lumi::LookCatalogues c = [] {
    lumi::LookCatalogues out;
    for (size_t k = 0; k < out.items.size(); ++k) out.items[k] = 1 + static_cast<int>(k) * 7;
    out.stickers = 200;
    return out;
  }();
  return c;
}

void check(const lumi::LookCodeRead& read, const std::string& code) {
  if (!read.ok) {
    if (read.error.empty() || !(read.outfit == lumi::Outfit{})) __builtin_trap();
    return;
  }
  const lumi::Outfit& o = read.outfit;
  const auto& keys = lumi::closetItemKeys();
  for (size_t c = 0; c < keys.size(); ++c) {
    int k = o.*(keys[c].field);
    if (k < 0 || k >= catalogues().items[c]) __builtin_trap();
  }
  for (size_t t = 0; t < o.colors.size(); ++t) {
    const lumi::OutfitColor& c = o.colors[t];
    bool palette = c.index >= 0 && c.index <= 42, eyesOff = t == lumi::kEyes && c.index == 99;
    if (!palette && !eyesOff && c.index != -1) __builtin_trap();
    for (float v : {c.custom.r, c.custom.g, c.custom.b})
      if (!(v >= 0 && v <= 1)) __builtin_trap();
  }
  if (o.SkirtSortingOrderint != 30 && o.SkirtSortingOrderint != 35) __builtin_trap();
  if (o.stickers.size() > lumi::kLookCodeMaxStickers) __builtin_trap();
  for (const lumi::OutfitSticker& s : o.stickers) {
    if (s.sprite < 0 || s.sprite >= catalogues().stickers) __builtin_trap();
    if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) ||
        std::fabs(s.position.x) > 1000 || std::fabs(s.position.y) > 1000 || s.position.z != 0)
      __builtin_trap();
  }
  if (lumi::WriteLookCode(o) != code) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    lumi::LookCodeRead read = lumi::ReadLookText(rest, catalogues());
    std::optional<std::string> code = lumi::LookCodeIn(rest, nullptr);
    if (read.ok && !code) __builtin_trap();
    check(read, code.value_or(""));
  } else {
    std::string code = lumi::LookCodeOfBytes(rest);
    check(lumi::ReadLookCode(code, catalogues()), code);
  }
  return 0;
}
