// How much of a dressing-room item cell a list icon fills, as the player sees it.
//
// The dressing room lays its item grids out in a frame of its own units: a cell of
// kListCellWidth x kListCellHeight holds the icon in a box kListIconInset inside each
// edge, scaled to fit that box with its aspect kept. The fill of an icon is the area of
// the bounding box of its visible pixels (alpha above kListFillAlpha), as fitted, over
// the cell's area. An icon under kListMinFill reads as a sliver in its cell.
//
// Which catalogues picture a category's items, in the order the room tries them: the
// category's own list icons ("Icon_<catalogue>") where the art draws them, else the
// figure sprite itself.
//
// Used by the contact sheets' distinctness report and by the tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace lumi::art {

inline constexpr double kListCellWidth = 285.1, kListCellHeight = 334, kListIconInset = 22;
inline constexpr unsigned kListFillAlpha = 8;
inline constexpr double kListMinFill = 0.5;

// The categories whose items the list shows as figure pieces: the first catalogue of
// each, whose list icons are "Icon_" followed by its name.
inline constexpr std::array<const char*, 19> kListIconCatalogues{{
    "Hair_F", "Hair_S",  "Hair_B", "Hair_Ex",   "Eyebrows", "Eyes",  "Mouth",
    "Blush",  "Shirt",   "Skirt",  "OuterWear", "Dresses",  "Socks", "Shoes",
    "Hat",    "Glasses", "Ears",   "Necks",     "Purses",
}};

// The fill of a sprite of w x h pixels (premultiplied ARGB rows of `stride` bytes from
// `data`, cairo's layout) shown in a list cell; 0 for a sprite with nothing visible.
inline double listCellFill(const unsigned char* data, int stride, int w, int h) {
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < w; ++x)
      if ((row[x] >> 24) > kListFillAlpha)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  if (x1 < 0) return 0;
  const double boxW = kListCellWidth - 2 * kListIconInset,
               boxH = kListCellHeight - 2 * kListIconInset;
  const double scale = std::min(boxW / w, boxH / h);
  return (x1 - x0 + 1) * scale * (y1 - y0 + 1) * scale / (kListCellWidth * kListCellHeight);
}

}  // namespace lumi::art
