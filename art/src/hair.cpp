// Hair: front (with shine and accessories), side locks, back hair and extra
// pieces (tails, buns, braids). Every hair layer is drawn in white and light
// greys so that the hair colour multiplies true; accessories likewise for the
// hair-accessory colour.
#include <algorithm>
#include <cmath>
#include <vector>

#include "body.h"
#include "lumidoll/art/figure_layout.h"
#include "registry.h"

namespace artgen {
using namespace body;

namespace {

constexpr double kCapCY = -7.72, kCapRX = 2.12, kCapRY = 2.1;  // hair volume over the skull
constexpr double kLw = 0.05;


// Clumps of hair inside a hair piece, from the crown outwards: the hair's second, deeper
// tone towards the ends and in a wedge along every parting between two clumps, a lighter
// sheen down the middle of each clump, and the parting's thin strand line.
void strandLines(cairo_t* cr, const PathFn& clip, const std::vector<double>& xs, double y0,
                 double y1, double bend = 0.15) {
  cairo_save(cr);
  cairo_new_path(cr);
  clip(cr);
  cairo_clip(cr);
  auto at = [&](double x, double t, double& px, double& py) {
    // The parting's curve (a cubic from the crown to the ends), at t in 0..1.
    double b = bend * (x > 0 ? 1 : -1);
    double ax[4] = {x * 0.4, x * 0.8, x + b, x}, ay[4] = {y0, y0 + (y1 - y0) * 0.4, y0 + (y1 - y0) * 0.7, y1};
    double u = 1 - t;
    px = u * u * u * ax[0] + 3 * u * u * t * ax[1] + 3 * u * t * t * ax[2] + t * t * t * ax[3];
    py = u * u * u * ay[0] + 3 * u * u * t * ay[1] + 3 * u * t * t * ay[2] + t * t * t * ay[3];
  };
  const double len = std::abs(y1 - y0);
  // The deeper tone gathers towards the ends.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0 + (y1 - y0) * 0.45, 0, y1 + (y1 - y0) * 0.1);
  cairo_pattern_add_color_stop_rgba(g, 0, kTint.shade.r, kTint.shade.g, kTint.shade.b, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, kTint.shade.r * 0.94, kTint.shade.g * 0.94, kTint.shade.b * 0.94, 0.75);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  auto wedge = [&](double x, double width, double from) {
    // A lens along the curve, widest at its lower end, from `from` (0..1) down.
    const int n = 12;
    cairo_new_path(cr);
    for (int i = 0; i <= n; ++i) {
      double t = from + (1 - from) * i / n, px, py;
      at(x, t, px, py);
      double w = width * std::sin(M_PI * 0.5 * (t - from) / (1 - from));
      i == 0 ? cairo_move_to(cr, px - w, py) : cairo_line_to(cr, px - w, py);
    }
    for (int i = n; i >= 0; --i) {
      double t = from + (1 - from) * i / n, px, py;
      at(x, t, px, py);
      double w = width * std::sin(M_PI * 0.5 * (t - from) / (1 - from));
      cairo_line_to(cr, px + w, py);
    }
    cairo_close_path(cr);
  };
  const double w = std::min(0.16, 0.05 + len * 0.025);
  for (double x : xs) {
    wedge(x, w, 0.25);
    setColor(cr, kTintDark.shade, 0.8);
    cairo_fill(cr);
  }
  // The sheen: the middle of every clump between two partings.
  std::vector<double> sorted = xs;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i + 1 < sorted.size(); ++i) {
    double mid = (sorted[i] + sorted[i + 1]) / 2;
    if (std::abs(sorted[i + 1] - sorted[i]) < 0.2) continue;
    wedge(mid, w * 0.5, 0.15);
    setColor(cr, kTint.hi, 0.7);
    cairo_fill(cr);
  }
  for (double x : xs)
    strokePath(cr, [&](cairo_t* c) {
      cairo_move_to(c, x * 0.4, y0);
      cairo_curve_to(c, x * 0.8, y0 + (y1 - y0) * 0.4, x + bend * (x > 0 ? 1 : -1),
                     y0 + (y1 - y0) * 0.7, x, y1);
    }, kTint.line, 0.028, 0.6);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- front hair
// A fringe is the crown of the hair, the two locks at the temples and, between
// them, the bangs; the bangs' shape is what tells one style from another.
enum class Bangs {
  Tips,     // pointed or rounded strands
  Blunt,    // cut straight across
  Wispy,    // thin see-through strands
  Curtain,  // parted in the middle, falling to both sides
  Zigzag,   // sharp spikes of uneven length
  Curly,    // round curls
  Swept,    // one long sweep over an eye
  Open,     // swept back, the forehead open under a hairline
};

struct FrontStyle {
  Bangs bangs = Bangs::Tips;
  int strands = 5;       // bang tips across the forehead
  double tipY = -7.92;   // how low the tips reach
  double sideY = -7.0;   // length of the locks at the temples
  double part = 0;       // x of a parting (0 = none); for Open: 0 quiff, else parting side
  double sweep = 0;      // tips lean this way
  bool round = false;    // rounded tips
  bool ahoge = false;    // a cowlick on top
  bool mirror = false;   // drawn mirrored (sweeps to the other side)
  double notchY = 0;     // derived: how high the gaps between tips reach
};

FrontStyle frontStyle(int k) {
  using B = Bangs;
  // clang-format off
  static const FrontStyle styles[30] = {
      {B::Tips, 5, -7.92, -7.0},                            // 0 soft pointed bangs
      {B::Tips, 4, -7.75, -6.6, 0, 0, true},                // 1 rounded bangs
      {B::Blunt, 10, -7.85, -6.1},                          // 2 hime fringe
      {B::Tips, 3, -7.5, -6.0, 0, 0, false, true},          // 3 three long strands, cowlick
      {B::Tips, 7, -8.0, -7.3, 0.35},                       // 4 fine bangs parted right
      {B::Wispy, 8, -7.8, -6.8},                            // 5 see-through bangs
      {B::Curtain, 2, -7.55, -6.4},                         // 6 curtain bangs
      {B::Zigzag, 7, -7.75, -7.2},                          // 7 spiky
      {B::Open, 0, -8.8, -6.8, -0.6},                       // 8 swept back, side parting
      {B::Swept, 1, -7.3, -6.5},                            // 9 long sweep over the right eye
      {B::Curly, 6, -8.0, -7.1},                            // 10 curly bangs
      {B::Blunt, 10, -8.55, -7.3},                          // 11 short micro bangs
      {B::Tips, 6, -7.95, -5.9, 0, 0, true, true},          // 12 rounded, long temple locks
      {B::Tips, 4, -7.7, -6.9, 0, 0.4},                     // 13 bangs swept right
      {B::Wispy, 6, -7.35, -6.3},                           // 14 long see-through bangs
      {B::Curtain, 2, -7.05, -5.8},                         // 15 long curtain bangs
      {B::Zigzag, 5, -8.2, -7.4, 0, 0, false, true},        // 16 short spikes, cowlick
      {B::Blunt, 10, -8.05, -7.65},                         // 17 bowl cut
      {B::Open, 0, -8.75, -6.2, 2},                         // 18 middle parting, forehead open
      {B::Swept, 1, -7.6, -7.2, 0, 0, false, false, true},  // 19 sweep over the left eye
      {B::Tips, 3, -8.3, -6.6},                             // 20 three short tufts
      {B::Curly, 3, -7.45, -6.0},                           // 21 three big curls
      {B::Tips, 9, -7.6, -7.0, -0.4},                       // 22 choppy, parted left
      {B::Blunt, 10, -7.8, -5.95, 0.01},                    // 23 blunt with a middle split
      {B::Tips, 5, -8.15, -6.2, 0, -0.4, true},             // 24 rounded, swept left
      {B::Wispy, 5, -8.15, -7.4, 0, 0, false, true},        // 25 short see-through, cowlick
      {B::Curtain, 2, -7.95, -7.0, 0, 0, false, true},      // 26 short curtain, cowlick
      {B::Zigzag, 9, -7.5, -6.4},                           // 27 long spikes
      {B::Open, 0, -8.9, -7.4, 0},                          // 28 quiff
      {B::Swept, 1, -7.0, -5.9, 0, 0, false, true},         // 29 long sweep, cowlick
  };
  // clang-format on
  FrontStyle f = styles[k];
  f.tipY += kHeadDrop * 0.5;
  f.notchY = f.tipY - 0.5 - 0.05 * (k % 3);
  if (f.bangs == Bangs::Open) f.notchY = f.tipY + 0.25;  // the hairline comes down at the temples
  return f;
}

void frontPath(cairo_t* cr, const FrontStyle& f) {
  cairo_save(cr);
  if (f.mirror) cairo_scale(cr, -1, 1);
  const bool quiff = f.bangs == Bangs::Open && f.part == 0;
  const double top = kCapCY - kCapRY - (quiff ? 0.12 : 0);  // a quiff low enough for a hat over it
  cairo_new_sub_path(cr);
  // Left temple lock up over the crown to the right temple lock.
  double ex = kCapRX - 0.02;
  cairo_move_to(cr, -ex + 0.2, f.sideY);
  cairo_curve_to(cr, -ex - 0.08, f.sideY - 0.6, -ex - 0.1, kCapCY - 0.3, -ex, kCapCY - 0.5);
  if (quiff) {
    cairo_curve_to(cr, -ex + 0.1, top + 0.6, -1.3, top - 0.05, -0.2, top);
    cairo_curve_to(cr, 0.9, top + 0.05, 1.3, top + 0.3, 1.45, top + 0.55);
    cairo_curve_to(cr, 1.75, top + 0.7, ex - 0.05, kCapCY - 1.0, ex, kCapCY - 0.5);
  } else {
    cairo_curve_to(cr, -ex + 0.1, top + 0.25, -1.0, top, 0, top);
    cairo_curve_to(cr, 1.0, top, ex - 0.1, top + 0.25, ex, kCapCY - 0.5);
  }
  cairo_curve_to(cr, ex + 0.1, kCapCY - 0.3, ex + 0.08, f.sideY - 0.6, ex - 0.2, f.sideY);
  // Inner edge of the right temple lock back up to the fringe.
  const double fx = 1.62, x0 = fx - 0.05, x1 = -fx + 0.05, ny0 = f.notchY + 0.1;
  cairo_curve_to(cr, ex - 0.42, f.sideY - 0.3, fx, f.tipY + 0.1, x0, ny0);
  switch (f.bangs) {
    case Bangs::Open: {
      const double hl = f.tipY;  // the hairline's highest point
      if (f.part == 2) {  // a middle parting with a small peak
        cairo_curve_to(cr, 1.3, hl + 0.25, 0.6, hl - 0.05, 0.08, hl + 0.1);
        cairo_line_to(cr, 0, hl + 0.28);
        cairo_line_to(cr, -0.08, hl + 0.1);
        cairo_curve_to(cr, -0.6, hl - 0.05, -1.3, hl + 0.25, x1, ny0);
      } else if (f.part != 0) {  // a side parting: the long side sweeps down a little
        double p = f.part;
        cairo_curve_to(cr, 1.2, hl + 0.25, 0.6, hl + 0.02, p + 0.1, hl - 0.05);
        cairo_line_to(cr, p, hl - 0.3);
        cairo_curve_to(cr, p - 0.3, hl - 0.02, -1.3, hl + 0.15, x1, ny0);
      } else {
        cairo_curve_to(cr, 1.2, hl + 0.2, 0.6, hl, 0, hl);
        cairo_curve_to(cr, -0.6, hl, -1.2, hl + 0.2, x1, ny0);
      }
      break;
    }
    case Bangs::Blunt: {
      double split = f.part != 0 ? 0.01 : 0;
      cairo_line_to(cr, fx - 0.1, f.tipY);
      for (int i = 0; i < 10; ++i) {
        double xa = (fx - 0.1) - (2 * fx - 0.2) * (i + 0.5) / 10, xb = (fx - 0.1) - (2 * fx - 0.2) * (i + 1) / 10;
        if (split != 0 && i == 5) {  // the fringe parts in the middle
          cairo_line_to(cr, 0.12, f.tipY);
          cairo_curve_to(cr, 0.05, f.tipY - 0.3, 0.02, f.tipY - 0.6, 0, f.tipY - 0.75);
          cairo_curve_to(cr, -0.02, f.tipY - 0.6, -0.05, f.tipY - 0.3, -0.12, f.tipY);
        }
        cairo_line_to(cr, xa, f.tipY + 0.05);
        cairo_line_to(cr, xb, f.tipY);
      }
      break;
    }
    case Bangs::Curtain: {
      double t = f.tipY;
      cairo_curve_to(cr, x0 - 0.05, t + 0.1, 1.2, t + 0.15, 1.0, t);
      cairo_curve_to(cr, 0.6, t - 0.6, 0.25, -9.0 + kHeadDrop * 0.5, 0.04, -9.15 + kHeadDrop * 0.5);
      cairo_curve_to(cr, -0.25, -9.0 + kHeadDrop * 0.5, -0.6, t - 0.6, -1.0, t);
      cairo_curve_to(cr, -1.2, t + 0.15, x1 + 0.05, t + 0.1, x1, ny0);
      break;
    }
    case Bangs::Swept: {
      double t = f.tipY;
      // One long lock from the left crown down over the right eye.
      cairo_curve_to(cr, x0 - 0.05, t + 0.2, 1.35, t + 0.2, 1.05, t);
      cairo_curve_to(cr, 0.7, t - 0.3, 0.1, t - 0.6, -0.35, -8.55);
      cairo_curve_to(cr, -0.7, -8.85, -1.1, -8.7, -1.25, -8.5);
      cairo_curve_to(cr, -1.35, -8.3, x1 + 0.05, ny0 - 0.1, x1, ny0);
      break;
    }
    default: {
      int n = f.strands;
      double prevX = x0, prevY = ny0;
      for (int i = 0; i < n; ++i) {
        double u0 = double(i) / n, u1 = double(i + 1) / n;
        double xa = x0 + (x1 - x0) * u0, xb = x0 + (x1 - x0) * u1;
        double tipX = (xa + xb) / 2 + f.sweep * 0.5;
        // Tips nearer the middle hang lower, for a soft rounded fringe.
        double mid = 1 - std::pow((tipX / fx), 2);
        double ty = f.tipY - 0.25 * (1 - mid) + 0.06 * ((i * 5) % 3);
        double ny = f.notchY + 0.2 * (1 - mid);
        double endY = i == n - 1 ? ny0 : ny;
        bool parted = f.part != 0 && std::fabs(xb - f.part) < (x0 - x1) / n * 0.55;
        switch (f.bangs) {
          case Bangs::Zigzag: {
            double tz = ty + ((i % 2) ? 0.25 : -0.05);
            cairo_line_to(cr, tipX, tz);
            cairo_line_to(cr, xb, i == n - 1 ? ny0 : ny - 0.2);
            break;
          }
          case Bangs::Curly:
            cairo_curve_to(cr, prevX + 0.02, ty + 0.25, xb - 0.02, ty + 0.25, xb, endY);
            break;
          case Bangs::Wispy: {
            // Thin strands: the gaps between them reach far up the forehead.
            double gap = i == n - 1 ? ny0 : ny - 0.35;
            cairo_curve_to(cr, prevX - 0.02, (prevY + ty) / 2, tipX + 0.04, ty - 0.3, tipX, ty);
            cairo_curve_to(cr, tipX - 0.02, ty - 0.3, xb + 0.04, (gap + ty) / 2, xb, gap);
            break;
          }
          default:
            if (f.round) {
              cairo_curve_to(cr, prevX, ty - 0.1, tipX + 0.2, ty + 0.05, tipX, ty);
              cairo_curve_to(cr, tipX - 0.2, ty + 0.05, xb, ty - 0.1, xb, endY);
            } else {
              cairo_curve_to(cr, prevX - 0.05, (prevY + ty) / 2, tipX + 0.12 + f.sweep * 0.2, ty - 0.2, tipX, ty);
              cairo_curve_to(cr, tipX - 0.05 + f.sweep * 0.2, ty - 0.25, xb + 0.08, (ny + ty) / 2, xb,
                             i == n - 1 ? ny0 : (parted ? -9.2 : ny));
            }
            break;
        }
        prevX = xb, prevY = ny;
      }
      break;
    }
  }
  // Inner edge of the left temple lock.
  cairo_curve_to(cr, -fx, f.tipY + 0.1, -ex + 0.42, f.sideY - 0.3, -ex + 0.2, f.sideY);
  cairo_close_path(cr);
  if (f.ahoge) {
    // A cowlick that curls over rather than standing up: low enough that every hat worn over
    // the crown hides it.
    const double t0 = kCapCY - kCapRY;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.2, t0 + 0.12);
    cairo_curve_to(cr, -0.25, t0 - 0.22, 0.45, t0 - 0.34, 0.55, t0 - 0.08);
    cairo_curve_to(cr, 0.35, t0 - 0.16, 0.05, t0 - 0.12, 0.15, t0 + 0.12);
    cairo_close_path(cr);
  }
  cairo_restore(cr);
}

void drawFront(cairo_t* cr, const FrontStyle& f) {
  auto path = [f](cairo_t* c) { frontPath(c, f); };
  piece(cr, path, kTint, kLw, 0.14, false);
  if (f.bangs == Bangs::Open) {
    // Strands combed back from the hairline over the crown.
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    for (double x : {-1.3, -0.7, -0.1, 0.5, 1.1})
      strokePath(cr, [&](cairo_t* c) {
        cairo_move_to(c, x, f.tipY + 0.05);
        cairo_curve_to(c, x * 1.05, f.tipY - 0.35, x * 1.2, f.tipY - 0.7, x * 1.35, kCapCY - kCapRY + 0.1);
      }, kTint.line, 0.028, 0.6);
    cairo_restore(cr);
    return;
  }
  double y1 = f.bangs == Bangs::Curtain || f.bangs == Bangs::Swept ? f.tipY - 0.5 : f.tipY - 0.2;
  strandLines(cr, path, {-1.2, -0.55, 0.2, 0.9, 1.4}, kCapCY - kCapRY + 0.3, y1);
  if (f.bangs == Bangs::Curly) {
    // A little spiral line in every curl.
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    const double x0 = 1.57, x1 = -1.57;
    for (int i = 0; i < f.strands; ++i) {
      double xc = x0 + (x1 - x0) * (i + 0.5) / f.strands, r = (x0 - x1) / f.strands * 0.28;
      double mid = 1 - std::pow(xc / 1.62, 2);
      double y = f.tipY - 0.25 * (1 - mid) + 0.06 * ((i * 5) % 3) - 0.02;
      strokePath(cr, [=](cairo_t* c) { cairo_arc(c, xc, y - r * 0.4, r, M_PI * 0.1, M_PI * 1.3); },
                 kTint.line, 0.028, 0.7);
    }
    cairo_restore(cr);
  }
}

void drawGlare(cairo_t* cr, const FrontStyle& f, int k) {
  // The shine ring across the crown, clipped to the hair.
  cairo_save(cr);
  cairo_new_path(cr);
  frontPath(cr, f);
  cairo_clip(cr);
  // High on the crown, where a hat over the hair covers it whole: a shine below a brim
  // would be light where the hat casts its shade.
  double y = kCapCY - kCapRY + 0.22 + 0.04 * (k % 3);
  cairo_new_path(cr);
  ellipsePath(cr, 0, -9.55, 1.55, 0.5);
  cairo_clip(cr);
  int style = k % 5;
  int teeth = 7 + k % 4;
  double band = style == 2 ? 0.7 : 1.0;  // a narrower ring
  if (style == 3) {  // the ring broken at the parting of the light
    cairo_new_path(cr);
    cairo_rectangle(cr, -3, y - 1, 2.8, 3);
    cairo_rectangle(cr, 0.2, y - 1, 2.8, 3);
    cairo_clip(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, -1.75, y + 0.4 * band);
  cairo_curve_to(cr, -1.2, y - 0.15 * band, 1.2, y - 0.15 * band, 1.75, y + 0.4 * band);
  for (int i = 0; i <= teeth; ++i) {
    double x = 1.75 - 3.5 * i / teeth;
    double yy = y + (0.4 - 0.55 * (1 - std::pow(x / 1.75, 2)) * 0.55) * band;
    double depth = ((i % 2 == 0) ? 0.2 : 0.04) * band;
    if (style == 1) depth = 0.15;
    cairo_line_to(cr, x, yy + depth);
  }
  cairo_close_path(cr);
  // Light on the hair, not a band of colour: strongest along the crown and fading
  // downwards, and translucent throughout, so that the hair colour shows through
  // and a glare colour far from the hair's still reads as a sheen.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y - 0.2, 0, y + 0.6);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.62);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.12);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  if (style == 4)
    fillPath(cr, [&](cairo_t* c) { starPath(c, 1.05, y - 0.1, 0.22, 0.06, 4); }, hex(0xffffff), 0.9);
  cairo_restore(cr);
}

// A small accessory in the hair-accessory tint.
// The two loops of a ribbon bow around its knot at the origin, one unit wide.
void bowPath(cairo_t* c) {
  cairo_move_to(c, 0, 0);
  cairo_curve_to(c, -0.3, -0.45, -0.75, -0.3, -0.6, 0.05);
  cairo_curve_to(c, -0.5, 0.35, -0.2, 0.25, 0, 0);
  cairo_curve_to(c, 0.2, 0.25, 0.5, 0.35, 0.6, 0.05);
  cairo_curve_to(c, 0.75, -0.3, 0.3, -0.45, 0, 0);
  cairo_close_path(c);
}

void accessory(cairo_t* cr, int kind, double x, double y, double s, double rot = 0) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, rot);
  cairo_scale(cr, s, s);
  const double lw = kLw / s;
  switch (kind % 8) {
    case 0:  // ribbon bow
      piece(cr, bowPath, kTint, lw, 0.08, false);
      piece(cr, [](cairo_t* c) {
        cairo_move_to(c, -0.08, 0.05);
        cairo_line_to(c, -0.3, 0.55);
        cairo_line_to(c, -0.12, 0.5);
        cairo_line_to(c, 0.0, 0.1);
        cairo_line_to(c, 0.12, 0.5);
        cairo_line_to(c, 0.3, 0.55);
        cairo_line_to(c, 0.08, 0.05);
        cairo_close_path(c);
      }, kTint, lw, 0.05, false);
      piece(cr, [](cairo_t* c) { ellipsePath(c, 0, 0, 0.13, 0.14); }, kTintDark, lw, 0.03, false);
      break;
    case 1:  // flower
      piece(cr, [](cairo_t* c) { flowerPath(c, 0, 0, 0.38, 5); }, kTint, lw, 0.06, false);
      piece(cr, [](cairo_t* c) { ellipsePath(c, 0, 0, 0.12, 0.12); }, kTintDark, lw, 0.03, false);
      break;
    case 2:  // two crossed pins
      for (double a : {-0.5, 0.5}) {
        cairo_save(cr);
        cairo_rotate(cr, a);
        piece(cr, [](cairo_t* c) { roundRect(c, -0.5, -0.07, 1.0, 0.14, 0.07); }, kTintDark, lw, 0.03, false);
        cairo_restore(cr);
      }
      break;
    case 3:  // star clip
      piece(cr, [](cairo_t* c) { starPath(c, 0, 0, 0.4, 0.18, 5); }, kTint, lw, 0.05, false);
      break;
    case 4:  // heart clip
      piece(cr, [](cairo_t* c) { heartPath(c, 0, 0, 0.33); }, kTint, lw, 0.05, false);
      break;
    case 5:  // bobbles
      piece(cr, [](cairo_t* c) { ellipsePath(c, -0.18, 0, 0.2, 0.2); }, kTint, lw, 0.05, false);
      piece(cr, [](cairo_t* c) { ellipsePath(c, 0.2, 0.05, 0.2, 0.2); }, kTint, lw, 0.05, false);
      break;
    case 6:  // bar clip
      piece(cr, [](cairo_t* c) { roundRect(c, -0.5, -0.11, 1.0, 0.22, 0.11); }, kTint, lw, 0.05, false);
      for (int i = 0; i < 3; ++i)
        fillPath(cr, [i](cairo_t* c) { ellipsePath(c, -0.3 + i * 0.3, 0, 0.06, 0.06); }, kTint.line);
      break;
    default:  // scrunchie
      piece(cr, [](cairo_t* c) {
        for (int i = 0; i < 7; ++i) {
          double a = i * 2 * M_PI / 7;
          ellipsePath(c, 0.28 * std::cos(a), 0.22 * std::sin(a), 0.17, 0.15);
        }
      }, kTint, lw, 0.04, false);
      break;
  }
  cairo_restore(cr);
}

