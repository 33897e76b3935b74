// How alike two items of a catalogue are in shape, as a player sees them worn.
//
// Each item becomes two masks made from all of its category's catalogues
// together, aligned at the sprites' pivots (for figure layers the figure
// origin, so that the masks compare where the pieces sit on the figure): its
// coverage (cells with a pixel at least a quarter opaque) and its line work
// (cells near a dark outline or strand pixel). The grid spans the category's
// items in kLikenessGrid cells on the longer side, so small pieces (mouths,
// earrings) are compared as finely as large ones. The likeness of two items
// weighs the overlap over union of their coverage twice and that of their line
// work once: 1 is the same drawing, 0 nothing in common. Items at or above
// kNearCopy are near-copies a player would take for the same item.
//
// Used by the contact sheets' distinctness report and by the tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lumi::art {

inline constexpr int kLikenessGrid = 96;
inline constexpr double kNearCopy = 0.9;

// One sprite's pixels in a page of premultiplied ARGB (cairo's layout).
struct SpriteView {
  const unsigned char* data;
  int stride;             // bytes per page row
  int x, y, w, h;         // the sprite's rectangle in the page
  double pivotX, pivotY;  // pixels from the rectangle's top-left corner
};

struct LikenessMask {
  std::vector<uint64_t> bits = std::vector<uint64_t>((kLikenessGrid * kLikenessGrid + 63) / 64, 0);
  int count = 0;
  void set(int i) {
    uint64_t bit = uint64_t(1) << (i % 64);
    if (!(bits[size_t(i / 64)] & bit)) bits[size_t(i / 64)] |= bit, ++count;
  }
};
struct ItemShape {
  LikenessMask cover, lines;
};

// Where the grid lies, in pixels from the pivot, and its cell size: grown to
// hold every sprite of a category.
struct LikenessFrame {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9, cell = 1;
  void add(const SpriteView& s) {
    x0 = std::min(x0, -s.pivotX), y0 = std::min(y0, -s.pivotY);
    x1 = std::max(x1, s.w - s.pivotX), y1 = std::max(y1, s.h - s.pivotY);
    cell = std::max(1.0, std::max(x1 - x0, y1 - y0) / (kLikenessGrid - 2));
  }
};

inline void addToShape(const SpriteView& s, const LikenessFrame& f, ItemShape& m) {
  constexpr int G = kLikenessGrid;
  for (int y = 0; y < s.h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(s.data + size_t(s.y + y) * size_t(s.stride)) + s.x;
    for (int x = 0; x < s.w; ++x) {
      uint32_t p = row[x];
      unsigned a = p >> 24;
      if (a < 64) continue;
      int cx = int((x - s.pivotX - f.x0) / f.cell) + 1, cy = int((y - s.pivotY - f.y0) / f.cell) + 1;
      if (cx < 0 || cy < 0 || cx >= G || cy >= G) continue;
      m.cover.set(cy * G + cx);
      // Premultiplied: compare the luminance with the alpha. Line work is thin: a
      // line marks its cell's neighbours too, so that a strand moved by a pixel or
      // two still counts as the same strand.
      double lum = (0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255)) / a;
      if (lum < 0.62)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = cx + dx, ny = cy + dy;
            if (nx >= 0 && ny >= 0 && nx < G && ny < G) m.lines.set(ny * G + nx);
          }
    }
  }
}

inline double overlap(const LikenessMask& a, const LikenessMask& b) {
  int both = 0;
  for (size_t i = 0; i < a.bits.size(); ++i) both += __builtin_popcountll(a.bits[i] & b.bits[i]);
  int either = a.count + b.count - both;
  return either == 0 ? 1.0 : double(both) / either;
}

inline double likeness(const ItemShape& a, const ItemShape& b) {
  return (2 * overlap(a.cover, b.cover) + overlap(a.lines, b.lines)) / 3;
}

}  // namespace lumi::art
