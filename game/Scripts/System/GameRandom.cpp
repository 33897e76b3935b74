/*
 * One optional seed is kept in the current engine's services; newSeed hands out that seed or a
 * secure random word, and a generator's 64-bit output is mapped to ranges.
 */
#include "game/Scripts/System/GameRandom.h"

#include "engine/core/Engine.h"
#include "game/Scripts/System/SaveCipher.h"

namespace lumi {
namespace {
struct FixedSeed {
  std::optional<std::uint64_t> seed;
};
std::optional<std::uint64_t>& fixed() {
  return eng::Engine::current().services().get<FixedSeed>().seed;
}
}  // namespace

void GameRandom::fixSeed(std::optional<std::uint64_t> seed) {
  fixed() = seed;
}
std::optional<std::uint64_t> GameRandom::fixedSeed() {
  return fixed();
}

std::uint64_t GameRandom::newSeed() {
  return fixed() ? *fixed() : savecipher::randomWord();
}

int GameRandom::below(int n) {
  if (n <= 0) return 0;
  // Rejects the top values that would favour the low numbers.
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  // A multiple of n, so below it each remainder is equally frequent: n = 6 redraws only the top
  // four values.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t x;
  do x = engine_();
  while (x >= limit);
  return static_cast<int>(x % range);
}

double GameRandom::unit() {
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace lumi
