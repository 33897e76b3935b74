// Trimming, packing and writing of the atlas pages and the manifest.
#pragma once

#include <filesystem>
#include <map>
#include <set>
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
// The pages of a packing: their sizes, and how many of the first ones hold the sprites
// packed ahead of the others.
struct Pages {
  std::vector<std::pair<int, int>> sizes;
  int startPages = 0;
};
// Places every sprite on pages of kPageSize, tallest first. The sprites named in `first` go
// onto pages of their own ahead of the others (none when it is empty).
Pages pack(std::vector<Placed>& sprites, const std::set<std::string>& first = {});
// Writes atlasN.png and manifest.json. Returns the total texture bytes (RGBA).
long long writeAtlas(const std::filesystem::path& dir, std::vector<Placed>& sprites,
                     const Pages& pages,
                     const std::map<std::string, std::vector<std::string>>& catalogues);

}  // namespace artgen
