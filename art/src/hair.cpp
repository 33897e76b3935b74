// Hair: front (with shine and accessories), side locks, back hair and extra
// pieces (tails, buns, braids). Every hair layer is drawn in white and light
// greys so that the hair colour multiplies true; accessories likewise for the
// hair-accessory colour.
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


// Thin strand lines inside a hair piece, from the crown outwards.
void strandLines(cairo_t* cr, const PathFn& clip, const std::vector<double>& xs, double y0,
                 double y1, double bend = 0.15) {
  cairo_save(cr);
  cairo_new_path(cr);
  clip(cr);
  cairo_clip(cr);
  for (double x : xs)
    strokePath(cr, [&](cairo_t* c) {
      cairo_move_to(c, x * 0.4, y0);
      cairo_curve_to(c, x * 0.8, y0 + (y1 - y0) * 0.4, x + bend * (x > 0 ? 1 : -1),
                     y0 + (y1 - y0) * 0.7, x, y1);
    }, kTint.line, 0.028, 0.6);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- front hair
struct FrontStyle {
  int strands = 5;       // bang tips across the forehead
  double tipY = -7.92;   // how low the tips reach
  double notchY = -8.55; // how high the gaps between tips reach
  double part = 0;       // x of a parting (0 = none)
  double sweep = 0;      // tips lean this way
  double sideY = -7.0;   // length of the locks at the temples
  bool round = false;    // rounded tips
  bool blunt = false;    // straight-cut fringe
  bool ahoge = false;    // a cowlick on top
  bool open = false;     // forehead mostly open (swept back)
};

FrontStyle frontStyle(int k) {
  FrontStyle f;
  static const int strands[] = {5, 4, 6, 3, 7, 5, 4, 6, 5, 3};
  f.strands = strands[k % 10];
  f.tipY = -8.0 + 0.12 * ((k * 7) % 5) + kHeadDrop * 0.5;
  f.notchY = f.tipY - 0.45 - 0.1 * (k % 3);
  f.sideY = -7.4 + 0.35 * ((k * 3) % 5);
  f.round = k % 4 == 1;
  f.blunt = k == 2 || k == 12 || k == 22;
  f.ahoge = k % 5 == 3;
  f.open = k == 8 || k == 18 || k == 28;
  if (k % 6 == 4) f.part = 0.35 * (k % 12 < 6 ? 1 : -1);
  if (k % 7 == 5) f.sweep = 0.35 * (k % 2 ? 1 : -1);
  if (k == 0) f = FrontStyle{};
  return f;
}

void frontPath(cairo_t* cr, const FrontStyle& f) {
  const double top = kCapCY - kCapRY;
  cairo_new_sub_path(cr);
  // Left temple lock up over the crown to the right temple lock.
  double ex = kCapRX - 0.02;
  cairo_move_to(cr, -ex + 0.2, f.sideY);
  cairo_curve_to(cr, -ex - 0.08, f.sideY - 0.6, -ex - 0.1, kCapCY - 0.3, -ex, kCapCY - 0.5);
  cairo_curve_to(cr, -ex + 0.1, top + 0.25, -1.0, top, 0, top);
  cairo_curve_to(cr, 1.0, top, ex - 0.1, top + 0.25, ex, kCapCY - 0.5);
  cairo_curve_to(cr, ex + 0.1, kCapCY - 0.3, ex + 0.08, f.sideY - 0.6, ex - 0.2, f.sideY);
  // Inner edge of the right temple lock back up to the fringe.
  double fx = 1.62;
  cairo_curve_to(cr, ex - 0.42, f.sideY - 0.3, fx, f.tipY + 0.1, fx - 0.05, f.notchY + 0.1);
  if (f.open) {
    cairo_curve_to(cr, 1.2, -9.0, 0.5, -9.35, 0, -9.3);
    cairo_curve_to(cr, -0.5, -9.35, -1.2, -9.0, -fx + 0.05, f.notchY + 0.1);
  } else if (f.blunt) {
    cairo_line_to(cr, fx - 0.1, f.tipY);
    for (int i = 0; i < 10; ++i) {
      double xa = (fx - 0.1) - (2 * fx - 0.2) * (i + 0.5) / 10, xb = (fx - 0.1) - (2 * fx - 0.2) * (i + 1) / 10;
      cairo_line_to(cr, xa, f.tipY + 0.05);
      cairo_line_to(cr, xb, f.tipY);
    }
  } else {
    int n = f.strands;
    double x0 = fx - 0.05, x1 = -fx + 0.05;
    double prevX = x0, prevY = f.notchY + 0.1;
    for (int i = 0; i < n; ++i) {
      double u0 = double(i) / n, u1 = double(i + 1) / n;
      double xa = x0 + (x1 - x0) * u0, xb = x0 + (x1 - x0) * u1;
      double tipX = (xa + xb) / 2 + f.sweep * 0.5;
      // Tips nearer the middle hang lower, for a soft rounded fringe.
      double mid = 1 - std::pow((tipX / fx), 2);
      double ty = f.tipY - 0.25 * (1 - mid) + 0.06 * ((i * 5) % 3);
      double ny = f.notchY + 0.2 * (1 - mid);
      bool parted = f.part != 0 && std::fabs(xb - f.part) < (x0 - x1) / n * 0.55;
      if (f.round) {
        cairo_curve_to(cr, prevX, ty - 0.1, tipX + 0.2, ty + 0.05, tipX, ty);
        cairo_curve_to(cr, tipX - 0.2, ty + 0.05, xb, ty - 0.1, xb, i == n - 1 ? f.notchY + 0.1 : ny);
      } else {
        cairo_curve_to(cr, prevX - 0.05, (prevY + ty) / 2, tipX + 0.12 + f.sweep * 0.2, ty - 0.2, tipX, ty);
        cairo_curve_to(cr, tipX - 0.05 + f.sweep * 0.2, ty - 0.25, xb + 0.08, (ny + ty) / 2,
                       xb, i == n - 1 ? f.notchY + 0.1 : (parted ? -9.2 : ny));
      }
      prevX = xb, prevY = ny;
    }
  }
  // Inner edge of the left temple lock.
  cairo_curve_to(cr, -fx, f.tipY + 0.1, -ex + 0.42, f.sideY - 0.3, -ex + 0.2, f.sideY);
  cairo_close_path(cr);
  if (f.ahoge) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.15, top + 0.1);
    cairo_curve_to(cr, -0.2, top - 0.5, 0.5, top - 0.7, 0.45, top - 0.35);
    cairo_curve_to(cr, 0.3, top - 0.45, 0.0, top - 0.3, 0.15, top + 0.1);
    cairo_close_path(cr);
  }
}

