// Small drawing vocabulary shared by every sprite: colours, inks (fill, shade,
// highlight, outline) and path shapes on top of cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

namespace artgen {

struct RGB {
  double r = 1, g = 1, b = 1;
};

constexpr RGB hex(std::uint32_t v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
RGB mix(RGB a, RGB b, double t);
RGB darker(RGB c, double t);   // towards a warm dark
RGB lighter(RGB c, double t);  // towards white

// How one piece is coloured: body colour, a shade on its lower right, a thin
// highlight on its upper left and an outline.
struct Ink {
  RGB fill, shade, hi, line;
};
Ink inkOf(RGB base);
// White and light greys with grey line work, for layers the palette tints.
extern const Ink kTint;
// The same for tinted details that sit on a tinted piece (a bit darker).
extern const Ink kTintDark;

using PathFn = std::function<void(cairo_t*)>;

void setColor(cairo_t* cr, RGB c, double a = 1.0);
void fillPath(cairo_t* cr, const PathFn& path, RGB c, double a = 1.0);
void strokePath(cairo_t* cr, const PathFn& path, RGB c, double lw, double a = 1.0);
// Fill, shade, highlight, outline. Offsets are in the current user units.
void piece(cairo_t* cr, const PathFn& path, const Ink& ink, double lw, double shade = 0.11,
           bool highlight = true);
// Runs draw, then runs it again mirrored about x = 0.
void mirrored(cairo_t* cr, const std::function<void(double side)>& draw);

// Path shapes (they add to the current path; callers fill or stroke).
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void heartPath(cairo_t* cr, double cx, double cy, double s);
void starPath(cairo_t* cr, double cx, double cy, double r1, double r2, int points,
              double rot = 0);
void flowerPath(cairo_t* cr, double cx, double cy, double r, int petals);
// A soft closed blob through the given points (Catmull-Rom to Bezier).
void blobPath(cairo_t* cr, const double* xy, int n);
// An open smooth curve through points (for strands and seams).
void curvePath(cairo_t* cr, const double* xy, int n);

// Deterministic pseudo random numbers for scattered details.
struct Rng {
  std::uint32_t s;
  explicit Rng(std::uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  double next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s & 0xffffff) / double(0x1000000);
  }
  double range(double a, double b) { return a + (b - a) * next(); }
};

}  // namespace artgen
