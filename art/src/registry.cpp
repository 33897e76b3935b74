#include "registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lumidoll/art/figure_layout.h"

namespace artgen {

static void unitsAndPens(cairo_t* cr, double left, double top, double ppu) {
  cairo_scale(cr, ppu, ppu);
  cairo_translate(cr, -left, -top);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Draws fn on a canvas of the given bounds in world units. Tight: only on the part of the
// canvas the drawing inks (measured on a recording of it first), with a margin, which holds
// the same pixels as the whole canvas there (the part starts on a whole pixel of it) at a
// fraction of its memory; the pivot says where the part lies.
static Drawn drawInUnits(double left, double top, double right, double bottom, double ppu,
                         const std::function<void(cairo_t*)>& fn, bool tight = false) {
  int w = int(std::ceil((right - left) * ppu));
  int h = int(std::ceil((bottom - top) * ppu));
  int x0 = 0, y0 = 0;
  if (tight) {
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* rc = cairo_create(rec);
    unitsAndPens(rc, left, top, ppu);
    fn(rc);
    cairo_destroy(rc);
    double ex = 0, ey = 0, ew = 0, eh = 0;
    cairo_recording_surface_ink_extents(rec, &ex, &ey, &ew, &eh);
    cairo_surface_destroy(rec);
    constexpr int kMargin = 2;  // past the ink's bounds, for its antialiased edge
    int x1 = 1, y1 = 1;
    if (ew > 0 && eh > 0) {
      x0 = std::max(0, int(std::floor(ex)) - kMargin);
      y0 = std::max(0, int(std::floor(ey)) - kMargin);
      x1 = std::min(w, int(std::ceil(ex + ew)) + kMargin);
      y1 = std::min(h, int(std::ceil(ey + eh)) + kMargin);
    }
    if (x1 <= x0 || y1 <= y0) x0 = y0 = 0, x1 = y1 = 1;  // nothing inked on the canvas
    w = x1 - x0;
    h = y1 - y0;
  }
  Drawn d;
  d.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* cr = cairo_create(d.surface.get());
  if (x0 || y0) cairo_translate(cr, -x0, -y0);
  unitsAndPens(cr, left, top, ppu);
  fn(cr);
  cairo_destroy(cr);
  cairo_surface_flush(d.surface.get());
  d.pivotX = -left * ppu - x0;
  d.pivotY = -top * ppu - y0;
  d.ppu = ppu;
  return d;
}

// An interface sprite of w x h pixels drawn k times as dense; pivot at its centre.
static Drawn drawUi(int w, int h, double k, const std::function<void(cairo_t*)>& fn) {
  Drawn d;
  d.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(w * k)),
                                             int(std::ceil(h * k))));
  cairo_t* cr = cairo_create(d.surface.get());
  if (k != 1) cairo_scale(cr, k, k);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  fn(cr);
  cairo_destroy(cr);
  cairo_surface_flush(d.surface.get());
  d.pivotX = w * k / 2.0;
  d.pivotY = h * k / 2.0;
  d.ppu = 100 * k;
  return d;
}

void Registry::figure(const std::string& name, std::function<void(cairo_t*)> fn) {
  figureArt_[name] = fn;
  redraw_[name] = [fn](double ppu) {
    return drawInUnits(kFigLeft, kFigTop, kFigRight, kFigBottom, ppu, fn, true);
  };
  // The denser twin first: the longest jobs start first and the threads finish together.
  jobs_.push_back({name + lumi::art::kDenseSuffix, [fn] {
                     return drawInUnits(kFigLeft, kFigTop, kFigRight, kFigBottom,
                                        lumi::art::kFigureDensePpu, fn);
                   }});
  jobs_.push_back({name, [fn = std::move(fn)] {
                     return drawInUnits(kFigLeft, kFigTop, kFigRight, kFigBottom,
                                        lumi::art::kFigurePpu, fn);
                   }});
}

void Registry::item(const std::string& name, double half, std::function<void(cairo_t*)> fn) {
  redraw_[name] = [fn, half](double ppu) {
    return drawInUnits(-half, -half, half, half, ppu, fn, true);
  };
  jobs_.push_back({name, [fn = std::move(fn), half] {
                     return drawInUnits(-half, -half, half, half, lumi::art::kItemPpu, fn);
                   }});
}

void Registry::ui(const std::string& name, int w, int h, std::function<void(cairo_t*)> fn,
                  std::array<int, 4> border, bool trim) {
  redraw_[name] = [fn, w, h, trim](double ppu) {
    Drawn d = drawUi(w, h, ppu / 100, fn);
    d.trim = trim;
    return d;
  };
  jobs_.push_back({name, [fn = std::move(fn), w, h, border, trim] {
                     Drawn d = drawUi(w, h, 1, fn);
                     d.border = border;
                     d.trim = trim;
                     return d;
                   }});
}

std::optional<Drawn> Registry::drawAt(const std::string& name, double ppu) const {
  auto it = redraw_.find(name);
  if (it == redraw_.end()) return std::nullopt;
  return it->second(ppu);
}

const std::function<void(cairo_t*)>* Registry::figureArt(const std::string& name) const {
  auto it = figureArt_.find(name);
  return it == figureArt_.end() ? nullptr : &it->second;
}

std::string itemName(const std::string& catalogue, int k) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "_%02d", k);
  return catalogue + buf;
}

}  // namespace artgen
