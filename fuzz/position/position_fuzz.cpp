// Reads arbitrary bytes as a sticker's position text. A text that is read gives a finite
// position that writes and reads back to the same bits; the first eight bytes as two floats
// make a position that, when finite, also survives a write and a read.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "game/Scripts/System/vectorJson.h"

namespace {

bool same(float a, float b) {
  uint32_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

void roundTrip(eng::Vec3 p) {
  auto back = JsonUtilityHelper::JsonToVector3(JsonUtilityHelper::Vector3ToJson(p));
  if (!back || !same(back->x, p.x) || !same(back->y, p.y) || back->z != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto p = JsonUtilityHelper::JsonToVector3(text)) {
    if (!std::isfinite(p->x) || !std::isfinite(p->y) || p->z != 0) __builtin_trap();
    roundTrip(*p);
  }
  if (size >= 8) {
    float xy[2];
    std::memcpy(xy, data, sizeof xy);
    if (std::isfinite(xy[0]) && std::isfinite(xy[1])) roundTrip({xy[0], xy[1], 5});
  }
  return 0;
}
