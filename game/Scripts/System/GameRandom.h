#pragma once
// The game's random choices (the dice of the dressing room). Each start of the game scene
// takes a new seed: from OpenSSL's secure generator, or, when the run was started with
// --seed N, N itself, so that scripts and tests see the same choices every run. The fixed
// seed is the current engine's: a new engine draws secure seeds until one is fixed.
#include <cstdint>
#include <optional>
#include <random>

namespace lumi {

class GameRandom {
 public:
  // Fixes the seed of every later start under the current engine (nullopt: secure seeds
  // again).
  static void fixSeed(std::optional<std::uint64_t> seed);
  static std::optional<std::uint64_t> fixedSeed();
  // The seed for a new start: the fixed one, or 64 secure random bits.
  static std::uint64_t newSeed();

  explicit GameRandom(std::uint64_t seed) : engine_(seed) {}
  // A whole number in [0, n), uniform; 0 when n is 0 or less. The same numbers on every
  // platform for one seed (the generator is fully specified, the mapping is our own).
  int below(int n);
  // A number in [0, 1).
  double unit();
  // True with probability p.
  bool chance(double p) { return unit() < p; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace lumi
