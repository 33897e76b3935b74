#pragma once
#include <filesystem>

namespace artgen {
// A short, soft "pop" for buttons: 16-bit PCM mono 44.1 kHz.
void writeClickWav(const std::filesystem::path& file);
}  // namespace artgen
