// The figure art plugin's entry points (lumidoll/art/figure_art_plugin.h): the figure's
// layers, the stickers, balloons and pattern tiles drawn by the generator's own code at the
// density the caller asks for, cut and pivoted as the generator cuts its atlas sprites.
#include <lumidoll/art/figure_art_plugin.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "registry.h"

namespace {

// Every drawing the picture may need; registering draws nothing, so this is quick.
const artgen::Registry& registry() {
  static const artgen::Registry reg = [] {
    artgen::Registry r;
    artgen::addFigureBody(r);
    artgen::addFace(r);
    artgen::addHair(r);
    artgen::addClothes(r);
    artgen::addAccessories(r);
    artgen::addDecorations(r);
    artgen::addChristmas(r);
    return r;
  }();
  return reg;
}

// Cuts the drawing to its drawn pixels plus one transparent pixel (the atlas's padding)
// and unpremultiplies it as cairo's PNG writer does, the form of the atlas pages.
int cut(const artgen::Drawn& d, bool trim, lumi_figure_art_layer* out) {
  cairo_surface_t* s = d.surface.get();
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  if (!data || w <= 0 || h <= 0) return LUMI_FIGURE_ART_FAILED;
  auto at = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
  };
  int x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
  if (trim) {
    x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (at(x, y) >> 24) {
          if (x < x0) x0 = x;
          if (x > x1) x1 = x;
          if (y < y0) y0 = y;
          if (y > y1) y1 = y;
        }
    if (x1 < 0)
      x0 = x1 = y0 = y1 = 0;  // nothing drawn: one transparent pixel
    else
      x0 -= 1, y0 -= 1, x1 += 1, y1 += 1;
  }
  const int nw = x1 - x0 + 1, nh = y1 - y0 + 1;
  auto* rgba = static_cast<unsigned char*>(std::calloc(size_t(nw) * size_t(nh), 4));
  if (!rgba) return LUMI_FIGURE_ART_FAILED;
  for (int y = 0; y < nh; ++y)
    for (int x = 0; x < nw; ++x) {
      const int sx = x + x0, sy = y + y0;
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;  // the padding past the canvas
      const uint32_t p = at(sx, sy), a = p >> 24;
      if (a == 0) continue;
      auto un = [a](uint32_t c) { return static_cast<unsigned char>((c * 255 + a / 2) / a); };
      unsigned char* o = rgba + (size_t(y) * nw + x) * 4;
      o[0] = un((p >> 16) & 255), o[1] = un((p >> 8) & 255), o[2] = un(p & 255);
      o[3] = static_cast<unsigned char>(a);
    }
  out->width = nw;
  out->height = nh;
  out->pivot_x = float(d.pivotX - x0);
  out->pivot_y = float(d.pivotY - y0);
  out->ppu = float(d.ppu);
  out->rgba = rgba;
  return LUMI_FIGURE_ART_DRAWN;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int lumi_figure_art_abi(void) {
  return LUMI_FIGURE_ART_ABI;
}

__attribute__((visibility("default"))) int lumi_figure_art_draw(const char* name, float ppu,
                                                                lumi_figure_art_layer* out) {
  if (!out) return LUMI_FIGURE_ART_FAILED;
  std::memset(out, 0, sizeof *out);
  if (!name) return LUMI_FIGURE_ART_UNKNOWN;
  if (!(ppu >= 1 && ppu <= LUMI_FIGURE_ART_MAX_PPU)) return LUMI_FIGURE_ART_BAD_DENSITY;
  try {
    std::optional<artgen::Drawn> d = registry().drawAt(name, ppu);
    if (!d) return LUMI_FIGURE_ART_UNKNOWN;
    if (cairo_surface_status(d->surface.get()) != CAIRO_STATUS_SUCCESS)
      return LUMI_FIGURE_ART_FAILED;
    return cut(*d, d->trim, out);
  } catch (const std::exception&) {
    return LUMI_FIGURE_ART_FAILED;
  }
}

__attribute__((visibility("default"))) void lumi_figure_art_free(lumi_figure_art_layer* layer) {
  if (!layer) return;
  std::free(layer->rgba);
  std::memset(layer, 0, sizeof *layer);
}

}  // extern "C"