void drawFront(cairo_t* cr, const FrontStyle& f) {
  auto path = [f](cairo_t* c) { frontPath(c, f); };
  piece(cr, path, kTint, kLw, 0.14, false);
  strandLines(cr, path, {-1.2, -0.55, 0.2, 0.9, 1.4}, kCapCY - kCapRY + 0.3, f.tipY - 0.2);
}

void drawGlare(cairo_t* cr, const FrontStyle& f, int k) {
  // The shine ring across the crown, clipped to the hair.
  cairo_save(cr);
  cairo_new_path(cr);
  frontPath(cr, f);
  cairo_clip(cr);
  double y = kCapCY - kCapRY + 0.75 + 0.05 * (k % 3);
  int style = k % 5;
  int teeth = 7 + k % 4;
  cairo_new_path(cr);
  cairo_move_to(cr, -1.75, y + 0.4);
  cairo_curve_to(cr, -1.2, y - 0.15, 1.2, y - 0.15, 1.75, y + 0.4);
  for (int i = 0; i <= teeth; ++i) {
    double x = 1.75 - 3.5 * i / teeth;
    double yy = y + 0.4 - 0.55 * (1 - std::pow(x / 1.75, 2)) * 0.55;
    double depth = (i % 2 == 0) ? 0.2 : 0.04;
    if (style == 1) depth = 0.15;
    cairo_line_to(cr, x, yy + depth);
  }
  cairo_close_path(cr);
  // Soft enough that the shine reads as light on the hair, not as a band.
  setColor(cr, hex(0xffffff), 0.7);
  if (style == 2) {
    // Two soft gleams instead of a ring.
    cairo_new_path(cr);
    ellipsePath(cr, -0.9, y + 0.1, 0.45, 0.14);
    ellipsePath(cr, 0.8, y + 0.05, 0.35, 0.12);
  } else if (style == 3) {
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) ellipsePath(cr, -1.4 + i * 0.7, y + 0.15 - 0.12 * (i == 2), 0.22, 0.1);
  }
  cairo_fill(cr);
  if (style == 4)
    fillPath(cr, [&](cairo_t* c) { starPath(c, 1.05, y - 0.1, 0.22, 0.06, 4); }, hex(0xffffff));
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
  int shape = 0;  // 0 taper, 1 curl in, 2 flip out, 3 wavy, 4 drill, 5 braid, 6 double strand
  bool oneSide = false;
};

