// The application icon, drawn again from the figure's vector art at each size so that
// the small ones stay sharp: every layer of the first look, tinted as the game tints it.
// The web app's icons are the same tile, and a full-bleed form for launchers that cut
// their own shape out of it.
#include "icon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "draw.h"
#include "lumidoll/art/figure_layout.h"

namespace artgen {
namespace fs = std::filesystem;
namespace art = lumi::art;

namespace {

// The look on the icon: the figure as the dressing room first shows it.
constexpr RGB kHair = hex(0xd1a79b);
constexpr RGB kGlare = hex(0xfbf5ef);
constexpr double kGlareAlpha = 204 / 255.0;
constexpr double kEyebrowAlpha = 190 / 255.0;
constexpr RGB kTileTop = hex(0xffe4ec);
constexpr RGB kTileBottom = hex(0xffb9cc);
constexpr RGB kTileLine = hex(0xe98aa5);

// The square of the figure shown, in world units (y down, the eye line at -kFigureEyeY).
// Small icons come closer to the face, where the details matter most.
struct View {
  double cx, cy, side;
};

// A launcher's mask may keep no more of a full-bleed icon than the circle of this share of
// its side about the centre: the head and the decorations are drawn inside it.
constexpr double kSafeZone = 0.8;

View viewFor(int size, IconShape shape) {
  double eye = -art::kFigureEyeY;
  if (shape == IconShape::FullBleed) return View{0, eye - 0.25, 6.2 / kSafeZone};
  return size <= 24 ? View{0, eye - 0.45, 5.0} : View{0, eye - 0.25, 6.2};
}

struct Tint {
  RGB color;
  double alpha = 1;
  bool apply = false;
};
Tint tintOf(art::Tint t) {
  switch (t) {
    case art::Tint::Hair: return {kHair, 1, true};
    case art::Tint::HairGlare: return {kGlare, kGlareAlpha, true};
    case art::Tint::Eyebrows: return {kHair, kEyebrowAlpha, true};
    // Eyes of the first look have no colour: their highlight layer stays clear.
    case art::Tint::Eyes: return {RGB{}, 0, true};
    default: return {};
  }
}

// Multiplies a premultiplied ARGB surface by a colour and an alpha, as the game's tint does.
void tintSurface(cairo_surface_t* s, const Tint& t) {
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const double f[4] = {t.color.b * t.alpha, t.color.g * t.alpha, t.color.r * t.alpha, t.alpha};
  for (int y = 0; y < h; ++y) {
    auto* px = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t v = px[x], out = 0;
      for (int c = 0; c < 4; ++c)
        out |= uint32_t(std::lround(((v >> (8 * c)) & 0xff) * f[c])) << (8 * c);
      px[x] = out;
    }
  }
  cairo_surface_mark_dirty(s);
}

struct Layer {
  const std::function<void(cairo_t*)>* draw;
  int order;
  Tint tint;
};

// The first look's layers in drawing order: item 0 of every catalogue, fixed body parts,
// the under-top left out as the game leaves it out at the start.
std::vector<Layer> firstLook(const Registry& reg) {
  std::vector<Layer> layers;
  for (const auto& l : art::kFigureLayers) {
    if (!l.shown) continue;
    std::string sprite;
    if (l.catalogue) {
      auto it = reg.catalogues().find(l.catalogue);
      if (it != reg.catalogues().end() && !it->second.empty()) sprite = it->second.front();
    } else {
      sprite = l.sprite;
    }
    if (sprite.empty()) continue;
    const auto* fn = reg.figureArt(sprite);
    if (!fn) throw std::runtime_error("the icon needs the figure layer " + sprite);
    layers.push_back({fn, l.order, tintOf(l.tint)});
  }
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Layer& a, const Layer& b) { return a.order < b.order; });
  return layers;
}

void tilePath(cairo_t* cr, double size, IconShape shape) {
  if (shape == IconShape::FullBleed) {
    cairo_rectangle(cr, 0, 0, size, size);
    return;
  }
  double m = std::max(0.5, size / 32.0);
  roundRect(cr, m, m, size - 2 * m, size - 2 * m, size * 0.22);
}

