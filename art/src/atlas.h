// Trimming, packing and writing of the atlas pages and the manifest.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "registry.h"

namespace artgen {

inline constexpr int kPageSize = 2048;
inline constexpr int kGap = 2;      // empty pixels between packed sprites
inline constexpr int kPadding = 1;  // transparent pixels kept around a trimmed sprite

struct Placed {
  std::string name;
  Drawn drawn;  // trimmed
  int page = 0, x = 0, y = 0;
};

// Crops transparent margins, keeping kPadding pixels; moves the pivot along.
void trimTransparent(Drawn& d);
// True for a sprite the game needs only now and then (a list icon, for an open list): such
// sprites lie on pages of their own, listed in the manifest as "onDemandPages", which the
// game loads when it first draws from them and lets go when they are no longer drawn.
bool onDemand(const std::string& sprite);
// Places every sprite on pages of kPageSize, tallest first, the on-demand ones on pages
// after all others; returns page sizes.
std::vector<std::pair<int, int>> pack(std::vector<Placed>& sprites);
// Writes atlasN.png and manifest.json. Returns the total texture bytes (RGBA).
long long writeAtlas(const std::filesystem::path& dir, std::vector<Placed>& sprites,
                     const std::vector<std::pair<int, int>>& pages,
                     const std::map<std::string, std::vector<std::string>>& catalogues);

}  // namespace artgen