void addFrontHair(Registry& r) {
  auto& hair = r.catalogue("Hair_F");
  auto& acc = r.catalogue("Hair_F_Acc");
  auto& glare = r.catalogue("Hairglare");
  for (int k = 0; k < 30; ++k) {
    FrontStyle f = frontStyle(k);
    std::string n = itemName("Hair_F", k);
    hair.push_back(n);
    r.figure(n, [f](cairo_t* cr) { drawFront(cr, f); });
    std::string g = itemName("Hairglare", k);
    glare.push_back(g);
    r.figure(g, [f, k](cairo_t* cr) { drawGlare(cr, f, k); });
    if (k % 3 == 1 || k % 7 == 2) {
      std::string a = itemName("Hair_F_Acc", k);
      acc.push_back(a);
      int kind = (k * 5) % 8;
      double side = (k % 2) ? 1 : -1;
      r.figure(a, [kind, side, k](cairo_t* cr) {
        if (k % 9 == 4) {  // a headband over the crown
          piece(cr, [](cairo_t* c) {
            cairo_arc(c, 0, kCapCY, kCapRX + 0.02, M_PI * 1.1, M_PI * 1.9);
            cairo_arc_negative(c, 0, kCapCY, kCapRX - 0.2, M_PI * 1.9, M_PI * 1.1);
            cairo_close_path(c);
          }, kTint, kLw, 0.05, false);
          accessory(cr, kind, 1.3 * side, kCapCY - 1.75, 0.85, 0.4 * side);
        } else {
          accessory(cr, kind, 1.35 * side, kCapCY - 1.45, 0.9, 0.5 * side);
          if (k % 4 == 3) accessory(cr, kind, 1.78 * side, kCapCY - 0.85, 0.6, 0.9 * side);
        }
      });
    } else {
      acc.push_back("");
    }
  }
}