SideStyle sideStyle(int k) {
  SideStyle s;
  static const double lengths[] = {-6.6, -7.1, -5.9, -5.2, -4.4, -6.2, -3.8, -5.6};
  s.length = lengths[k % 8] + kHeadDrop;
  s.shape = (k * 3 + k / 8) % 7;
  s.width = 0.34 + 0.05 * (k % 4);
  s.oneSide = k == 13 || k == 27;
  if (k == 0) s = SideStyle{-6.6 + kHeadDrop, 0.42, 0, false};
  return s;
}

void sideLock(cairo_t* cr, const SideStyle& s, int k) {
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
  (void)k;
}

void addSideHair(Registry& r) {
  auto& hair = r.catalogue("Hair_S");
  auto& acc = r.catalogue("Hair_S_Acc");
  for (int k = 0; k < 30; ++k) {
    SideStyle s = sideStyle(k);
    std::string n = itemName("Hair_S", k);
    hair.push_back(n);
    r.figure(n, [s, k](cairo_t* cr) {
      sideLock(cr, s, k);
      if (!s.oneSide) {
        cairo_save(cr);
        cairo_scale(cr, -1, 1);
        sideLock(cr, s, k);
        cairo_restore(cr);
      }
    });
    if (k % 3 == 2 || s.shape == 5) {
      std::string a = itemName("Hair_S_Acc", k);
      acc.push_back(a);
      int kind = s.shape == 5 ? 7 : (k * 3) % 8;
      r.figure(a, [s, kind](cairo_t* cr) {
        double y = s.length - 0.25, x = 1.78;
        if (s.shape != 5 && s.shape != 4) y = -8.3 + kHeadDrop, x = 1.85;
        accessory(cr, kind, x, y, 0.6, 0.3);
        if (!s.oneSide) accessory(cr, kind, -x, y, 0.6, -0.3);
      });
    } else {
      acc.push_back("");
    }
  }
}

// ----------------------------------------------------------------- back hair
struct BackStyle {
  double length = -5.2;  // lowest point
  double width = 2.3;    // half width at the ends
  int ends = 0;          // 0 pointed strands, 1 blunt, 2 curled flips, 3 wavy, 4 round bob
  bool front = false;    // falls in front of the shoulders
};

BackStyle backStyle(int k) {
  BackStyle b;
  static const double lengths[] = {-5.2, -6.0, -4.3, -3.3, -2.2, -5.6, -1.2, -3.8, -4.8};
  b.length = lengths[k % 9] + kHeadDrop;
  b.width = 2.1 + 0.12 * ((k * 5) % 5);
  b.ends = (k * 2 + k / 9) % 5;
  b.front = lumi::art::contains(lumi::art::kHairBackFrontItems, k);
  if (k == 0) b = BackStyle{-5.2 + kHeadDrop, 2.3, 0, false};
  return b;
}

void backPath(cairo_t* cr, const BackStyle& b) {
  const double top = kCapCY - kCapRY - 0.08;
  double L = b.length, W = b.width;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, top);
  cairo_curve_to(cr, 1.4, top, kCapRX + 0.2, kCapCY - 1.4, kCapRX + 0.22, kCapCY);
  cairo_curve_to(cr, kCapRX + 0.25, kCapCY + 1.5, W, L + 1.5, W, L);
  int n = b.ends == 4 ? 1 : 6;
  for (int i = 0; i < n; ++i) {
    double xa = W - 2 * W * (i + 0.5) / n, xb = W - 2 * W * (i + 1) / n;
    double dip = 1 - std::pow(xa / W, 2);
    switch (b.ends) {
      case 0: cairo_curve_to(cr, xa + 0.2, L - 0.1, xa + 0.1, L + 0.12 * dip, xa, L + 0.15 * dip + 0.05);
              cairo_curve_to(cr, xa - 0.05, L - 0.2, xb + 0.1, L - 0.25, xb, i == n - 1 ? L : L - 0.25); break;
      case 1: cairo_line_to(cr, xa, L + 0.05); cairo_line_to(cr, xb, L); break;
      case 2: cairo_curve_to(cr, xa + 0.4, L + 0.3, xa - 0.2, L + 0.35, xb, L); break;
      case 3: cairo_curve_to(cr, xa + 0.2, L + 0.2, xa - 0.2, L - 0.2, xb, L); break;
      default: cairo_curve_to(cr, W * 0.5, L + 0.5, -W * 0.5, L + 0.5, -W, L); break;
    }
  }
  cairo_curve_to(cr, -W, L + 1.5, -kCapRX - 0.25, kCapCY + 1.5, -kCapRX - 0.22, kCapCY);
  cairo_curve_to(cr, -kCapRX - 0.2, kCapCY - 1.4, -1.4, top, 0, top);
  cairo_close_path(cr);
}

