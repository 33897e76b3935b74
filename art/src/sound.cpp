#include "sound.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace artgen {

static void put16(std::ofstream& o, std::uint16_t v) {
  char b[2] = {char(v & 0xff), char(v >> 8)};
  o.write(b, 2);
}
static void put32(std::ofstream& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.put(char((v >> (8 * i)) & 0xff));
}

void writeClickWav(const std::filesystem::path& file) {
  constexpr int kRate = 44100;
  constexpr double kLength = 0.085;
  const int n = int(kRate * kLength);
  std::vector<std::int16_t> pcm(n);
  double phase = 0, phase2 = 0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // A bubbly pop: a sine gliding down from 1400 Hz to 700 Hz with a quick
    // attack and an exponential decay, plus a quiet fifth above for sparkle.
    double f = 700 + 700 * std::exp(-t * 45);
    phase += 2 * M_PI * f / kRate;
    phase2 += 2 * M_PI * f * 1.5 / kRate;
    double attack = std::min(1.0, t / 0.003);
    double env = attack * std::exp(-t * 42);
    double s = 0.82 * std::sin(phase) + 0.18 * std::sin(phase2) * std::exp(-t * 80);
    double fadeOut = std::min(1.0, (kLength - t) / 0.01);
    pcm[i] = std::int16_t(std::lround(s * env * fadeOut * 0.6 * 32767));
  }
  std::ofstream o(file, std::ios::binary);
  o.write("RIFF", 4);
  put32(o, 36 + 2 * n);
  o.write("WAVEfmt ", 8);
  put32(o, 16);
  put16(o, 1);  // PCM
  put16(o, 1);  // mono
  put32(o, kRate);
  put32(o, kRate * 2);
  put16(o, 2);
  put16(o, 16);
  o.write("data", 4);
  put32(o, 2 * n);
  for (auto v : pcm) put16(o, std::uint16_t(v));
  if (!o) throw std::runtime_error("cannot write the click sound");
}

}  // namespace artgen