// ----------------------------------------------------------------- side hair
struct SideStyle {
  double length = -6.6;  // where the lock ends
  double width = 0.42;
  // 0 taper, 1 curl in, 2 flip out, 3 wavy, 4 drill, 5 braid, 6 double strand,
  // 7 blunt cut, 8 curve to the chin, 9 thin wisp, 10 two tiers, 11 wrapped, 12 ringlet end
  int shape = 0;
  bool oneSide = false;
};

SideStyle sideStyle(int k) {
  // clang-format off
  static const SideStyle styles[30] = {
      {-6.6, 0.42, 0},  {-6.9, 0.4, 1},   {-5.9, 0.36, 6},  {-5.2, 0.4, 2},   {-4.4, 0.45, 4},
      {-6.2, 0.5, 7},   {-3.8, 0.42, 5},  {-5.6, 0.34, 9},  {-7.1, 0.42, 4},  {-6.8, 0.5, 8},
      {-6.0, 0.42, 3},  {-5.3, 0.5, 10},  {-4.6, 0.3, 9},   {-6.3, 0.42, 5, true}, {-4.9, 0.45, 0},
      {-6.0, 0.44, 11}, {-6.4, 0.4, 12},  {-7.0, 0.42, 3},  {-5.6, 0.5, 1},   {-5.0, 0.42, 3},
      {-5.2, 0.38, 6},  {-6.4, 0.36, 2},  {-4.0, 0.44, 5},  {-5.5, 0.6, 7},   {-6.9, 0.38, 5},
      {-5.9, 0.5, 8},   {-5.0, 0.42, 11}, {-5.2, 0.42, 0, true}, {-4.7, 0.42, 12}, {-6.1, 0.45, 10},
  };
  // clang-format on
  SideStyle s = styles[k];
  s.length += kHeadDrop;
  return s;
}