// Two locks that start beside the head and fall over the shoulders in front.
void frontLocksPath(cairo_t* cr, const BackStyle& b) {
  for (double s : {1.0, -1.0}) {
    double L = b.length;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, s * 1.55, -8.2 + kHeadDrop);
    cairo_curve_to(cr, s * 2.35, -8.0, s * 2.2, -6.5, s * 1.55, -5.6);
    cairo_curve_to(cr, s * 1.3, -5.0, s * 1.35, L + 0.8, s * 1.25, L);
    if (b.ends == 2)
      cairo_curve_to(cr, s * 1.15, L + 0.35, s * 0.55, L + 0.25, s * 0.6, L - 0.1);
    else
      cairo_curve_to(cr, s * 1.0, L + 0.25, s * 0.75, L + 0.1, s * 0.6, L - 0.15);
    cairo_curve_to(cr, s * 0.6, L + 1.0, s * 0.9, -5.5, s * 0.95, -5.9);
    cairo_curve_to(cr, s * 1.2, -6.3, s * 1.3, -7.5, s * 1.55, -8.2 + kHeadDrop);
    cairo_close_path(cr);
  }
}

void drawBack(cairo_t* cr, const BackStyle& b) {
  if (!b.front) {
    auto p = [b](cairo_t* c) { backPath(c, b); };
    // Behind the figure the back hair reads as the darker underside.
    const Ink under{hex(0xe9e9ec), hex(0xd2d2d6), hex(0xffffff), kTint.line};
    piece(cr, p, under, kLw, 0.16, false);
    strandLines(cr, p, {-b.width * 0.7, -b.width * 0.3, b.width * 0.3, b.width * 0.7}, kCapCY,
                b.length - 0.1, 0.1);
    return;
  }
  auto p = [b](cairo_t* c) { frontLocksPath(c, b); };
  piece(cr, p, kTint, kLw, 0.12, false);
  strandLines(cr, p, {-1.05, 1.05}, -7.0, b.length - 0.1, 0.05);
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
    bool withAcc = b.front || k % 4 == 2;
    if (!withAcc) {
      acc.push_back("");
      continue;
    }
    std::string a = itemName("Hair_B_Acc", k);
    acc.push_back(a);
    int kind = (k * 7) % 8;
    r.figure(a, [b, kind](cairo_t* cr) {
      if (b.front) {  // ties near the ends of the front locks
        accessory(cr, kind == 2 ? 7 : kind, 1.08, b.length + 0.35, 0.55, 0.2);
        accessory(cr, kind == 2 ? 7 : kind, -1.08, b.length + 0.35, 0.55, -0.2);
      } else {  // pins on both sides of the hair, where they show beside the body
        double y = std::max(b.length + 0.5, -5.2);
        accessory(cr, kind, b.width - 0.2, y, 0.6, 0.4);
        accessory(cr, kind, -b.width + 0.2, y, 0.6, -0.4);
      }
    });
  }
}

// ----------------------------------------------------------------- extra hair
enum class Extra { None, TwinTails, Buns, SidePony, Braids, BigAhoge, Ponytail, BackBun, LongTwin, LongBraid, Drills };

struct ExtraStyle {
  Extra kind = Extra::None;
  double length = -5.0;
  double height = -9.0;  // where the tails are tied
  int curl = 0;
};

