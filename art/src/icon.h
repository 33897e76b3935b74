// The application icon: the figure's head in its first look, drawn from the same layer art
// as the game, on a rounded tile, at the usual desktop icon sizes.
#pragma once

#include <filesystem>
#include <string>

#include "registry.h"

namespace artgen {

// Pixel sizes written, smallest first.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Writes DIR/hicolor/<size>x<size>/apps/NAME.png for every size. `reg` holds the figure art.
void writeIcons(const Registry& reg, const std::filesystem::path& dir, const std::string& name);
// The same icon for the game's own window, into the asset folder.
void writeWindowIcon(const Registry& reg, const std::filesystem::path& assetDir);

}  // namespace artgen