void sideLock(cairo_t* cr, const SideStyle& s) {
  const double x0 = 1.78, y0 = -8.7 + kHeadDrop;
  double L = s.length - y0, w = s.width;
  auto taper = [&](cairo_t* c, double endDx, double curlIn) {
    double xe = x0 + endDx, ye = s.length;
    cairo_move_to(c, x0 - w * 0.8, y0 - 0.1);
    cairo_curve_to(c, x0 + w * 0.6, y0 - 0.3, x0 + w * 0.9, y0 + L * 0.4, xe + w * 0.35, ye - L * 0.2);
    cairo_curve_to(c, xe + w * 0.25, ye - 0.05, xe - curlIn * 0.3, ye + 0.1, xe - 0.04 - curlIn, ye - curlIn * 0.3);
    cairo_curve_to(c, xe - w * 0.3, ye - L * 0.3, x0 - w * 0.6, y0 + L * 0.3, x0 - w * 0.8, y0 + 0.4);
    cairo_close_path(c);
  };
  auto paint = [&](const PathFn& p) {
    piece(cr, p, kTint, kLw, 0.1, false);
  };
  switch (s.shape) {
    case 0: paint([&](cairo_t* c) { taper(c, -0.1, 0); }); break;
    case 1: paint([&](cairo_t* c) { taper(c, -0.2, 0.22); }); break;
    case 2: paint([&](cairo_t* c) { taper(c, 0.35, -0.25); }); break;
    case 3:
      paint([&](cairo_t* c) {
        int n = std::max(2, int(-L / -0.6));
        cairo_move_to(c, x0 - w * 0.8, y0 - 0.1);
        cairo_curve_to(c, x0 + w * 0.5, y0 - 0.3, x0 + w * 0.6, y0 + 0.2, x0 + w * 0.5, y0 + 0.3);
        for (int i = 0; i < n; ++i) {
          double ya = y0 + 0.3 + (L - 0.3) * (i + 0.5) / n, yb = y0 + 0.3 + (L - 0.3) * (i + 1) / n;
          cairo_curve_to(c, x0 + w * 0.9, ya - 0.1, x0 + w * 0.9, ya + 0.1, x0 + w * 0.5, yb);
        }
        cairo_curve_to(c, x0 + w * 0.2, s.length + 0.15, x0 - w * 0.3, s.length + 0.1, x0 - w * 0.3, s.length - 0.1);
        for (int i = n - 1; i >= 0; --i) {
          double ya = y0 + 0.3 + (L - 0.3) * (i + 0.5) / n, yb = y0 + 0.3 + (L - 0.3) * i / n;
          cairo_curve_to(c, x0 - w * 0.05, ya + 0.1, x0 - w * 0.05, ya - 0.1, x0 - w * 0.4, yb);
        }
        cairo_line_to(c, x0 - w * 0.8, y0 + 0.3);
        cairo_close_path(c);
      });
      break;
    case 4: {  // drill curls: a stack of rounded cones
      paint([&](cairo_t* c) { taper(c, 0.0, 0); });
      int n = 3;
      for (int i = 0; i < n; ++i) {
        double yy = y0 + L * (0.45 + 0.18 * i), ww = w * (1.1 - 0.2 * i);
        piece(cr, [=](cairo_t* c) { ellipsePath(c, x0 + 0.05, yy, ww, 0.24); }, kTint, kLw, 0.08, false);
      }
      break;
    }
    case 5: {  // braid
      paint([&](cairo_t* c) { taper(c, -0.05, 0); });
      int n = std::max(3, int(-(L) / 0.32) * -1);
      n = std::max(3, int(std::fabs(L) / 0.32));
      for (int i = 1; i < n; ++i) {
        double yy = y0 + L * i / n, ww = w * (0.95 - 0.3 * i / n);
        piece(cr, [=](cairo_t* c) { ellipsePath(c, x0 + 0.02 - 0.02 * i, yy, ww, 0.2); }, kTint, kLw * 0.8, 0.06, false);
      }
      break;
    }
    case 7:  // cut straight across
      paint([&](cairo_t* c) {
        double ye = s.length;
        cairo_move_to(c, x0 - w * 0.8, y0 - 0.1);
        cairo_curve_to(c, x0 + w * 0.6, y0 - 0.3, x0 + w * 0.75, y0 + L * 0.4, x0 + w * 0.55, ye);
        cairo_line_to(c, x0 - w * 0.5, ye + 0.02);
        cairo_curve_to(c, x0 - w * 0.55, y0 + L * 0.5, x0 - w * 0.6, y0 + L * 0.3, x0 - w * 0.8, y0 + 0.4);
        cairo_close_path(c);
      });
      break;
    case 8: paint([&](cairo_t* c) { taper(c, -0.5, 0.3); }); break;  // curving in to the chin
    case 9:  // one thin wisp
      paint([&](cairo_t* c) {
        double ye = s.length;
        cairo_move_to(c, x0 - w * 0.7, y0 - 0.1);
        cairo_curve_to(c, x0 + w * 0.6, y0 - 0.25, x0 + w * 0.7, y0 + L * 0.45, x0 + 0.15, ye);
        cairo_curve_to(c, x0 - w * 0.25, y0 + L * 0.55, x0 - w * 0.55, y0 + L * 0.3, x0 - w * 0.7, y0 + 0.4);
        cairo_close_path(c);
      });
      break;
    case 10: {  // a short outer lock over a longer inner one
      cairo_save(cr);
      cairo_translate(cr, -0.22, 0);
      SideStyle inner = s;
      inner.length = s.length + 0.9;
      double Li = inner.length - y0;
      paint([&](cairo_t* c) {
        cairo_move_to(c, x0 - w * 0.6, y0);
        cairo_curve_to(c, x0 + w * 0.3, y0 - 0.1, x0 + w * 0.5, y0 + Li * 0.5, x0 + 0.05, inner.length);
        cairo_curve_to(c, x0 - w * 0.3, y0 + Li * 0.5, x0 - w * 0.5, y0 + Li * 0.3, x0 - w * 0.6, y0 + 0.4);
        cairo_close_path(c);
      });
      cairo_restore(cr);
      SideStyle outer = s;
      outer.length = y0 + L * 0.55;
      double Lo = outer.length - y0;
      paint([&](cairo_t* c) {
        cairo_move_to(c, x0 - w * 0.8, y0 - 0.1);
        cairo_curve_to(c, x0 + w * 0.7, y0 - 0.3, x0 + w * 1.0, y0 + Lo * 0.5, x0 + w * 0.5, outer.length);
        cairo_curve_to(c, x0 + w * 0.1, outer.length + 0.1, x0 - w * 0.2, outer.length, x0 - w * 0.3, outer.length - 0.15);
        cairo_curve_to(c, x0 - w * 0.4, y0 + Lo * 0.4, x0 - w * 0.6, y0 + Lo * 0.2, x0 - w * 0.8, y0 + 0.4);
        cairo_close_path(c);
      });
      break;
    }
    case 11: {  // wrapped at two places along the lock
      paint([&](cairo_t* c) { taper(c, -0.05, 0); });
      for (double f : {0.55, 0.75}) {
        double yy = y0 + L * f, ww = w * (0.95 - 0.4 * f);
        piece(cr, [=](cairo_t* c) { roundRect(c, x0 + 0.05 - ww, yy - 0.08, 2 * ww, 0.16, 0.07); }, kTintDark, kLw * 0.8, 0.03, false);
      }
      break;
    }
    case 12: {  // ends in one round curl
      paint([&](cairo_t* c) { taper(c, 0.0, 0); });
      double cy = s.length - 0.1, r = w * 0.85;
      piece(cr, [=](cairo_t* c) { ellipsePath(c, x0 + 0.05, cy, r, r * 0.9); }, kTint, kLw, 0.08, false);
      strokePath(cr, [=](cairo_t* c) { cairo_arc(c, x0 + 0.05, cy, r * 0.5, M_PI * 0.2, M_PI * 1.6); }, kTint.line, 0.028, 0.8);
      break;
    }
    default:  // two thin strands
      paint([&](cairo_t* c) { taper(c, -0.15, 0.1); });
      cairo_save(cr);
      cairo_translate(cr, 0.28, -0.2);
      cairo_scale(cr, 0.7, 0.8);
      cairo_translate(cr, 0.7, -1.7);
      paint([&](cairo_t* c) { taper(c, 0.1, 0); });
      cairo_restore(cr);
      break;
  }
}

void addSideHair(Registry& r) {
  auto& hair = r.catalogue("Hair_S");
  auto& acc = r.catalogue("Hair_S_Acc");
  for (int k = 0; k < 30; ++k) {
    SideStyle s = sideStyle(k);
    std::string n = itemName("Hair_S", k);
    hair.push_back(n);
    r.figure(n, [s](cairo_t* cr) {
      sideLock(cr, s);
      if (!s.oneSide) {
        cairo_save(cr);
        cairo_scale(cr, -1, 1);
        sideLock(cr, s);
        cairo_restore(cr);
      }
    });
    if (k % 3 == 2 || s.shape == 5) {
      std::string a = itemName("Hair_S_Acc", k);
      acc.push_back(a);
      int kind = s.shape == 5 ? 7 : (k * 3) % 8;
      r.figure(a, [s, kind](cairo_t* cr) {
        // Braids and drills are tied at their ends; other locks take a clip low
        // on the lock, below the fringe's temple locks, where it shows.
        const double y0 = -8.7 + kHeadDrop;
        double y = s.length - 0.25, x = 1.78;
        if (s.shape != 5 && s.shape != 4) y = y0 + (s.length - y0) * 0.72, x = 1.8;
        accessory(cr, kind, x, y, 0.6, 0.3);
        if (!s.oneSide) accessory(cr, kind, -x, y, 0.6, -0.3);
      });
    } else {
      acc.push_back("");
    }
  }
}

// ------------------------------------------------------- tails, buns, braids
// Shared by the back and the extra hair.

// A tail hanging from (x0, y0) down to y1, swinging outward by `out`; curl 1
// turns the end in, 2 flicks it out, 3 makes the whole tail a column of curls.
void tailPath(cairo_t* cr, double x0, double y0, double y1, double out, double w, int curl) {
  double s = x0 >= 0 ? 1 : -1;
  double L = y1 - y0;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0 - s * w * 0.3, y0 - w * 0.4);
  cairo_curve_to(cr, x0 + s * (out + w * 1.4), y0 - w * 0.4, x0 + s * (out + w * 1.2), y0 + L * 0.5,
                 x0 + s * (out * 0.8 + w * 0.4), y1 - 0.2);
  if (curl == 1)
    cairo_curve_to(cr, x0 + s * (out * 0.8 + w * 0.3), y1 + 0.3, x0 + s * (out * 0.8 - w * 0.8), y1 + 0.2,
                   x0 + s * (out * 0.8 - w * 0.5), y1 - 0.25);
  else if (curl == 2)
    cairo_curve_to(cr, x0 + s * (out * 0.8 + w * 0.6), y1 + 0.15, x0 + s * (out * 0.8 + w * 0.1), y1 + 0.2,
                   x0 + s * (out * 0.8), y1);
  else
    cairo_curve_to(cr, x0 + s * (out * 0.8 + w * 0.1), y1, x0 + s * (out * 0.8), y1 + 0.1,
                   x0 + s * (out * 0.8 - w * 0.2), y1 - 0.1);
  cairo_curve_to(cr, x0 + s * (out * 0.6 - w * 0.6), y0 + L * 0.55, x0 + s * (out * 0.2), y0 + L * 0.1,
                 x0 - s * w * 0.3, y0 + w * 0.5);
  cairo_close_path(cr);
}

void drawTail(cairo_t* cr, const Ink& ink, double x0, double y0, double y1, double out, double w,
              int curl) {
  double s = x0 >= 0 ? 1 : -1;
  if (curl == 3) {
    // Ringlets: a short gathered top, then a column of rounded curls.
    double yTop = y0 + std::min(0.9, (y1 - y0) * 0.3);
    drawTail(cr, ink, x0, y0, yTop + 0.2, out * 0.5, w, 0);
    double cx = x0 + s * out * 0.45;
    int n = std::max(2, int((y1 - yTop) / 0.48));
    for (int i = 0; i < n; ++i) {
      double yy = yTop + (y1 - yTop) * (i + 0.5) / n, ww = w * (1.15 - 0.35 * i / n);
      double hh = (y1 - yTop) / n * 0.62;
      piece(cr, [=](cairo_t* c) {
        cairo_move_to(c, cx - ww, yy - hh);
        cairo_curve_to(c, cx - ww * 1.1, yy + hh * 1.2, cx + ww * 1.1, yy + hh * 1.2, cx + ww, yy - hh);
        cairo_curve_to(c, cx + ww * 0.5, yy - hh * 0.4, cx - ww * 0.5, yy - hh * 0.4, cx - ww, yy - hh);
        cairo_close_path(c);
      }, ink, kLw, 0.08, false);
    }
    return;
  }
  auto p = [=](cairo_t* c) { tailPath(c, x0, y0, y1, out, w, curl); };
  piece(cr, p, ink, kLw, 0.12, false);
  strandLines(cr, p, {x0 + s * out * 0.6}, y0 + 0.3, y1 - 0.3, 0.1);
}