ExtraStyle extraStyle(int k) {
  ExtraStyle e;
  if (k == 0) return e;
  bool behind = lumi::art::contains(lumi::art::kHairExtraBehindItems, k);
  static const Extra front[] = {Extra::TwinTails, Extra::Buns, Extra::SidePony, Extra::Braids,
                                Extra::TwinTails, Extra::Drills, Extra::BigAhoge, Extra::Buns};
  static const Extra back[] = {Extra::Ponytail, Extra::BackBun, Extra::LongTwin, Extra::LongBraid};
  e.kind = behind ? back[k % 4] : front[k % 8];
  static const double lengths[] = {-5.6, -4.6, -3.6, -6.3, -2.6, -4.1};
  e.length = lengths[k % 6] + kHeadDrop;
  e.height = (k % 3 == 0) ? -9.3 : (k % 3 == 1 ? -8.6 : -7.9);
  e.curl = (k / 3) % 3;
  if (behind && (e.kind == Extra::Ponytail || e.kind == Extra::LongTwin))
    e.length = std::min(e.length, -2.8 + 0.6 * (k % 3));
  return e;
}

// A tail hanging from (x0, y0) down to y1, swinging outward by `out`.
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

void drawExtra(cairo_t* cr, const ExtraStyle& e, int k) {
  auto tail = [&](double x0, double y0, double y1, double out, double w, int curl) {
    auto p = [=](cairo_t* c) { tailPath(c, x0, y0, y1, out, w, curl); };
    piece(cr, p, kTint, kLw, 0.12, false);
    strandLines(cr, p, {x0 + (x0 > 0 ? 1 : -1) * out * 0.6}, y0 + 0.3, y1 - 0.3, 0.1);
  };
  auto bun = [&](double x, double y, double rad) {
    piece(cr, [=](cairo_t* c) { ellipsePath(c, x, y, rad, rad * 0.95); }, kTint, kLw, 0.1, false);
    strokePath(cr, [=](cairo_t* c) { cairo_arc(c, x, y, rad * 0.6, M_PI * 0.9, M_PI * 1.7); }, kTint.line, 0.028, 0.6);
  };
  auto braid = [&](double x0, double y0, double y1, double sway, double w) {
    int n = std::max(3, int((y1 - y0) / 0.36));
    for (int i = 0; i < n; ++i) {
      double t = (i + 0.5) / n;
      double x = x0 + sway * std::sin(t * M_PI * 0.7), y = y0 + (y1 - y0) * t;
      double ww = w * (1.0 - 0.35 * t);
      piece(cr, [=](cairo_t* c) { ellipsePath(c, x, y, ww, (y1 - y0) / n * 0.62); }, kTint, kLw * 0.9, 0.07, false);
    }
    piece(cr, [=](cairo_t* c) {
      double x = x0 + sway * std::sin(M_PI * 0.7);
      cairo_move_to(c, x - w * 0.3, y1);
      cairo_curve_to(c, x - w * 0.6, y1 + 0.35, x + w * 0.6, y1 + 0.35, x + w * 0.3, y1);
      cairo_close_path(c);
    }, kTint, kLw * 0.9, 0.04, false);
  };
  double y0 = e.height + kHeadDrop;
  switch (e.kind) {
    case Extra::None: break;
    case Extra::TwinTails:
      for (double s : {1.0, -1.0}) tail(s * 1.9, y0, e.length, 0.45 + 0.15 * (k % 3), 0.42, e.curl);
      break;
    case Extra::Buns: {
      double r = 0.5 + 0.06 * (k % 3);
      for (double s : {1.0, -1.0}) bun(s * 1.45, -9.55 + kHeadDrop + 0.15 * (k % 2), r);
      if (k % 3 == 1)
        for (double s : {1.0, -1.0}) tail(s * 1.75, -9.3 + kHeadDrop, e.length, 0.35, 0.3, 0);
      break;
    }
    case Extra::SidePony: {
      double s = k % 2 ? 1 : -1;
      tail(s * 1.95, y0, e.length, 0.6, 0.5, e.curl);
      break;
    }
    case Extra::Braids:
      for (double s : {1.0, -1.0}) braid(s * 1.55, -7.5 + kHeadDrop, std::min(e.length, -4.2), s * 0.15, 0.3);
      break;
    case Extra::BigAhoge: {
      // Each cowlick differs: size, which way it curls, and a second strand.
      int v = k / 8;
      cairo_save(cr);
      cairo_translate(cr, 0, -9.85 + kHeadDrop);
      cairo_scale(cr, (v % 2 ? -1 : 1) * (0.8 + 0.2 * (v % 3)), 0.8 + 0.2 * (v % 3));
      cairo_translate(cr, 0, 9.85 - kHeadDrop);
      if (v >= 2)
        piece(cr, [](cairo_t* c) {
          double t = -9.85 + kHeadDrop;
          cairo_move_to(c, -0.1, t + 0.2);
          cairo_curve_to(c, -0.6, t - 0.6, -1.0, t - 0.5, -0.9, t - 0.2);
          cairo_curve_to(c, -0.6, t - 0.35, -0.3, t - 0.2, 0.05, t + 0.2);
          cairo_close_path(c);
        }, kTint, kLw, 0.05, false);
      piece(cr, [](cairo_t* c) {
        double t = -9.85 + kHeadDrop;
        cairo_move_to(c, -0.25, t + 0.2);
        cairo_curve_to(c, -0.5, t - 0.9, 0.9, t - 1.3, 0.8, t - 0.45);
        cairo_curve_to(c, 0.55, t - 0.85, -0.05, t - 0.65, 0.2, t + 0.2);
        cairo_close_path(c);
      }, kTint, kLw, 0.06, false);
      cairo_restore(cr);
      break;
    }
    case Extra::Drills:
      for (double s : {1.0, -1.0}) {
        tail(s * 1.9, y0, y0 + 0.9, 0.3, 0.38, 0);
        for (int i = 0; i < 4; ++i) {
          double yy = y0 + 0.9 + i * 0.5, ww = 0.5 - 0.07 * i;
          piece(cr, [=](cairo_t* c) {
            double x = s * 2.45;
            cairo_move_to(c, x - ww, yy - 0.1);
            cairo_curve_to(c, x - ww, yy + 0.45, x + ww, yy + 0.45, x + ww, yy - 0.1);
            cairo_curve_to(c, x + ww * 0.5, yy + 0.05, x - ww * 0.5, yy + 0.05, x - ww, yy - 0.1);
            cairo_close_path(c);
          }, kTint, kLw, 0.08, false);
        }
      }
      break;
    case Extra::Ponytail:  // hangs behind the body from the back of the head
      tail(0.9, -9.2 + kHeadDrop, e.length, 1.1 + 0.2 * (k % 2), 0.7, e.curl);
      break;
    case Extra::BackBun:
      bun(0, -10.0 + kHeadDrop, 0.85 + 0.1 * (k % 2));
      if (k % 2) for (double s : {1.0, -1.0}) tail(s * 0.6, -9.9 + kHeadDrop, -6.5, 1.6, 0.35, 1);
      break;
    case Extra::LongTwin:
      for (double s : {1.0, -1.0}) tail(s * 1.7, y0 - 0.3, e.length, 1.3, 0.55, e.curl);
      break;
    case Extra::LongBraid:
      braid(1.6, -8.0 + kHeadDrop, e.length, 0.6, 0.38);
      break;
  }
}