void drawTile(cairo_t* cr, int size, IconShape shape) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, size);
  cairo_pattern_add_color_stop_rgb(g, 0, kTileTop.r, kTileTop.g, kTileTop.b);
  cairo_pattern_add_color_stop_rgb(g, 1, kTileBottom.r, kTileBottom.g, kTileBottom.b);
  tilePath(cr, size, shape);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  if (size < 32) return;
  // A few soft hearts and sparkles behind the head, drawn nearer the centre on a full-bleed
  // icon so that a round mask keeps them.
  cairo_save(cr);
  if (shape == IconShape::FullBleed) {
    cairo_translate(cr, size / 2.0, size / 2.0);
    cairo_scale(cr, kSafeZone, kSafeZone);
    cairo_translate(cr, -size / 2.0, -size / 2.0);
  }
  double s = size / 128.0;
  fillPath(cr, [s](cairo_t* c) { heartPath(c, 22 * s, 30 * s, 9 * s); }, hex(0xffffff), 0.75);
  fillPath(cr, [s](cairo_t* c) { starPath(c, 106 * s, 24 * s, 7 * s, 2.6 * s, 4); }, hex(0xffffff), 0.9);
  fillPath(cr, [s](cairo_t* c) { starPath(c, 112 * s, 52 * s, 4 * s, 1.5 * s, 4); }, hex(0xffffff), 0.8);
  cairo_restore(cr);
}

cairo_surface_t* drawIcon(const std::vector<Layer>& layers, int size, IconShape shape) {
  cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(icon);
  drawTile(cr, size, shape);
  View v = viewFor(size, shape);
  double scale = size / v.side;
  for (const Layer& l : layers) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* lc = cairo_create(s);
    cairo_translate(lc, size / 2.0, size / 2.0);
    cairo_scale(lc, scale, scale);
    cairo_translate(lc, -v.cx, -v.cy);
    cairo_set_line_cap(lc, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(lc, CAIRO_LINE_JOIN_ROUND);
    (*l.draw)(lc);
    cairo_destroy(lc);
    if (l.tint.apply) tintSurface(s, l.tint);
    // Everything stays inside the tile; the shoulders run off its lower edge.
    cairo_save(cr);
    tilePath(cr, size, shape);
    cairo_clip(cr);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
  }
  if (shape == IconShape::Tile) {
    tilePath(cr, size, shape);
    setColor(cr, kTileLine);
    cairo_set_line_width(cr, std::max(1.0, size / 64.0));
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(icon);
  return icon;
}

void writeIcon(const std::vector<Layer>& layers, int size, const fs::path& file,
               IconShape shape = IconShape::Tile) {
  cairo_surface_t* icon = drawIcon(layers, size, shape);
  cairo_status_t st = cairo_surface_write_to_png(icon, file.c_str());
  cairo_surface_destroy(icon);
  if (st != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file.string() + ": " + cairo_status_to_string(st));
}

}  // namespace

void writeIcons(const Registry& reg, const fs::path& dir, const std::string& name) {
  auto layers = firstLook(reg);
  for (int size : kIconSizes) {
    std::string px = std::to_string(size);
    fs::path folder = dir / "hicolor" / (px + "x" + px) / "apps";
    fs::create_directories(folder);
    writeIcon(layers, size, folder / (name + ".png"));
  }
}

void writeWebIcons(const Registry& reg, const fs::path& dir) {
  auto layers = firstLook(reg);
  fs::create_directories(dir);
  for (const WebIcon& icon : kWebIcons) writeIcon(layers, icon.size, dir / icon.file, icon.shape);
}

void writeWindowIcon(const Registry& reg, const fs::path& assetDir) {
  writeIcon(firstLook(reg), art::kWindowIconSize, assetDir / art::kWindowIconFile);
}

}  // namespace artgen