void drawBun(cairo_t* cr, const Ink& ink, double x, double y, double rx, double ry) {
  piece(cr, [=](cairo_t* c) { ellipsePath(c, x, y, rx, ry); }, ink, kLw, 0.1, false);
  strokePath(cr, [=](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, x, y);
    cairo_scale(c, rx, ry);
    cairo_arc(c, 0, 0, 0.6, M_PI * 0.9, M_PI * 1.7);
    cairo_restore(c);
  }, kTint.line, 0.028, 0.6);
  strokePath(cr, [=](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, x, y);
    cairo_scale(c, rx, ry);
    cairo_arc(c, 0, 0, 0.7, M_PI * 0.05, M_PI * 0.55);
    cairo_restore(c);
  }, kTint.line, 0.028, 0.5);
}

// A three-strand braid from (x0, y0) to y1, bending sideways by `sway`, with a
// small brush of loose hair under its tie.
void drawBraid(cairo_t* cr, const Ink& ink, double x0, double y0, double y1, double sway, double w) {
  int n = std::max(3, int((y1 - y0) / 0.36));
  for (int i = 0; i < n; ++i) {
    double t = (i + 0.5) / n;
    double x = x0 + sway * std::sin(t * M_PI * 0.7), y = y0 + (y1 - y0) * t;
    double ww = w * (1.0 - 0.35 * t);
    double tilt = (i % 2 ? 0.25 : -0.25);
    piece(cr, [=](cairo_t* c) {
      cairo_save(c);
      cairo_translate(c, x, y);
      cairo_rotate(c, tilt);
      ellipsePath(c, 0, 0, ww, (y1 - y0) / n * 0.66);
      cairo_restore(c);
    }, ink, kLw * 0.9, 0.07, false);
  }
  piece(cr, [=](cairo_t* c) {
    double x = x0 + sway * std::sin(M_PI * 0.7);
    cairo_move_to(c, x - w * 0.3, y1);
    cairo_curve_to(c, x - w * 0.7, y1 + 0.45, x + w * 0.7, y1 + 0.45, x + w * 0.3, y1);
    cairo_close_path(c);
  }, ink, kLw * 0.9, 0.04, false);
}
double braidEndX(double x0, double sway) { return x0 + sway * std::sin(M_PI * 0.7); }

// ----------------------------------------------------------------- back hair
// Back hair is one silhouette behind the figure (the hem and the sides make the
// style) plus, for tied styles, tails, buns or braids; five styles are instead
// locks that fall in front of the shoulders (drawn over the body).
enum class Hem { Round, Blunt, Soft, Layered, Wolf, Wavy, Curly, VCut, CurlIn, FlipOut, Barrel };
enum class BackTie { None, HighPony, SidePonyHigh, SidePonyLow, LowTwin, TopBun, TwinBuns, Braid,
                     TwinBraids, HalfUpKnot, NapeBun };
enum class Locks { None, Straight, Braids, Ringlets, Wavy, Bunches };

struct BackStyle {
  double length = -4.5;  // y of the hem at the sides
  double width = 2.25;   // half width at the hem
  double bulge = 0.1;    // extra fullness around the shoulders
  Hem hem = Hem::Soft;
  BackTie tie = BackTie::None;
  Locks locks = Locks::None;
  double asym = 0;       // the left side this much shorter (side-swept styles)
};

constexpr double kCapLen = -6.45;  // hair gathered up: only the nape shows under the head

BackStyle backStyle(int k) {
  using H = Hem;
  using T = BackTie;
  // clang-format off
  static const BackStyle styles[36] = {
      {-4.5, 2.25, 0.10, H::Soft},                       // 0 medium, soft rounded ends
      {-5.95, 2.2, 0.18, H::CurlIn},                     // 1 short bob, ends curled under
      {-2.4, 2.2, 0.0, H::Blunt},                        // 2 long hime, cut straight
      {-2.9, 2.35, 0.15, H::Wavy},                       // 3 long waves
      {-1.0, 2.1, 0.05, H::Round},                       // 4 very long and straight
      {-4.0, 2.35, 0.2, H::Layered},                     // 5 layered medium
      {-4.9, 1.55, 0.5, H::Wolf},                        // 6 wolf cut
      {-4.1, 2.7, 0.4, H::Curly},                        // 7 curly medium
      {kCapLen, 2.05, 0.0, H::Round, T::HighPony},       // 8 high ponytail
      {kCapLen, 2.05, 0.0, H::Round, T::SidePonyLow},    // 9 low side ponytail
      {kCapLen, 2.05, 0.0, H::Round, T::LowTwin},        // 10 low twin tails
      {kCapLen, 2.05, 0.0, H::Round, T::TopBun},         // 11 top bun
      {kCapLen, 2.05, 0.0, H::Round, T::TwinBuns},       // 12 twin buns
      {kCapLen, 2.05, 0.0, H::Round, T::Braid},          // 13 one long braid
      {kCapLen, 2.05, 0.0, H::Round, T::TwinBraids},     // 14 twin braids
      {-2.7, 2.45, 0.2, H::Barrel},                      // 15 long princess curls
      {-5.6, 2.3, 0.25, H::Layered},                     // 16 short shag
      {-4.9, 2.5, 0.0, H::Blunt},                        // 17 blunt lob
      {-3.7, 2.3, 0.1, H::FlipOut},                      // 18 long, ends flipped out
      {-1.6, 2.9, 0.2, H::Wavy},                         // 19 mermaid waves
      {-3.2, 2.2, 0.05, H::Round, T::HalfUpKnot},        // 20 half up, top knot
      {-2.2, 2.15, 0.1, H::VCut},                        // 21 long V cut
      {-3.6, 2.2, 0.0, H::Round, T::None, Locks::Straight},   // 22 locks over the shoulders
      {-5.0, 2.4, 0.2, H::Wavy},                         // 23 shoulder waves
      {-5.5, 2.95, 0.6, H::Curly},                       // 24 cloud of curls
      {-3.9, 2.2, 0.0, H::Round, T::None, Locks::Braids},     // 25 braids over the shoulders
      {kCapLen, 2.05, 0.0, H::Round, T::SidePonyHigh},   // 26 high side ponytail, curled
      {-1.8, 2.3, 0.1, H::Layered},                      // 27 long layers
      {-4.3, 2.2, 0.0, H::Round, T::None, Locks::Ringlets},   // 28 ringlets in front
      {-3.0, 2.2, 0.0, H::Round, T::None, Locks::Wavy},       // 29 wavy locks in front
      {-3.0, 2.3, 0.1, H::Soft, T::None, Locks::None, 2.3},   // 30 swept to one side
      {-3.9, 2.6, 0.35, H::Barrel},                      // 31 full curls, mid-back
      {-5.3, 2.2, 0.05, H::FlipOut},                     // 32 short flip
      {-0.35, 2.0, 0.0, H::Round},                       // 33 floor length
      {-4.1, 2.2, 0.0, H::Round, T::None, Locks::Bunches},    // 34 low bunches in front
      {kCapLen, 2.05, 0.0, H::Round, T::NapeBun},        // 35 low chignon
  };
  // clang-format on
  return styles[k];
}

double smooth01(double a, double b, double x) {
  double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// One side of the silhouette (s = +1 right, -1 left), from the temple down to
// the hem corner, as points; t runs 0 at the temple to 1 at the hem.
void sidePoints(std::vector<double>& xy, const BackStyle& b, double s, double L, bool down) {
  const double W = b.width, B = b.bulge;
  const double ax = kCapRX + 0.22, ay = kCapCY;
  const int n = 70;
  for (int j = 0; j <= n; ++j) {
    int i = down ? j : n - j;
    double t = double(i) / n, u = 1 - t;
    double c1x = ax + 0.1 + B, c1y = ay + 1.4, c2x = W + B * 0.6, c2y = L + (ay - L) * 0.35;
    double x = u * u * u * ax + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * W;
    double y = u * u * u * ay + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * L;
    switch (b.hem) {
      case Hem::Layered: {  // steps that flick out at each layer
        double f = std::fmod(t * 3.2, 1.0);
        if (t > 0.3) x += 0.2 * std::pow(f, 3);
        break;
      }
      case Hem::Wolf: {  // full at the crown, shaggy flicks narrowing down
        double f = std::fmod(t * 4.0, 1.0);
        if (t > 0.2) x += 0.24 * std::pow(f, 3) * (1.1 - t * 0.5);
        break;
      }
      case Hem::Wavy: x += 0.24 * std::sin(t * 3.3 * 2 * M_PI) * smooth01(0.1, 0.5, t); break;
      case Hem::Curly: x += 0.2 * std::fabs(std::sin(t * 7.5 * M_PI)) * (0.5 + t); break;
      case Hem::CurlIn: x -= 0.28 * smooth01(0.75, 1.0, t); break;
      case Hem::FlipOut: {
        double f = smooth01(0.78, 1.0, t);
        x += 0.5 * f * f, y -= 0.3 * f * f;
        break;
      }
      case Hem::Barrel: x += 0.32 * std::sin(smooth01(0.62, 1.0, t) * M_PI); break;
      default: break;
    }
    xy.push_back(s * x);
    xy.push_back(y);
  }
}

// The hem from the right corner to the left one.
void hemPoints(std::vector<double>& xy, const BackStyle& b, double Lr, double Ll) {
  const double W = b.width;
  const int n = 120;
  for (int i = 1; i < n; ++i) {
    double u = 1 - 2.0 * i / n;  // 1 right .. -1 left
    double L = Ll + (Lr - Ll) * (u + 1) / 2, x = W * u, y = L;
    double a = std::fabs(u);
    switch (b.hem) {
      case Hem::Round: y += 0.35 * (1 - u * u); break;
      case Hem::Blunt: y += 0.05 * (1 - std::pow(a, 8)) + 0.04; break;
      case Hem::Soft: {  // five soft rounded ends
        double c = 0.5 + 0.5 * std::cos((u + 1) / 2 * 5 * 2 * M_PI);
        y += 0.22 * (1 - u * u) + 0.2 * std::pow(1 - c, 2.2) - 0.04;
        break;
      }
      case Hem::Layered: {
        double c = std::fabs(std::sin((u + 1) / 2 * 4 * M_PI));
        y += 0.45 * (1 - u * u) + 0.16 * std::pow(c, 0.7);
        break;
      }
      case Hem::Wolf: {  // uneven pointed ends
        double f = std::fmod((u + 1) / 2 * 5, 1.0);
        double tri = 1 - std::fabs(2 * f - 1);
        int seg = int((u + 1) / 2 * 5);
        y += 0.25 * (1 - u * u) + (0.22 + 0.1 * (seg % 2)) * std::pow(tri, 2);
        break;
      }
      case Hem::Wavy: y += 0.2 * (1 - u * u) + 0.13 * std::sin((u + 1) * 3 * M_PI); break;
      case Hem::Curly: y += 0.18 * (1 - u * u) + 0.22 * std::fabs(std::sin((u + 1) / 2 * 6 * M_PI)); break;
      case Hem::VCut: y += 0.95 * (1 - a) + 0.08 * std::fabs(std::sin(u * 4 * M_PI)); break;
      case Hem::CurlIn: x *= 0.88, y += 0.12 * (1 - std::pow(a, 4)); break;
      case Hem::FlipOut: y += 0.1 * (1 - u * u); break;
      case Hem::Barrel: y += 0.12 + 0.28 * std::fabs(std::sin((u + 1) / 2 * 3 * M_PI)); break;
    }
    xy.push_back(x);
    xy.push_back(y);
  }
}

void backPath(cairo_t* cr, const BackStyle& b) {
  const double top = kCapCY - kCapRY - 0.08;
  double Lr = b.length, Ll = b.length - b.asym;
  std::vector<double> xy;
  sidePoints(xy, b, 1, Lr, true);
  hemPoints(xy, b, Lr, Ll);
  sidePoints(xy, b, -1, Ll, false);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, top);
  cairo_curve_to(cr, 1.4, top, kCapRX + 0.2, kCapCY - 1.4, xy[0], xy[1]);
  for (size_t i = 2; i < xy.size(); i += 2) cairo_line_to(cr, xy[i], xy[i + 1]);
  cairo_curve_to(cr, -kCapRX - 0.2, kCapCY - 1.4, -1.4, top, 0, top);
  cairo_close_path(cr);
}

