#pragma once
// Lets test failures show a record as its JSON text instead of raw bytes.
#include <ostream>

#include "game/Scripts/System/GameData.h"

namespace lumi {
inline void PrintTo(const GameData& data, std::ostream* os) {
  *os << GameDataToJson(data);
}
}  // namespace lumi
