// List icons for the face pieces that are too small to read in an item cell when their
// figure sprite is scaled into it: mouths (a few dozen pixels wide at the figure's
// scale), and the pairs that sit far apart (blush on both cheeks, earrings on both
// ears, eyebrows). An icon is the same drawing, cropped to what it shows and drawn
// at a scale that fills the cell; for a symmetric pair it shows the right-hand piece
// only. Catalogue "Icon_<name>" holds the icon of every item ("" where there is none).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "lumidoll/art/figure_layout.h"
#include "registry.h"

namespace artgen {
namespace {

constexpr double kIconSide = 150;   // pixels on the icon's longer side
constexpr double kMaxIconPpu = 1000;
constexpr double kProbePpu = 40;    // the first, small drawing that finds the bounds

struct Bounds {
  double x0, y0, x1, y1;  // world units
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Draws fn on the figure canvas at kProbePpu and returns its coverage mask.
std::vector<uint8_t> probe(const std::function<void(cairo_t*)>& fn, int& w, int& h) {
  w = int(std::ceil((kFigRight - kFigLeft) * kProbePpu));
  h = int(std::ceil((kFigBottom - kFigTop) * kProbePpu));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, kProbePpu, kProbePpu);
  cairo_translate(cr, -kFigLeft, -kFigTop);
  fn(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  std::vector<uint8_t> mask(size_t(w) * h);
  const unsigned char* d = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(d + y * stride);
    for (int x = 0; x < w; ++x) mask[size_t(y) * w + x] = (row[x] >> 24) > 8;
  }
  cairo_surface_destroy(s);
  return mask;
}

// Bounds of the mask (only x >= xMin world units), in world units.
Bounds boundsOf(const std::vector<uint8_t>& m, int w, int h, double xMin) {
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  int cMin = std::max(0, int(std::floor((xMin - kFigLeft) * kProbePpu)));
  for (int y = 0; y < h; ++y)
    for (int x = cMin; x < w; ++x)
      if (m[size_t(y) * w + x]) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) return {0, 0, 0, 0};
  return {kFigLeft + x0 / kProbePpu, kFigTop + y0 / kProbePpu, kFigLeft + (x1 + 1) / kProbePpu,
          kFigTop + (y1 + 1) / kProbePpu};
}

// True when the drawing is a mirrored pair: its two halves cover the same places.
bool mirroredPair(const std::vector<uint8_t>& m, int w, int h) {
  int pivot = int(std::lround(-kFigLeft * kProbePpu));
  int both = 0, either = 0;
  for (int y = 0; y < h; ++y)
    for (int x = pivot; x < w; ++x) {
      int xm = 2 * pivot - 1 - x;
      if (xm < 0) continue;
      bool a = m[size_t(y) * w + x], b = m[size_t(y) * w + xm];
      both += a && b, either += a || b;
    }
  // The two halves must also be apart: a piece across the middle (a mouth) is one piece.
  bool middle = false;
  for (int y = 0; y < h && !middle; ++y)
    for (int x = pivot - 2; x <= pivot + 1; ++x) middle = middle || m[size_t(y) * w + x];
  return either > 0 && !middle && both >= 0.75 * either;
}

// Draws fn so that world box b fills the picture at ppu (2 transparent pixels around).
Drawn drawBox(const std::function<void(cairo_t*)>& draw, const Bounds& b, double ppu) {
  int pw = int(std::ceil((b.x1 - b.x0) * ppu)), ph = int(std::ceil((b.y1 - b.y0) * ppu));
  Drawn d;
  d.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw + 4, ph + 4));
  cairo_t* cr = cairo_create(d.surface.get());
  cairo_translate(cr, 2, 2);
  cairo_rectangle(cr, 0, 0, pw, ph);
  cairo_clip(cr);
  cairo_scale(cr, ppu, ppu);
  cairo_translate(cr, -b.x0, -b.y0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(d.surface.get());
  d.pivotX = (pw + 4) / 2.0;
  d.pivotY = (ph + 4) / 2.0;
  d.ppu = ppu;
  return d;
}

// The world bounds of what drawBox(_, b, ppu) drew.
Bounds alphaBounds(const Drawn& d, const Bounds& b, double ppu) {
  cairo_surface_t* s = d.surface.get();
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      if ((row[x] >> 24) > 8) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  if (x1 < 0) return {0, 0, 0, 0};
  auto wx = [&](int px) { return b.x0 + (px - 2) / ppu; };
  auto wy = [&](int py) { return b.y0 + (py - 2) / ppu; };
  const double m = 1.5 / ppu;
  return {wx(x0) - m, wy(y0) - m, wx(x1 + 1) + m, wy(y1 + 1) + m};
}

void addIcons(Registry& r, const char* catalogue, bool pairs) {
  std::vector<std::string> names = r.catalogue(catalogue);
  auto& icons = r.catalogue(std::string("Icon_") + catalogue);
  for (const auto& n : names) {
    const auto* fn = n.empty() ? nullptr : r.figureArt(n);
    if (!fn) {
      icons.push_back("");
      continue;
    }
    std::string icon = "icon_" + n;
    icons.push_back(icon);
    r.add({icon, [draw = *fn, pairs] {
             int w, h;
             auto mask = probe(draw, w, h);
             bool half = pairs && mirroredPair(mask, w, h);
             Bounds b = boundsOf(mask, w, h, half ? 0.0 : kFigLeft);
             if (b.empty()) b = {-0.5, -0.5, 0.5, 0.5};
             const double margin = 1 / kProbePpu;
             b.x0 -= margin, b.y0 -= margin, b.x1 += margin, b.y1 += margin;
             // The probe is coarse for the smallest pieces: draw once more at the icon's
             // scale and take the bounds from that drawing.
             double ppu = std::min(kMaxIconPpu, kIconSide / std::max(b.x1 - b.x0, b.y1 - b.y0));
             Drawn d = drawBox(draw, b, ppu);
             Bounds fine = alphaBounds(d, b, ppu);
             if (!fine.empty()) {
               b = fine;
               ppu = std::min(kMaxIconPpu, kIconSide / std::max(b.x1 - b.x0, b.y1 - b.y0));
               d = drawBox(draw, b, ppu);
             }
             return d;
           }});
  }
}

}  // namespace

void addListIcons(Registry& r) {
  addIcons(r, "Mouth", false);
  addIcons(r, "Blush", true);
  addIcons(r, "Ears", true);
  addIcons(r, "Eyebrows", true);
}

}  // namespace artgen
