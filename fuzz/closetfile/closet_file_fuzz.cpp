// Reads arbitrary bytes as a closet file against small made-up catalogues. A refusal carries
// a reason and no looks; a file that is taken holds only items and stickers of the
// catalogues, and its looks, written and read again, are the same looks.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/closet/ClosetFile.h"

namespace {

const lumi::OutfitNames& names() {
  static const lumi::OutfitNames n = [] {
    lumi::OutfitNames out;
    for (size_t c = 0; c < out.items.size(); ++c)
      out.items[c] = {"", "A_" + std::to_string(c), "B_" + std::to_string(c)};
    out.stickers = {"S0", "S1"};
    return out;
  }();
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lumi::ClosetFileContent c = lumi::ReadClosetFile(bytes, names());
  if (!c.ok) {
    if (c.error.empty() || !c.looks.empty()) __builtin_trap();
    return 0;
  }
  for (const lumi::ClosetLook& l : c.looks) {
    for (const auto& key : lumi::closetItemKeys()) {
      int k = l.outfit.*(key.field);
      if (k < 0 || k > 2) __builtin_trap();
    }
    for (const auto& s : l.outfit.stickers)
      if (s.sprite < 0 || s.sprite > 1) __builtin_trap();
  }
  lumi::ClosetFileContent again = lumi::ReadClosetFile(lumi::WriteClosetFile(c.looks, names()), names());
  if (!again.ok || again.looks != c.looks) __builtin_trap();
  return 0;
}
