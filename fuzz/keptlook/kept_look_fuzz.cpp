// Reads arbitrary bytes as a kept look against small made-up catalogues. A refusal carries a
// reason; a look that is taken holds only entries of the catalogues, one draw order per
// sticker, and, written and read again, is the same look.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/Scripts/System/KeptLookFile.h"

namespace {

const lumi::KeptLookNames& names() {
  static const lumi::KeptLookNames n = [] {
    lumi::KeptLookNames out;
    for (size_t c = 0; c < out.outfit.items.size(); ++c)
      out.outfit.items[c] = {"", "A_" + std::to_string(c), "B_" + std::to_string(c)};
    out.outfit.stickers = {"S0", "S1"};
    out.balloons = {"round", "cloud"};
    return out;
  }();
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lumi::KeptLookContent c = lumi::ReadKeptLook(bytes, names());
  using Outcome = lumi::KeptLookContent::Outcome;
  if (c.outcome == Outcome::kUnreadable) {
    if (c.error.empty()) __builtin_trap();
    return 0;
  }
  if (c.outcome == Outcome::kNone) return 0;
  const lumi::KeptLookValue& v = c.look;
  for (const auto& key : lumi::closetItemKeys()) {
    int k = v.outfit.*(key.field);
    if (k < 0 || k > 2) __builtin_trap();
  }
  for (const auto& s : v.outfit.stickers)
    if (s.sprite < 0 || s.sprite > 1) __builtin_trap();
  if (v.stickerOrders.size() != v.outfit.stickers.size()) __builtin_trap();
  for (const auto& b : v.balloons)
    if (b.kind < 0 || b.kind > 1 || !std::isfinite(b.position.x) || !std::isfinite(b.position.y) ||
        !std::isfinite(b.position.z))
      __builtin_trap();
  lumi::KeptLookContent again =
      lumi::ReadKeptLook(lumi::WriteKeptLook(v, names(), "24/05/17"), names());
  if (again.outcome != Outcome::kLook || !(again.look == v)) __builtin_trap();
  return 0;
}
