/*
 * Appends the figure's outlines to a cairo path and leaves filling, clipping and stroking to the
 * caller. Width functions give the skin's half width at a height or arm position, and the torso,
 * arm and leg paths sample them along one edge and back along the other. `grow` moves those edges
 * outwards, so a garment built from the same function with a larger value covers the skin.
 * Changing a width therefore reshapes the body and the clothes together.
 */
#include "body.h"

#include <cmath>

namespace artgen::body {

double torsoHalf(double y) {
  struct K {
    double y, w;
  };
  // The y values must rise strictly: the search stops at the first one not below the argument and
  // divides by the distance to its neighbour. The 7 and the 6 below depend on the row count. For y
  // = -5.2, halfway between 0.92 and 0.86, the result is 0.89.
  static const K k[] = {{-5.78, 0.5},  {-5.62, 0.82}, {-5.4, 0.92}, {-5.0, 0.86},
                        {-4.35, 0.7},  {-3.7, 0.85},  {-3.15, 0.86}};
  if (y <= k[0].y) return k[0].w;
  for (int i = 1; i < 7; ++i)
    if (y <= k[i].y) {
      double t = (y - k[i - 1].y) / (k[i].y - k[i - 1].y);
      t = t * t * (3 - 2 * t);
      return k[i - 1].w + (k[i].w - k[i - 1].w) * t;
    }
  return k[6].w;
}

// `grow` widens the sides only. The ends stay at y0 and y1, so a caller that needs an overlap has
// to lengthen the range itself.
void torsoPath(cairo_t* cr, double y0, double y1, double grow) {
  const int n = 24;
  cairo_new_sub_path(cr);
  for (int i = 0; i <= n; ++i) {
    double y = y0 + (y1 - y0) * i / n;
    double x = torsoHalf(y) + grow;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  for (int i = n; i >= 0; --i) {
    double y = y0 + (y1 - y0) * i / n;
    cairo_line_to(cr, -(torsoHalf(y) + grow), y);
  }
  cairo_close_path(cr);
}

// The elbow lies at t = 0.5 whatever the two lengths are: t = 0.25 on side 1 gives (0.98, -4.95).
// t is not clamped here.
void armPoint(double t, double side, double& x, double& y) {
  // Shoulder (0.82, -5.45) -> elbow (1.17, -4.45) -> wrist (1.36, -3.55).
  double sx = 0.80, sy = -5.45, ex = 1.16, ey = -4.45, wx = 1.36, wy = -3.55;
  if (t < 0.5) {
    double u = t / 0.5;
    x = sx + (ex - sx) * u, y = sy + (ey - sy) * u;
  } else {
    double u = (t - 0.5) / 0.5;
    x = ex + (wx - ex) * u, y = ey + (wy - ey) * u;
  }
  x *= side;
}

// The arm's half width: full at the shoulder, narrower at the elbow, the forearm's swell,
// then slender at the wrist.
static double armHalf(double t) {
  return 0.195 - 0.07 * t + (t > 0.5 ? 0.018 * std::sin(M_PI * (t - 0.5) / 0.5) : 0.0);
}

void armPath(cairo_t* cr, double side, double t0, double t1, double grow, double flare) {
  const int n = 16;
  double px[n + 1], py[n + 1], nx[n + 1], ny[n + 1], w[n + 1];
  for (int i = 0; i <= n; ++i) {
    double t = t0 + (t1 - t0) * i / n;
    armPoint(t, side, px[i], py[i]);
    double xa, ya, xb, yb;
    // The normal is taken from points 0.02 to either side, which softens the turn at the elbow.
    // The clamps keep those points between shoulder and wrist.
    armPoint(std::max(0.0, t - 0.02), side, xa, ya);
    armPoint(std::min(1.0, t + 0.02), side, xb, yb);
    double dx = xb - xa, dy = yb - ya, l = std::hypot(dx, dy);
    nx[i] = -dy / l, ny[i] = dx / l;
    // The square keeps the flare near the end: a flare of 0.2 adds 0.05 halfway along and the full
    // 0.2 at t1.
    w[i] = armHalf(t) + grow + flare * std::pow(double(i) / n, 2);
  }
  cairo_new_sub_path(cr);
  for (int i = 0; i <= n; ++i) {
    double x = px[i] + nx[i] * w[i], y = py[i] + ny[i] * w[i];
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  // Rounded end at t1.
  {
    double cx = px[n], cy = py[n];
    double a = std::atan2(ny[n], nx[n]);
    // The cap is centred on the last point, so a sleeve reaches its own half width beyond t1. The
    // arc at t0 does the same backwards.
    cairo_arc_negative(cr, cx, cy, w[n], a, a - M_PI);
  }
  for (int i = n; i >= 0; --i) cairo_line_to(cr, px[i] - nx[i] * w[i], py[i] - ny[i] * w[i]);
  double a0 = std::atan2(-ny[0], -nx[0]);
  cairo_arc_negative(cr, px[0], py[0], w[0], a0, a0 - M_PI);
  cairo_close_path(cr);
}

double legCenter(double y) {
  // From the hip (0.44) to the ankle (0.36).
  double t = (y - kCrotchY) / (kAnkleY - kCrotchY);
  return 0.44 - 0.08 * t;
}
double legHalf(double y) {
  double t = (y - kCrotchY) / (kAnkleY - kCrotchY);
  // Above the crotch the width stays 0.42 and below the ankle 0.19, whereas legCenter goes on
  // along its slope.
  t = std::max(0.0, std::min(1.0, t));
  return 0.42 - 0.23 * t + 0.04 * std::sin(t * M_PI);
}

void legPath(cairo_t* cr, double side, double y0, double y1, double grow) {
  const int n = 20;
  cairo_new_sub_path(cr);
  for (int i = 0; i <= n; ++i) {
    double y = y0 + (y1 - y0) * i / n;
    double x = side * (legCenter(y) + legHalf(y) + grow);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  for (int i = n; i >= 0; --i) {
    double y = y0 + (y1 - y0) * i / n;
    cairo_line_to(cr, side * (legCenter(y) - legHalf(y) - grow), y);
  }
  cairo_close_path(cr);
}

void skirtPath(cairo_t* cr, double y0, double y1, double top, double hem, int wave,
               double waveDepth) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -top, y0);
  cairo_line_to(cr, top, y0);
  cairo_curve_to(cr, top + (hem - top) * 0.25, y0 + (y1 - y0) * 0.35, hem, y1 - (y1 - y0) * 0.25,
                 hem, y1);
  if (wave > 0) {
    // The bumps run from right to left and together span exactly the hem's width. With control
    // points 1.3 times waveDepth down, a bump's lowest point is 0.975 times waveDepth below y1.
    // Without waves waveDepth is not read.
    double step = 2 * hem / wave;
    for (int i = 0; i < wave; ++i) {
      double xa = hem - i * step, xb = xa - step;
      cairo_curve_to(cr, xa - step * 0.1, y1 + waveDepth * 1.3, xb + step * 0.1,
                     y1 + waveDepth * 1.3, xb, y1);
    }
  } else {
    cairo_curve_to(cr, hem * 0.5, y1 + 0.1, -hem * 0.5, y1 + 0.1, -hem, y1);
  }
  cairo_curve_to(cr, -hem, y1 - (y1 - y0) * 0.25, -top - (hem - top) * 0.25,
                 y0 + (y1 - y0) * 0.35, -top, y0);
  cairo_close_path(cr);
}

void facePath(cairo_t* cr) {
  double p[] = {0,     -9.92, 1.3,  -9.62, 1.84,  -8.62, 1.86, -7.55,
                1.58,  -6.78, 0.9,  -6.3,  0,     -6.16, -0.9, -6.3,
                -1.58, -6.78, -1.86, -7.55, -1.84, -8.62, -1.3, -9.62};
  // Only the y values, at the odd indices, move; the chin lands on kChinY and the crown on
  // kHeadTopY.
  for (int i = 1; i < 24; i += 2) p[i] += kHeadDrop;
  blobPath(cr, p, 12);
}

void footPath(cairo_t* cr, double side, double grow) {
  const double g = grow;
  const double xy[] = {0.30 - g, -0.50 - g, 0.56 + g, -0.50 - g, 0.62 + g, -0.34, 0.66 + g, -0.18,
                       0.60 + g, -0.09 + g, 0.43, -0.07 + g, 0.26 - g, -0.09 + g, 0.21 - g, -0.18,
                       0.25 - g, -0.34};
  double pts[18];
  for (int i = 0; i < 9; ++i) pts[2 * i] = side * xy[2 * i], pts[2 * i + 1] = xy[2 * i + 1];
  blobPath(cr, pts, 9);
}

void handPath(cairo_t* cr, double side) {
  const double xy[] = {1.27, -3.56, 1.47, -3.55, 1.56, -3.36, 1.54, -3.18, 1.45, -3.07,
                       1.33, -3.09, 1.27, -3.2,  1.19, -3.27, 1.2,  -3.38};
  double pts[18];
  for (int i = 0; i < 9; ++i) pts[2 * i] = side * xy[2 * i], pts[2 * i + 1] = xy[2 * i + 1];
  blobPath(cr, pts, 9);
}

void handLines(cairo_t* cr, double side) {
  cairo_move_to(cr, side * 1.28, -3.4);
  cairo_curve_to(cr, side * 1.31, -3.33, side * 1.31, -3.27, side * 1.28, -3.22);
  cairo_move_to(cr, side * 1.45, -3.22);
  cairo_line_to(cr, side * 1.43, -3.11);
}

}  // namespace artgen::body
