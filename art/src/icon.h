// The application icon: the figure's head in its first look, drawn from the same layer art
// as the game, on a rounded tile, at the usual desktop icon sizes.
#pragma once

#include <filesystem>
#include <string>

#include "registry.h"

namespace artgen {

// Pixel sizes written, smallest first.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Tile: the rounded tile with clear corners. FullBleed: the tile's ground to every edge with
// the head inside the central circle, for launchers that cut their own shape ("maskable").
enum class IconShape { Tile, FullBleed };

// The web app's icons (the page's icons, the manifest's, the home screen's), by file name.
struct WebIcon {
  const char* file;
  int size;
  IconShape shape;
};
inline constexpr WebIcon kWebIcons[] = {
    {"icon-32.png", 32, IconShape::Tile},
    {"icon-192.png", 192, IconShape::Tile},
    {"icon-512.png", 512, IconShape::Tile},
    {"icon-maskable-192.png", 192, IconShape::FullBleed},
    {"icon-maskable-512.png", 512, IconShape::FullBleed},
    // Phones that round the corners themselves and fill clear pixels with black.
    {"apple-touch-icon.png", 180, IconShape::FullBleed},
};

// Writes DIR/hicolor/<size>x<size>/apps/NAME.png for every size. `reg` holds the figure art.
void writeIcons(const Registry& reg, const std::filesystem::path& dir, const std::string& name);
// The web app's icons (kWebIcons) into DIR.
void writeWebIcons(const Registry& reg, const std::filesystem::path& dir);
// The same icon for the game's own window, into the asset folder.
void writeWindowIcon(const Registry& reg, const std::filesystem::path& assetDir);

}  // namespace artgen
