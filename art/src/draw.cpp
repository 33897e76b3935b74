/*
 * Builds cairo shapes and paints them in layered colours. The path functions only append geometry,
 * while fillPath, strokePath and piece start from an empty path, run a callback to build the shape
 * and consume it. One drawing may run the callback several times, also under a shifted transform,
 * so it must give the same shape on each run.
 */
#include "draw.h"

#include <cmath>
#include <vector>

namespace artgen {

RGB mix(RGB a, RGB b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
RGB darker(RGB c, double t) { return mix(c, RGB{0.28, 0.13, 0.18}, t); }
RGB lighter(RGB c, double t) { return mix(c, RGB{1, 1, 1}, t); }

Ink inkOf(RGB base) { return {base, darker(base, 0.16), lighter(base, 0.55), darker(base, 0.55)}; }
const Ink kTint{hex(0xffffff), hex(0xdcdcdf), hex(0xffffff), hex(0x8e8c92)};
const Ink kTintDark{hex(0xe6e6e8), hex(0xcacacd), hex(0xf6f6f6), hex(0x7e7c82)};

void setColor(cairo_t* cr, RGB c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void fillPath(cairo_t* cr, const PathFn& path, RGB c, double a) {
  cairo_new_path(cr);
  path(cr);
  setColor(cr, c, a);
  cairo_fill(cr);
}

void strokePath(cairo_t* cr, const PathFn& path, RGB c, double lw, double a) {
  cairo_new_path(cr);
  path(cr);
  setColor(cr, c, a);
  cairo_set_line_width(cr, lw);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void piece(cairo_t* cr, const PathFn& path, const Ink& ink, double lw, double shade,
           bool highlight) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  // The clip holds body, shade and highlight inside the shape. The restore drops it before the
  // outline is stroked, which would otherwise lose its outer half.
  cairo_clip(cr);
  setColor(cr, ink.fill);
  cairo_paint(cr);
  if (shade > 0) {
    // Shade: the part of the piece not covered by itself moved up-left.
    cairo_push_group(cr);
    // Clearing a shifted copy out of a full sheet of shade leaves a rim at the lower right. At
    // shade 0.11 the copy moves 0.088 left and 0.11 up. Popping the group also undoes the operator
    // and the shift.
    setColor(cr, ink.shade);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_translate(cr, -shade * 0.8, -shade);
    cairo_new_path(cr);
    path(cr);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
  }
  if (highlight) {
    cairo_push_group(cr);
    setColor(cr, ink.hi);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // Moves down and right instead, by 0.0385 and 0.0495 at shade 0.11, which leaves a thinner
    // rim.
    cairo_translate(cr, shade * 0.35, shade * 0.45);
    cairo_new_path(cr);
    path(cr);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.8);
  }
  cairo_restore(cr);
  if (lw > 0) strokePath(cr, path, ink.line, lw);
}

void mirrored(cairo_t* cr, const std::function<void(double side)>& draw) {
  // Only the second run is wrapped in save and restore, so a callback that changes the transform
  // must undo it itself, or the change leaks into the mirrored run.
  draw(1.0);
  cairo_save(cr);
  cairo_scale(cr, -1, 1);
  draw(-1.0);
  cairo_restore(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // The matrix is restored but the path survives, so a later stroke keeps an even line width
  // however flat the ellipse is.
  cairo_restore(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.9);
  cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.05, cx - s * 0.95, cy - s * 1.0, cx, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 0.95, cy - s * 1.0, cx + s * 1.3, cy + s * 0.05, cx, cy + s * 0.9);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Subtracting a quarter turn puts the first tip at the top, as y grows downwards. Five points
    // give ten vertices, 36 degrees apart.
    double a = rot - M_PI / 2 + i * M_PI / points;
    double r = (i % 2 == 0) ? r1 : r2;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void flowerPath(cairo_t* cr, double cx, double cy, double r, int petals) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < petals; ++i) {
    double a0 = -M_PI / 2 + i * 2 * M_PI / petals;
    double a1 = a0 + 2 * M_PI / petals;
    double x0 = cx + r * 0.55 * std::cos(a0), y0 = cy + r * 0.55 * std::sin(a0);
    double x1 = cx + r * 0.55 * std::cos(a1), y1 = cy + r * 0.55 * std::sin(a1);
    if (i == 0) cairo_move_to(cr, x0, y0);
    double am = (a0 + a1) / 2;
    // The control points lie far outside r to make the petals bulge: with five petals the curve
    // peaks at about 1.13 r.
    double k = 1.55;
    cairo_curve_to(cr, cx + r * k * std::cos(am - 0.5), cy + r * k * std::sin(am - 0.5),
                   cx + r * k * std::cos(am + 0.5), cy + r * k * std::sin(am + 0.5), x1, y1);
  }
  cairo_close_path(cr);
}

static void catmull(cairo_t* cr, const double* xy, int n, bool closed) {
  auto P = [&](int i) {
    // The double modulo is needed because % keeps the sign: with n = 8, index -1 becomes 7. An
    // open curve repeats its end points instead.
    if (closed) i = ((i % n) + n) % n;
    else i = std::max(0, std::min(n - 1, i));
    return std::pair<double, double>{xy[2 * i], xy[2 * i + 1]};
  };
  cairo_new_sub_path(cr);
  cairo_move_to(cr, xy[0], xy[1]);
  int segs = closed ? n : n - 1;
  for (int i = 0; i < segs; ++i) {
    auto [x0, y0] = P(i - 1);
    auto [x1, y1] = P(i);
    auto [x2, y2] = P(i + 1);
    auto [x3, y3] = P(i + 2);
    cairo_curve_to(cr, x1 + (x2 - x0) / 6, y1 + (y2 - y0) / 6, x2 - (x3 - x1) / 6,
                   y2 - (y3 - y1) / 6, x2, y2);
  }
  if (closed) cairo_close_path(cr);
}

void blobPath(cairo_t* cr, const double* xy, int n) { catmull(cr, xy, n, true); }
void curvePath(cairo_t* cr, const double* xy, int n) { catmull(cr, xy, n, false); }

}  // namespace artgen