// Where the ties of a tied style sit (for the hair-accessory layer), and the
// tails, buns and braids themselves.
struct TiePoint {
  double x, y, rot;
};
std::vector<TiePoint> backTies(const BackStyle& b) {
  const double d = kHeadDrop;
  switch (b.tie) {
    case BackTie::HighPony: return {{1.3, -9.85 + d, 0.5}};
    case BackTie::SidePonyHigh: return {{-1.9, -9.3 + d, -0.6}};
    case BackTie::SidePonyLow: return {{-1.85, -6.55, -0.3}};
    case BackTie::LowTwin: return {{1.95, -6.7, 0.3}, {-1.95, -6.7, -0.3}};
    case BackTie::TopBun: return {{0.0, -10.05 + d, 0}};
    case BackTie::TwinBuns: return {{1.55, -9.55 + d, 0.6}, {-1.55, -9.55 + d, -0.6}};
    case BackTie::Braid: return {{braidEndX(1.75, 0.55), -3.1, 0.2}};
    case BackTie::TwinBraids: return {{braidEndX(2.0, 0.35), -3.9, 0.2}, {-braidEndX(2.0, 0.35), -3.9, -0.2}};
    case BackTie::HalfUpKnot: return {{0.75, -10.05 + d, 0.3}};
    default: break;
  }
  switch (b.locks) {
    case Locks::Straight: return {{0.98, b.length - 0.45, 0.2}, {-0.98, b.length - 0.45, -0.2}};
    case Locks::Braids: return {{braidEndX(1.32, -0.12), b.length + 0.02, 0.1}, {-braidEndX(1.32, -0.12), b.length + 0.02, -0.1}};
    case Locks::Bunches: return {{1.32, -5.45, 0.2}, {-1.32, -5.45, -0.2}};
    default: return {};
  }
}

void drawBackTies(cairo_t* cr, const BackStyle& b, const Ink& ink) {
  const double d = kHeadDrop;
  switch (b.tie) {
    case BackTie::HighPony: drawTail(cr, ink, 1.3, -9.85 + d, -4.6, 1.3, 0.62, 2); break;
    case BackTie::SidePonyHigh: drawTail(cr, ink, -1.9, -9.3 + d, -4.9, 0.9, 0.55, 3); break;
    case BackTie::SidePonyLow: drawTail(cr, ink, -1.85, -6.55, -3.0, 0.75, 0.5, 1); break;
    case BackTie::LowTwin:
      for (double s : {1.0, -1.0}) drawTail(cr, ink, s * 1.95, -6.7, -3.9, 0.55, 0.45, 0);
      break;
    case BackTie::TopBun: drawBun(cr, ink, 0, -10.55 + d, 0.85, 0.72); break;
    case BackTie::TwinBuns:
      for (double s : {1.0, -1.0}) drawBun(cr, ink, s * 1.75, -9.95 + d, 0.62, 0.6);
      break;
    case BackTie::Braid: drawBraid(cr, ink, 1.75, -6.5, -3.1, 0.55, 0.36); break;
    case BackTie::TwinBraids:
      for (double s : {1.0, -1.0}) drawBraid(cr, ink, s * 2.0, -7.4, -3.9, s * 0.35, 0.3);
      break;
    case BackTie::HalfUpKnot: drawBun(cr, ink, 0.75, -10.4 + d, 0.5, 0.42); break;
    case BackTie::NapeBun: drawBun(cr, ink, 0, -6.2, 1.25, 0.62); break;
    default: break;
  }
}

// Locks that start beside the head and fall in front of the shoulders.
void frontLockPath(cairo_t* cr, double s, double L, bool wavy) {
  const double d = kHeadDrop;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, s * 1.55, -8.2 + d);
  cairo_curve_to(cr, s * 2.35, -8.0, s * 2.2, -6.5, s * 1.55, -5.6);
  if (wavy) {
    int n = 4;
    double y0 = -5.6;
    for (int i = 0; i < n; ++i) {
      double ya = y0 + (L - y0) * (i + 0.5) / n, yb = y0 + (L - y0) * (i + 1) / n;
      cairo_curve_to(cr, s * 1.85, ya - 0.2, s * 1.85, ya + 0.1, s * (i == n - 1 ? 1.3 : 1.45), yb);
    }
    cairo_curve_to(cr, s * 1.1, L + 0.3, s * 0.65, L + 0.15, s * 0.6, L - 0.2);
    for (int i = n - 1; i >= 0; --i) {
      double ya = y0 + (L - y0) * (i + 0.5) / n, yb = y0 + (L - y0) * i / n;
      cairo_curve_to(cr, s * 0.95, ya + 0.1, s * 0.95, ya - 0.2, s * 0.75, yb);
    }
  } else {
    cairo_curve_to(cr, s * 1.3, -5.0, s * 1.35, L + 0.8, s * 1.25, L);
    cairo_curve_to(cr, s * 1.0, L + 0.25, s * 0.75, L + 0.1, s * 0.6, L - 0.15);
    cairo_curve_to(cr, s * 0.6, L + 1.0, s * 0.9, -5.5, s * 0.95, -5.9);
  }
  cairo_curve_to(cr, s * 1.2, -6.3, s * 1.3, -7.5, s * 1.55, -8.2 + d);
  cairo_close_path(cr);
}

void drawFrontLocks(cairo_t* cr, const BackStyle& b) {
  const double L = b.length;
  for (double s : {1.0, -1.0}) {
    switch (b.locks) {
      case Locks::Straight:
      case Locks::Wavy: {
        auto p = [s, L, &b](cairo_t* c) { frontLockPath(c, s, L, b.locks == Locks::Wavy); };
        piece(cr, p, kTint, kLw, 0.12, false);
        strandLines(cr, p, {s * 1.05}, -7.0, L - 0.1, 0.05);
        break;
      }
      case Locks::Braids: {
        auto p = [s](cairo_t* c) { frontLockPath(c, s, -5.7, false); };
        piece(cr, p, kTint, kLw, 0.12, false);
        drawBraid(cr, kTint, s * 1.32, -6.2, L, -s * 0.12, 0.3);
        break;
      }
      case Locks::Ringlets: {
        auto p = [s](cairo_t* c) { frontLockPath(c, s, -5.5, false); };
        piece(cr, p, kTint, kLw, 0.12, false);
        drawTail(cr, kTint, s * 1.2, -5.9, L, 0.05, 0.34, 3);
        break;
      }
      case Locks::Bunches: {
        auto p = [s](cairo_t* c) { frontLockPath(c, s, -5.4, false); };
        piece(cr, p, kTint, kLw, 0.12, false);
        // A full bunch under the tie, rounded and fanning out.
        piece(cr, [s, L](cairo_t* c) {
          cairo_move_to(c, s * 1.2, -5.5);
          cairo_curve_to(c, s * 1.95, -5.3, s * 1.9, L + 0.5, s * 1.5, L);
          cairo_curve_to(c, s * 1.3, L + 0.3, s * 0.95, L + 0.2, s * 0.85, L - 0.1);
          cairo_curve_to(c, s * 0.7, L + 0.6, s * 0.8, -5.3, s * 1.2, -5.5);
          cairo_close_path(c);
        }, kTint, kLw, 0.12, false);
        strandLines(cr, [s, L](cairo_t* c) { ellipsePath(c, s * 1.3, (L - 5.4) / 2, 0.7, 2); },
                    {s * 1.3}, -5.3, L - 0.1, 0.1);
        break;
      }
      default: break;
    }
  }
}

