#include "registry.h"

#include <cmath>
#include <cstdio>

#include "lumidoll/art/figure_layout.h"

namespace artgen {

static Drawn drawInUnits(double left, double top, double right, double bottom, double ppu,
                         const std::function<void(cairo_t*)>& fn) {
  int w = int(std::ceil((right - left) * ppu));
  int h = int(std::ceil((bottom - top) * ppu));
  Drawn d;
  d.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* cr = cairo_create(d.surface.get());
  cairo_scale(cr, ppu, ppu);
  cairo_translate(cr, -left, -top);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  fn(cr);
  cairo_destroy(cr);
  cairo_surface_flush(d.surface.get());
  d.pivotX = -left * ppu;
  d.pivotY = -top * ppu;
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
    return drawInUnits(kFigLeft, kFigTop, kFigRight, kFigBottom, ppu, fn);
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
  redraw_[name] = [fn, half](double ppu) { return drawInUnits(-half, -half, half, half, ppu, fn); };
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
