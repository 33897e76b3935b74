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
// True for a sprite the game needs only now and then (a list icon, for an open list): such
// sprites lie on pages of their own after all others, listed in the manifest as
// "onDemandPages", which the game makes when it first draws from them and lets go when they
// are no longer drawn.
bool onDemand(const std::string& sprite);
// True for a figure layer's denser twin ("Hair_F_03@2x"): on demand, alone on its page.
bool denseTwin(const std::string& sprite);
// The pages of a packing: their sizes, how many of the first ones hold the sprites packed
// ahead of the others, and which hold the on-demand sprites.
struct Pages {
  std::vector<std::pair<int, int>> sizes;
  int startPages = 0;
  std::vector<int> onDemand;
};
// Places every sprite on pages of kPageSize, tallest first. The sprites named in `first` go
// onto pages of their own ahead of the others (none when it is empty); the on-demand ones
// after all others, each list's (and each dense twin) on pages of their own, cut to what
// they fill.
Pages pack(std::vector<Placed>& sprites, const std::set<std::string>& first = {});
// Writes atlasN.png and the same page as atlasN.lz4page (raw RGBA in LZ4), on `threads`
// threads, and manifest.json. Returns the total texture bytes (RGBA).
long long writeAtlas(const std::filesystem::path& dir, std::vector<Placed>& sprites,
                     const Pages& pages,
                     const std::map<std::string, std::vector<std::string>>& catalogues,
                     unsigned threads = 1);

}  // namespace artgen