void drawBack(cairo_t* cr, const BackStyle& b) {
  if (b.locks == Locks::None) {
    auto p = [b](cairo_t* c) { backPath(c, b); };
    // Behind the figure the back hair reads as the darker underside.
    const Ink under{hex(0xe9e9ec), hex(0xd2d2d6), hex(0xffffff), kTint.line};
    drawBackTies(cr, b, under);
    piece(cr, p, under, kLw, 0.16, false);
    if (b.length <= kCapLen + 0.01) return;  // gathered up: no strands to show
    double w = b.width;
    // Long hair falls in more clumps.
    std::vector<double> xs = {-w * 0.72, -w * 0.32, w * 0.32, w * 0.72};
    if (b.length > -3.0) xs = {-w * 0.8, -w * 0.52, -w * 0.2, w * 0.2, w * 0.52, w * 0.8};
    strandLines(cr, p, xs, kCapCY, std::min(b.length, b.length - b.asym) - 0.1, 0.1);
    return;
  }
  drawFrontLocks(cr, b);
  // Keep the face clear: this layer draws over it.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_new_path(cr);
  facePath(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

void addBackHair(Registry& r) {
  auto& hair = r.catalogue("Hair_B");
  auto& acc = r.catalogue("Hair_B_Acc");
  for (int k = 0; k < 36; ++k) {
    BackStyle b = backStyle(k);
    std::string n = itemName("Hair_B", k);
    hair.push_back(n);
    r.figure(n, [b](cairo_t* cr) { drawBack(cr, b); });
    auto ties = backTies(b);
    if (ties.empty()) {
      acc.push_back("");
      continue;
    }
    std::string a = itemName("Hair_B_Acc", k);
    acc.push_back(a);
    static const int kinds[] = {0, 7, 1, 4, 3, 5, 0, 7, 1, 4};
    int kind = kinds[k % 10];
    r.figure(a, [ties, kind](cairo_t* cr) {
      for (const auto& t : ties) accessory(cr, kind, t.x, t.y, 0.58, t.rot);
    });
  }
}

// ----------------------------------------------------------------- extra hair
// Tails, buns, braids and cowlicks added to any hairstyle. The styles listed
// as hanging behind the body are drawn under it; the rest sit between the side
// hair and the fringe.
enum class Extra {
  None, TwinTails, SidePony, TempleBraids, SideBraid, Buns, SideBun, CatBuns, Loops, Ahoge,
  Drills, HairBow, MiniTails, LoopedBraids, Ponytail, BackBun, LongTwin, LongBraid, TwinLongBraids,
};

struct ExtraStyle {
  Extra kind = Extra::None;
  double tieY = -9.0;    // where tails are tied (before the head drop)
  double length = -5.0;  // where they end
  double out = 0.5;      // how far tails swing out
  double w = 0.42;       // tail width / bun radius / variant size
  int curl = 0;          // tail ends (see drawTail), or the variant of a kind
  double side = 1;       // one-sided styles: +1 right, -1 left
};

ExtraStyle extraStyle(int k) {
  using E = Extra;
  // clang-format off
  static const ExtraStyle styles[43] = {
      {},                                              // 0 none
      {E::TwinTails, -9.3, -5.2, 0.5, 0.42, 0},        // 1 high twin tails
      {E::SidePony, -8.6, -4.2, 0.6, 0.5, 0, 1},       // 2 side ponytail, right
      {E::TempleBraids, -7.3, -4.4, 0.15, 0.3},        // 3 braids from the temples
      {E::TwinTails, -8.0, -3.4, 0.45, 0.45, 0},       // 4 low twin tails, long
      {E::Drills, -8.8, 4, 0, 0.5},                    // 5 drill curls
      {E::Ahoge, 0, 0, 0, 1.0, 0},                     // 6 cowlick
      {E::Buns, -9.55, 0, 0, 0.5, 0},                  // 7 twin buns
      {E::TwinTails, -9.4, -3.6, 1.05, 0.5, 2},        // 8 high twin tails flared out
      {E::SidePony, -8.9, -6.2, 0.45, 0.42, 1, -1},    // 9 short side ponytail, left
      {E::Buns, -9.45, -5.4, 0, 0.46, 1},              // 10 buns with little tails
      {E::SideBraid, -7.6, -3.6, 0.35, 0.34, 0, -1},   // 11 side braid, left
      {E::TwinTails, -8.4, -6.1, 0.3, 0.4, 1},         // 12 short pigtails
      {E::Drills, -9.0, 6, 0, 0.58},                   // 13 long drills
      {E::Ahoge, 0, 0, 0, 1.0, 1},                     // 14 two antennae
      {E::SideBun, -9.4, 0, 0, 0.62, 0, 1},            // 15 side bun, right
      {E::TwinTails, -8.9, -2.1, 0.2, 0.34, 0},        // 16 very long narrow tails
      {E::CatBuns, -9.7, 0, 0, 0.55},                  // 17 cat-ear buns
      {E::SidePony, -9.2, -4.6, 0.55, 0.46, 3, 1},     // 18 ringlet side ponytail, right
      {E::Ponytail, -9.2, -3.0, 1.25, 0.7, 2, 1},      // 19 high ponytail (behind)
      {E::BackBun, -10.0, 0, 0, 0.95, 0},              // 20 big top bun (behind)
      {E::Loops, -9.3, 0, 0, 0.5},                     // 21 twin loops
      {E::Ahoge, 0, 0, 0, 1.35, 2},                    // 22 big curled cowlick
      {E::Buns, -8.55, 0, 0, 0.6, 2},                  // 23 low buns by the ears
      {E::TwinTails, -9.5, -7.0, 0.9, 0.5, 2},         // 24 short fluffy high tails
      {E::TwinTails, -9.1, -4.0, 0.55, 0.42, 3},       // 25 ringlet twin tails
      {E::SidePony, -8.4, -3.2, 0.75, 0.52, 2, -1},    // 26 long side ponytail, left
      {E::TempleBraids, -7.3, -3.0, 0.3, 0.32},        // 27 long temple braids
      {E::TwinTails, -7.0, -5.3, 0.2, 0.42, 0},        // 28 low bunches at the neck
      {E::Drills, -8.6, 3, 0, 0.46},                   // 29 short drills
      {E::Ahoge, 0, 0, 0, 1.1, 3},                     // 30 zigzag cowlick
      {E::LongBraid, -8.0, -2.4, 0.6, 0.4, 0, -1},     // 31 long braid (behind), left
      {E::LongTwin, -9.0, -2.6, 1.3, 0.55, 0},         // 32 long twin tails (behind)
      {E::BackBun, -9.9, -6.5, 0, 0.8, 1},             // 33 bun with long ribbons of hair (behind)
      {E::SidePony, -7.4, -3.9, 0.1, 0.55, 0, 1},      // 34 low side tail over the shoulder
      {E::LoopedBraids, -7.4, 0, 0, 0.3},              // 35 braids pinned up in loops
      {E::Ponytail, -9.0, -4.2, 1.0, 0.62, 1, -1},     // 36 curled ponytail (behind), left
      {E::MiniTails, -9.85, 0, 0, 0.3},                // 37 two little tails on top
      {E::HairBow, -10.0, 0, 0, 1.0},                  // 38 bow made of hair
      {E::Ponytail, -9.9, -6.6, 1.55, 0.62, 2, 1},     // 39 short perky ponytail (behind)
      {E::Ponytail, -9.0, -0.8, 1.0, 0.75, 0, 1},      // 40 very long ponytail (behind)
      {E::TwinLongBraids, -8.6, -2.8, 0.5, 0.36},      // 41 long twin braids (behind)
      {E::SidePony, -8.2, -2.3, 0.5, 0.45, 0, -1},     // 42 very long side tail, left
  };
  // clang-format on
  return styles[k];
}

// A braid laid along the closed-form curve `at(t)` (t from 0 to 1), segment
// widths shrinking from w.
void braidAlong(cairo_t* cr, const std::function<void(double, double&, double&)>& at, int n,
                double w) {
  for (int i = 0; i < n; ++i) {
    double t = (i + 0.5) / n, x, y, xa, ya, xb, yb;
    at(t, x, y);
    at(std::max(0.0, t - 0.02), xa, ya);
    at(std::min(1.0, t + 0.02), xb, yb);
    double ang = std::atan2(yb - ya, xb - xa) - M_PI / 2 + (i % 2 ? 0.25 : -0.25);
    double len = 0;
    for (int j = 0; j < 10; ++j) {
      double x0, y0, x1, y1;
      at(double(j) / 10, x0, y0);
      at(double(j + 1) / 10, x1, y1);
      len += std::hypot(x1 - x0, y1 - y0);
    }
    double hh = len / n * 0.66, ww = w * (1.0 - 0.25 * t);
    piece(cr, [=](cairo_t* c) {
      cairo_save(c);
      cairo_translate(c, x, y);
      cairo_rotate(c, ang);
      ellipsePath(c, 0, 0, ww, hh);
      cairo_restore(c);
    }, kTint, kLw * 0.9, 0.07, false);
  }
}

void drawAhoge(cairo_t* cr, int variant, double size) {
  const double t = -9.85 + kHeadDrop;
  cairo_save(cr);
  cairo_translate(cr, 0, t);
  cairo_scale(cr, size, size);
  cairo_translate(cr, 0, -t);
  auto curlStrand = [&](double dir, double reach) {
    piece(cr, [=](cairo_t* c) {
      cairo_move_to(c, -0.25 * dir, t + 0.2);
      cairo_curve_to(c, -0.5 * dir, t - 0.9 * reach, 0.9 * dir, t - 1.3 * reach, 0.8 * dir, t - 0.45 * reach);
      cairo_curve_to(c, 0.55 * dir, t - 0.85 * reach, -0.05 * dir, t - 0.65 * reach, 0.2 * dir, t + 0.2);
      cairo_close_path(c);
    }, kTint, kLw / size, 0.06, false);
  };
  switch (variant) {
    case 0: curlStrand(1, 1); break;
    case 1:  // two antennae leaning apart
      for (double s : {1.0, -1.0})
        piece(cr, [=](cairo_t* c) {
          cairo_move_to(c, s * 0.1, t + 0.2);
          cairo_curve_to(c, s * 0.2, t - 0.6, s * 0.6, t - 1.1, s * 0.95, t - 1.2);
          cairo_curve_to(c, s * 0.6, t - 0.95, s * 0.35, t - 0.5, s * 0.35, t + 0.2);
          cairo_close_path(c);
        }, kTint, kLw / size, 0.05, false);
      break;
    case 2:  // a big curl that loops back over itself
      curlStrand(-1, 1.25);
      curlStrand(1, 0.8);
      break;
    default:  // zigzag
      piece(cr, [=](cairo_t* c) {
        cairo_move_to(c, -0.2, t + 0.2);
        cairo_line_to(c, -0.05, t - 0.5);
        cairo_line_to(c, -0.45, t - 0.55);
        cairo_line_to(c, 0.2, t - 1.45);
        cairo_line_to(c, 0.12, t - 0.75);
        cairo_line_to(c, 0.5, t - 0.72);
        cairo_line_to(c, 0.2, t + 0.2);
        cairo_close_path(c);
      }, kTint, kLw / size, 0.05, false);
      break;
  }
  cairo_restore(cr);
}

void drawExtra(cairo_t* cr, const ExtraStyle& e) {
  const double d = kHeadDrop, y0 = e.tieY + d;
  auto both = [&](const std::function<void(double)>& f) {
    f(1.0);
    f(-1.0);
  };
  switch (e.kind) {
    case Extra::None: break;
    case Extra::TwinTails:
      both([&](double s) { drawTail(cr, kTint, s * 1.9, y0, e.length, e.out, e.w, e.curl); });
      break;
    case Extra::SidePony: {
      double x = e.side * (e.tieY > -8.0 ? 1.75 : 1.95);
      drawTail(cr, kTint, x, y0, e.length, e.out, e.w, e.curl);
      break;
    }
    case Extra::TempleBraids:
      both([&](double s) { drawBraid(cr, kTint, s * 1.6, y0, e.length, s * e.out, e.w); });
      break;
    case Extra::SideBraid:
      drawBraid(cr, kTint, e.side * 1.65, y0, e.length, e.side * e.out, e.w);
      break;
    case Extra::Buns:
      both([&](double s) {
        double bx = s * (e.curl == 2 ? 2.05 : 1.45);
        if (e.curl == 1) drawTail(cr, kTint, s * 1.7, y0 + 0.1, e.length, 0.35, 0.3, 0);
        drawBun(cr, kTint, bx, y0, e.w, e.w * 0.95);
      });
      break;
    case Extra::SideBun: drawBun(cr, kTint, e.side * 1.6, y0, e.w, e.w * 0.95); break;
    case Extra::CatBuns:
      both([&](double s) {
        piece(cr, [=](cairo_t* c) {
          double x = s * 1.3;
          cairo_move_to(c, x - s * 0.55, y0 + 0.45);
          cairo_curve_to(c, x - s * 0.55, y0 - 0.2, x + s * 0.05, y0 - 0.7, x + s * 0.35, y0 - 0.95);
          cairo_curve_to(c, x + s * 0.5, y0 - 0.5, x + s * 0.75, y0 + 0.05, x + s * 0.55, y0 + 0.5);
          cairo_close_path(c);
        }, kTint, kLw, 0.1, false);
      });
      break;
    case Extra::Loops:
      both([&](double s) {
        piece(cr, [=](cairo_t* c) {
          cairo_save(c);
          cairo_translate(c, s * 1.85, y0);
          cairo_rotate(c, s * 0.5);
          ellipsePath(c, 0, 0, e.w * 1.25, e.w);
          cairo_restore(c);
          cairo_save(c);
          cairo_translate(c, s * 1.9, y0 + 0.05);
          cairo_rotate(c, s * 0.5);
          cairo_scale(c, -1, 1);
          ellipsePath(c, 0, 0, e.w * 0.6, e.w * 0.42);
          cairo_restore(c);
          cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        }, kTint, kLw, 0.08, false);
      });
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      break;
    case Extra::Ahoge: drawAhoge(cr, e.curl, e.w); break;
    case Extra::Drills:
      both([&](double s) {
        drawTail(cr, kTint, s * 1.9, y0, y0 + 0.9, 0.3, 0.38, 0);
        int n = int(e.length);
        for (int i = 0; i < n; ++i) {
          double yy = y0 + 0.9 + i * 0.5, ww = e.w - 0.28 * e.w * i / n;
          piece(cr, [=](cairo_t* c) {
            double x = s * 2.45;
            cairo_move_to(c, x - ww, yy - 0.1);
            cairo_curve_to(c, x - ww, yy + 0.45, x + ww, yy + 0.45, x + ww, yy - 0.1);
            cairo_curve_to(c, x + ww * 0.5, yy + 0.05, x - ww * 0.5, yy + 0.05, x - ww, yy - 0.1);
            cairo_close_path(c);
          }, kTint, kLw, 0.08, false);
        }
      });
      break;
    case Extra::HairBow:
      // Two loops of hair and the knot between them, on the crown.
      cairo_save(cr);
      cairo_translate(cr, 0, y0);
      cairo_scale(cr, 1.9, 1.6);
      piece(cr, bowPath, kTint, kLw / 1.75, 0.06, false);
      piece(cr, [](cairo_t* c) { ellipsePath(c, 0, 0.02, 0.16, 0.14); }, kTint, kLw / 1.75, 0.03, false);
      cairo_restore(cr);
      break;
    case Extra::MiniTails:
      both([&](double s) {
        piece(cr, [=](cairo_t* c) {
          double x = s * 1.05, y = y0;
          cairo_move_to(c, x - s * 0.15, y + 0.2);
          cairo_curve_to(c, x + s * 0.2, y - 0.4, x + s * 0.7, y - 0.7, x + s * 1.0, y - 0.55);
          cairo_curve_to(c, x + s * 0.7, y - 0.45, x + s * 0.45, y - 0.1, x + s * 0.25, y + 0.25);
          cairo_close_path(c);
        }, kTint, kLw, 0.06, false);
      });
      break;
    case Extra::LoopedBraids:
      both([&](double s) {
        braidAlong(cr, [s, y0](double t, double& x, double& y) {
          // Down from the temple, round, and back up behind the ear.
          double a = t * 1.65 * M_PI;
          x = s * (1.95 + 0.45 * std::sin(a));
          y = y0 + 1.0 - 1.0 * std::cos(a) + 0.25 * t;
        }, 9, e.w);
      });
      break;
    case Extra::Ponytail:
      drawTail(cr, kTint, e.side * 0.9, y0, e.length, e.out, e.w, e.curl);
      break;
    case Extra::BackBun:
      if (e.curl == 1)
        both([&](double s) { drawTail(cr, kTint, s * 0.6, y0 + 0.1, e.length, 1.6, 0.35, 1); });
      drawBun(cr, kTint, 0, y0, e.w, e.w * 0.88);
      break;
    case Extra::LongTwin:
      both([&](double s) { drawTail(cr, kTint, s * 1.7, y0 - 0.3, e.length, e.out, e.w, e.curl); });
      break;
    case Extra::LongBraid:
      drawBraid(cr, kTint, e.side * 1.6, y0, e.length, e.side * e.out, e.w);
      break;
    case Extra::TwinLongBraids:
      both([&](double s) { drawBraid(cr, kTint, s * 1.9, y0, e.length, s * e.out, e.w); });
      break;
  }
}

std::vector<TiePoint> extraTies(const ExtraStyle& e) {
  const double d = kHeadDrop, y0 = e.tieY + d, sd = e.side;
  switch (e.kind) {
    case Extra::TwinTails: case Extra::Drills: return {{1.9, y0, 0.3}, {-1.9, y0, -0.3}};
    case Extra::SidePony: return {{sd * (e.tieY > -8.0 ? 1.75 : 1.95), y0, sd * 0.3}};
    case Extra::TempleBraids:
      return {{braidEndX(1.6, e.out), e.length - 0.1, 0.2}, {-braidEndX(1.6, e.out), e.length - 0.1, -0.2}};
    case Extra::SideBraid: case Extra::LongBraid:
      return {{sd * braidEndX(e.kind == Extra::SideBraid ? 1.65 : 1.6, e.out), e.length - 0.1, sd * 0.2}};
    case Extra::TwinLongBraids:
      return {{braidEndX(1.9, e.out), e.length - 0.1, 0.2}, {-braidEndX(1.9, e.out), e.length - 0.1, -0.2}};
    case Extra::Buns: {
      double bx = e.curl == 2 ? 2.05 : 1.45;
      return {{bx, y0 + e.w * 0.85, 0.2}, {-bx, y0 + e.w * 0.85, -0.2}};
    }
    case Extra::SideBun: return {{sd * 1.6, y0 + e.w * 0.85, sd * 0.2}};
    // Tails hanging behind the body are tied behind the head: the tie shows where
    // the tail comes out beside it.
    case Extra::Ponytail: return {{sd * (0.9 + e.out * 0.8), y0 + 0.45, sd * 0.5}};
    case Extra::LongTwin:
      return {{1.7 + e.out * 0.55, y0 + 0.15, 0.5}, {-1.7 - e.out * 0.55, y0 + 0.15, -0.5}};
    case Extra::BackBun: return {{0.0, y0 - e.w * 0.8, 0}};
    case Extra::Loops: return {{1.65, y0 + 0.35, 0.4}, {-1.65, y0 + 0.35, -0.4}};
    case Extra::LoopedBraids: return {{1.95, y0 + 0.05, 0.3}, {-1.95, y0 + 0.05, -0.3}};
    case Extra::MiniTails: return {{1.05, y0, 0.3}, {-1.05, y0, -0.3}};
    default: return {};
  }
}

void addExtraHair(Registry& r) {
  auto& hair = r.catalogue("Hair_Ex");
  auto& acc = r.catalogue("Hair_Ex_Acc");
  for (int k = 0; k < 43; ++k) {
    ExtraStyle e = extraStyle(k);
    if (e.kind == Extra::None) {
      hair.push_back("");
      acc.push_back("");
      continue;
    }
    std::string n = itemName("Hair_Ex", k);
    hair.push_back(n);
    r.figure(n, [e](cairo_t* cr) { drawExtra(cr, e); });
    auto ties = extraTies(e);
    if (ties.empty() || k % 5 == 4) {
      acc.push_back("");
      continue;
    }
    std::string a = itemName("Hair_Ex_Acc", k);
    acc.push_back(a);
    // Pins and bars do not tie a tail: bows, flowers, stars, hearts, bobbles, scrunchies.
    static const int kinds[] = {0, 1, 3, 4, 5, 7};
    int kind = kinds[(k * 5) % 6];
    r.figure(a, [ties, kind](cairo_t* cr) {
      for (const auto& t : ties) accessory(cr, kind, t.x, t.y, 0.62, t.rot);
    });
  }
}

}  // namespace

void addHair(Registry& r) {
  addFrontHair(r);
  addSideHair(r);
  addBackHair(r);
  addExtraHair(r);
}

// Shared with the hats and the Christmas items.
void hairAccessory(cairo_t* cr, int kind, double x, double y, double s, double rot) {
  accessory(cr, kind, x, y, s, rot);
}

}  // namespace artgen

namespace artgen {
void hairAccessoryBow(cairo_t* cr, double x, double y, double s, const Ink& ink) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  const double lw = 0.05 / s;
  piece(cr, bowPath, ink, lw, 0.08);
  piece(cr, [](cairo_t* c) { ellipsePath(c, 0, 0, 0.13, 0.14); }, ink, lw, 0.03, false);
  cairo_restore(cr);
}
}  // namespace artgen