std::vector<std::pair<double, double>> extraTies(const ExtraStyle& e, int k) {
  double y0 = e.height + kHeadDrop;
  switch (e.kind) {
    case Extra::TwinTails: case Extra::Drills: return {{1.9, y0}, {-1.9, y0}};
    case Extra::SidePony: return {{(k % 2 ? 1 : -1) * 1.95, y0}};
    case Extra::Braids: return {{1.55 + 0.15, std::min(e.length, -4.2) - 0.1}, {-1.7, std::min(e.length, -4.2) - 0.1}};
    case Extra::Ponytail: return {{0.95, -9.2 + kHeadDrop}};
    case Extra::LongTwin: return {{1.7, y0 - 0.3}, {-1.7, y0 - 0.3}};
    case Extra::LongBraid: return {{1.6 + 0.6 * std::sin(M_PI * 0.7), e.length - 0.1}};
    case Extra::Buns: return {{1.45, -9.05 + kHeadDrop}, {-1.45, -9.05 + kHeadDrop}};
    case Extra::BackBun: return {{0.0, -10.7 + kHeadDrop}};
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
    r.figure(n, [e, k](cairo_t* cr) { drawExtra(cr, e, k); });
    auto ties = extraTies(e, k);
    if (ties.empty() || k % 5 == 4) {
      acc.push_back("");
      continue;
    }
    std::string a = itemName("Hair_Ex_Acc", k);
    acc.push_back(a);
    int kind = (k * 3) % 8;
    if (kind == 2 || kind == 6) kind = 7;  // pins and bars do not tie a tail
    r.figure(a, [ties, kind](cairo_t* cr) {
      for (auto [x, y] : ties) accessory(cr, kind, x, y, 0.62, x > 0 ? 0.3 : -0.3);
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
