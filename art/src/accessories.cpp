// Hats, glasses, earrings, bags and necklaces, in their own colours.
#include <cmath>

#include "body.h"
#include "lumidoll/art/figure_layout.h"
#include "registry.h"

namespace artgen {
using namespace body;

namespace {

constexpr double kLw = 0.05;
constexpr RGB kGold = hex(0xffd36e);

// drawHat picks from this table with k % 10, a literal that has to follow the table's length: a
// shorter table would be read past its end, and an added entry would never be chosen. Neighbouring
// styles differ, while styles ten apart share a base, so hats 2, 12 and 22 all start from
// 0xfff0a8.
constexpr RGB kHatColours[] = {hex(0xf47f9c), hex(0x8fb4e8), hex(0xfff0a8), hex(0xc9b6f2), hex(0xb8ebc8),
                               hex(0xffc8a2), hex(0x5d6f9e), hex(0xffffff), hex(0xe8546b), hex(0x9ed6c8)};

// Y grows downwards, so the crown rises from y to y - crownH. The first control point stands
// straight above the crown's edge, and round says how far up: near 1 the sides stay steep and the
// top turns boxy, lower values give a softer dome. The bucket hat (y -9.15, crownH 1.0, round 0.8)
// has that control at -9.95 and its top at -10.15.
void brimmed(cairo_t* cr, const Ink& ink, double y, double brimW, double crownW, double crownH, double round) {
  piece(cr, [=](cairo_t* c) { ellipsePath(c, 0, y, brimW, 0.32); }, ink, kLw, 0.08);
  // Painted after the brim so that it covers the brim's middle. The last curve sags to y + 0.09,
  // three quarters of the way to its controls at y + 0.12, which makes the crown sit round on the
  // brim instead of ending in a flat line.
  piece(cr, [=](cairo_t* c) {
    cairo_move_to(c, -crownW, y);
    cairo_curve_to(c, -crownW, y - crownH * round, -crownW * 0.7, y - crownH, 0, y - crownH);
    cairo_curve_to(c, crownW * 0.7, y - crownH, crownW, y - crownH * round, crownW, y);
    cairo_curve_to(c, crownW * 0.5, y + 0.12, -crownW * 0.5, y + 0.12, -crownW, y);
    cairo_close_path(c);
  }, ink, kLw, 0.12);
}

// The shapes are given for positive x only and rely on mirrored() for the other side. Each ear is
// an outlined outer shape, then a smaller inner one with zero line width on top. A kind other than
// 0 or 1 gives bear ears.
void earsPair(cairo_t* cr, const Ink& ink, const Ink& inner, int kind) {
  mirrored(cr, [&](double) {
    if (kind == 0) {  // cat
      piece(cr, [](cairo_t* c) { cairo_move_to(c, 0.7, -9.55); cairo_line_to(c, 1.35, -10.65); cairo_line_to(c, 1.7, -9.3); cairo_close_path(c); }, ink, kLw, 0.06);
      piece(cr, [](cairo_t* c) { cairo_move_to(c, 0.95, -9.55); cairo_line_to(c, 1.35, -10.3); cairo_line_to(c, 1.52, -9.45); cairo_close_path(c); }, inner, 0.0, 0.0, false);
    } else if (kind == 1) {  // bunny
      // Cairo transforms points as they are added to the path, so the tilt stays in the ellipse
      // after the restore, while the later stroke works in the untilted space. Turning by +0.18
      // moves the top towards positive x, so the ears lean outwards. The inner ear has to use the
      // same angle.
      piece(cr, [](cairo_t* c) { cairo_save(c); cairo_translate(c, 0.6, -10.6); cairo_rotate(c, 0.18); ellipsePath(c, 0, 0, 0.32, 1.05); cairo_restore(c); }, ink, kLw, 0.08);
      piece(cr, [](cairo_t* c) { cairo_save(c); cairo_translate(c, 0.62, -10.55); cairo_rotate(c, 0.18); ellipsePath(c, 0, 0, 0.15, 0.75); cairo_restore(c); }, inner, 0.0, 0.0, false);
    } else {  // bear
      piece(cr, [](cairo_t* c) { ellipsePath(c, 1.35, -9.75, 0.42, 0.4); }, ink, kLw, 0.06);
      piece(cr, [](cairo_t* c) { ellipsePath(c, 1.35, -9.75, 0.22, 0.2); }, inner, 0.0, 0.0, false);
    }
  });
}

// The band is the space between two arcs of radius 2.16 and 1.98 about (0, -7.72). Angles run
// clockwise on screen, so going from 1.08 pi to 1.92 pi passes 1.5 pi, the top, at y -9.88.
void headband(cairo_t* cr, const Ink& ink) {
  piece(cr, [](cairo_t* c) {
    cairo_arc(c, 0, -7.72, 2.16, M_PI * 1.08, M_PI * 1.92);
    // The inner arc must run backwards. A plain cairo_arc from 1.92 pi to 1.08 pi would add a full
    // turn to the end angle and go round underneath, giving a ring-like shape instead of a band.
    cairo_arc_negative(c, 0, -7.72, 1.98, M_PI * 1.92, M_PI * 1.08);
    cairo_close_path(c);
  }, ink, kLw, 0.04, false);
}

// Coordinates are absolute figure positions, not relative to a head constant, so each hat has to
// be moved by editing its numbers. Within a case, later pieces paint over earlier ones, so
// headbands and domes come before their trimmings.
void drawHat(cairo_t* cr, int k) {
  RGB base = kHatColours[k % 10];
  Ink ink = inkOf(base), white = inkOf(hex(0xffffff)), pink = inkOf(hex(0xffc2d3));
  switch (k) {
    case 1: piece(cr, [](cairo_t* c) { ellipsePath(c, -0.25, -9.55, 2.0, 0.65); }, ink, kLw, 0.12);   // beret
            piece(cr, [](cairo_t* c) { ellipsePath(c, -0.2, -10.22, 0.12, 0.12); }, ink, kLw, 0.03); break;
    case 2: piece(cr, [](cairo_t* c) { cairo_move_to(c, -1.95, -9.0); cairo_curve_to(c, -2.0, -10.5, 2.0, -10.5, 1.95, -9.0); cairo_close_path(c); }, ink, kLw, 0.12);  // cap
            // The peak is centred at x -0.9 with a half width of 1.6, so it reaches from -2.5 to
            // 0.7 and points to the left. It is drawn last to cover the dome's lower edge.
            piece(cr, [](cairo_t* c) { ellipsePath(c, -0.9, -9.0, 1.6, 0.25); }, inkOf(darker(base, 0.15)), kLw, 0.05); break;
    case 3: brimmed(cr, ink, -9.15, 2.4, 1.7, 1.0, 0.8); break;                                           // bucket hat
    case 4: piece(cr, [](cairo_t* c) { ellipsePath(c, 0, -9.3, 2.6, 0.4); }, ink, kLw, 0.08);            // witch hat
            piece(cr, [](cairo_t* c) { cairo_move_to(c, -1.4, -9.3); cairo_curve_to(c, -0.8, -10.5, 0.2, -11.4, 1.1, -11.6); cairo_curve_to(c, 0.6, -11.0, 1.0, -10.2, 1.4, -9.3); cairo_close_path(c); }, ink, kLw, 0.12);
            piece(cr, [](cairo_t* c) { starPath(c, 0.3, -9.85, 0.25, 0.1, 5); }, inkOf(kGold), 0.035, 0.03); break;
    case 5: piece(cr, [](cairo_t* c) { cairo_move_to(c, -0.9, -9.55); cairo_line_to(c, -1.0, -10.45); cairo_line_to(c, -0.5, -10.0); cairo_line_to(c, 0, -10.6); cairo_line_to(c, 0.5, -10.0); cairo_line_to(c, 1.0, -10.45); cairo_line_to(c, 0.9, -9.55); cairo_close_path(c); }, inkOf(kGold), kLw, 0.08);  // crown
            { for (int i = 0; i < 3; ++i) piece(cr, [i](cairo_t* c) { ellipsePath(c, -0.5 + i * 0.5, -9.75, 0.1, 0.1); }, inkOf(i == 1 ? hex(0xf47f9c) : hex(0x8fb4e8)), 0.025, 0.02); } break;
    case 6: headband(cr, inkOf(hex(0xdfe6f2)));                                                             // tiara
            // The crest's lower corners at (±0.8, -9.55) lie within the band, which at that x
            // spans about -9.73 to -9.53, so the crest seems to grow out of it. Changing the
            // headband's radii means moving these corners too.
            piece(cr, [](cairo_t* c) { cairo_move_to(c, -0.8, -9.55); cairo_curve_to(c, -0.4, -9.9, -0.2, -10.3, 0, -10.4); cairo_curve_to(c, 0.2, -10.3, 0.4, -9.9, 0.8, -9.55); cairo_close_path(c); }, inkOf(hex(0xe6ecf5)), kLw, 0.05);
            piece(cr, [](cairo_t* c) { heartPath(c, 0, -9.85, 0.16); }, inkOf(hex(0xff8fb8)), 0.03, 0.03); break;
    case 7: headband(cr, ink); hairAccessoryBow(cr, 0.9, -9.6, 1.0, ink); break;                           // big bow
    case 8: piece(cr, [](cairo_t* c) { cairo_move_to(c, -2.05, -8.9); cairo_curve_to(c, -2.1, -10.9, 2.1, -10.9, 2.05, -8.9); cairo_close_path(c); }, ink, kLw, 0.12);  // beanie
            // The cuff spans y -9.2 to -8.78 and is slightly wider than the dome, so it hides the
            // dome's lower edge at -8.9.
            piece(cr, [](cairo_t* c) { roundRect(c, -2.12, -9.2, 4.24, 0.42, 0.2); }, inkOf(darker(base, 0.12)), kLw, 0.05);
            // The dome's controls are at -10.9, but such a curve only climbs three quarters of the
            // way, to -10.4. The pompom's centre at -10.5 therefore sits just above the real top.
            piece(cr, [](cairo_t* c) { ellipsePath(c, 0, -10.5, 0.35, 0.32); }, white, kLw, 0.06); break;
    // Seven flowers follow the headband's circle: 2.07 is the middle of its two radii. The angle
    // goes from 1.12 pi to 1.88 pi, with i = 3 at 1.5 pi, the top. Colours repeat after five, so
    // flowers 5 and 6 match 0 and 1.
    case 9: for (int i = 0; i < 7; ++i) piece(cr, [i](cairo_t* c) { double a = M_PI * (1.12 + 0.76 * i / 6); flowerPath(c, 2.07 * std::cos(a), -7.72 + 2.07 * std::sin(a), 0.28, 5); }, inkOf(kHatColours[i % 5]), 0.03, 0.04); break;
    case 10: headband(cr, inkOf(hex(0x4a3a48))); earsPair(cr, inkOf(hex(0x4a3a48)), pink, 0); break;     // cat ears
    case 11: brimmed(cr, inkOf(hex(0xf6dc9a)), -9.2, 2.9, 1.55, 0.95, 0.9);                               // straw hat
             // The ribbon ends at y -9.25, just above the brim line at -9.2, and its half width of
             // 1.56 barely exceeds the crown's 1.55, so it wraps the crown edge to edge.
             piece(cr, [](cairo_t* c) { roundRect(c, -1.56, -9.55, 3.12, 0.3, 0.05); }, inkOf(hex(0xf47f9c)), 0.035, 0.03, false); break;
    case 12: piece(cr, [](cairo_t* c) { ellipsePath(c, 0.6, -9.85, 0.85, 0.16); }, ink, kLw, 0.05);       // mini top hat
             piece(cr, [](cairo_t* c) { roundRect(c, 0.05, -10.9, 1.1, 1.05, 0.12); }, ink, kLw, 0.1);
             piece(cr, [](cairo_t* c) { roundRect(c, 0.05, -10.1, 1.1, 0.2, 0.02); }, inkOf(hex(0xf47f9c)), 0.03, 0.02, false); break;
    case 13: headband(cr, white); earsPair(cr, white, pink, 1); break;                                    // bunny ears
    case 14: piece(cr, [](cairo_t* c) { ellipsePath(c, 0, -9.55, 2.1, 0.55); }, white, kLw, 0.1);          // sailor cap
             piece(cr, [](cairo_t* c) { roundRect(c, -1.9, -9.45, 3.8, 0.32, 0.14); }, inkOf(hex(0x5d6f9e)), kLw, 0.04); break;
    case 15: piece(cr, [](cairo_t* c) { cairo_move_to(c, 0.1, -9.45); cairo_line_to(c, 0.85, -11.0); cairo_line_to(c, 1.55, -9.2); cairo_close_path(c); }, ink, kLw, 0.1);  // party hat
             for (int i = 0; i < 3; ++i) fillPath(cr, [i](cairo_t* c) { ellipsePath(c, 0.7 + i * 0.2, -9.6 - i * 0.45, 0.08, 0.08); }, hex(0xffffff));
             piece(cr, [](cairo_t* c) { ellipsePath(c, 0.85, -11.05, 0.17, 0.17); }, inkOf(kGold), 0.03, 0.03); break;
    case 16: piece(cr, [](cairo_t* c) { cairo_move_to(c, -2.1, -8.7); cairo_curve_to(c, -2.2, -11.0, 2.2, -11.0, 2.1, -8.7); cairo_curve_to(c, 1.0, -9.2, -1.0, -9.2, -2.1, -8.7); cairo_close_path(c); }, inkOf(hex(0x9fd98a)), kLw, 0.12);  // frog hood
             for (double s : {-0.8, 0.8}) { piece(cr, [s](cairo_t* c) { ellipsePath(c, s, -10.35, 0.42, 0.42); }, inkOf(hex(0x9fd98a)), kLw, 0.06); piece(cr, [s](cairo_t* c) { ellipsePath(c, s, -10.35, 0.26, 0.26); }, white, 0.03, 0.02); fillPath(cr, [s](cairo_t* c) { ellipsePath(c, s, -10.32, 0.12, 0.14); }, hex(0x3a2432)); } break;
    case 17: piece(cr, [](cairo_t* c) { ellipsePath(c, 0, -10.35, 1.2, 0.3); ellipsePath(c, 0, -10.35, 0.95, 0.18); }, inkOf(hex(0xffe89a)), 0.04, 0.03); break;  // halo
    case 18: piece(cr, [](cairo_t* c) { cairo_move_to(c, -2.05, -8.9); cairo_curve_to(c, -2.1, -10.7, 2.1, -10.7, 2.05, -8.9); cairo_close_path(c); }, inkOf(hex(0xc89a78)), kLw, 0.12);  // bear hat
             earsPair(cr, inkOf(hex(0xc89a78)), inkOf(hex(0xf5d6c0)), 2); break;
    case 19: piece(cr, [](cairo_t* c) { cairo_move_to(c, -2.15, -8.4); cairo_curve_to(c, -2.2, -10.8, 2.2, -10.8, 2.15, -8.4); cairo_curve_to(c, 1.4, -9.35, -1.4, -9.35, -2.15, -8.4); cairo_close_path(c); }, ink, kLw, 0.1);  // kerchief
             // Traces the kerchief's outline again as a clip so that the dots end at the cloth's
             // edge; both copies must change together. cairo_save does not set the current path
             // aside, hence the new path first.
             cairo_save(cr); cairo_new_path(cr); cairo_move_to(cr, -2.15, -8.4); cairo_curve_to(cr, -2.2, -10.8, 2.2, -10.8, 2.15, -8.4); cairo_curve_to(cr, 1.4, -9.35, -1.4, -9.35, -2.15, -8.4); cairo_clip(cr);
             // Two rows of six: i % 6 gives the column and i / 6, a whole-number division, the
             // row. Dot 7 lands at (-1.1, -9.35). Dot 0 at (-1.8, -9.9) lies outside the cloth and
             // is clipped away.
             for (int i = 0; i < 12; ++i) fillPath(cr, [i](cairo_t* c) { ellipsePath(c, -1.8 + (i % 6) * 0.7, -9.9 + (i / 6) * 0.55, 0.09, 0.09); }, hex(0xffffff), 0.9);
             // Lifts the clip; without this, later drawing on the same context would be cut to the
             // kerchief.
             cairo_restore(cr); break;
    case 20: piece(cr, [](cairo_t* c) { cairo_move_to(c, -2.25, -7.9); cairo_curve_to(c, -2.4, -10.6, 2.4, -10.6, 2.25, -7.9); cairo_curve_to(c, 1.8, -8.6, 1.3, -9.4, 0, -9.45); cairo_curve_to(c, -1.3, -9.4, -1.8, -8.6, -2.25, -7.9); cairo_close_path(c); }, inkOf(hex(0xfff4f8)), kLw, 0.12);  // bonnet
             hairAccessoryBow(cr, -1.95, -7.9, 0.6, pink); break;
    // The stalk is stroked before the star, so the star covers its end at (1.2, -10.5).
    case 21: headband(cr, inkOf(hex(0xc9b6f2))); for (double s : {-1.0, 1.0}) { strokePath(cr, [s](cairo_t* c) { cairo_move_to(c, s * 0.8, -9.6); cairo_curve_to(c, s * 0.9, -10.1, s * 1.1, -10.3, s * 1.2, -10.5); }, hex(0x8a7aa8), 0.05); piece(cr, [s](cairo_t* c) { starPath(c, s * 1.22, -10.6, 0.26, 0.11, 5); }, inkOf(kGold), 0.035, 0.03); } break;
    case 22: brimmed(cr, ink, -9.1, 2.15, 1.75, 1.15, 0.95);                                              // cloche
             hairAccessoryBow(cr, -1.3, -9.35, 0.55, white); break;
    case 23: headband(cr, inkOf(hex(0xf47f9c))); for (double s : {-1.0, 1.0}) { strokePath(cr, [s](cairo_t* c) { cairo_move_to(c, s * 0.7, -9.6); cairo_line_to(c, s * 0.95, -10.35); }, hex(0xb04a6a), 0.05); piece(cr, [s](cairo_t* c) { heartPath(c, s * 0.98, -10.5, 0.22); }, inkOf(hex(0xff8fb8)), 0.035, 0.03); } break;
    case 24: {  // a big bow behind the head (drawn behind the head)
      Ink bow = inkOf(hex(0xf47f9c));
      // One lobe, starting at x 0.3, so the two halves stay 0.6 apart and no knot joins them.
      mirrored(cr, [&](double) { piece(cr, [](cairo_t* c) { cairo_move_to(c, 0.3, -9.2); cairo_curve_to(c, 1.2, -11.2, 3.1, -10.8, 2.6, -9.4); cairo_curve_to(c, 2.4, -8.6, 1.2, -8.7, 0.3, -9.2); cairo_close_path(c); }, bow, kLw, 0.12); });
      break;
    }
    case 25: earsPair(cr, white, pink, 1); break;  // bunny ears behind the head
    // An unlisted number draws nothing here, unlike the other draw functions below, where the
    // default case is a real item.
    default: {  // 0 is empty; 26+ are not drawn here
      break;
    }
  }
}

// Lenses, bridge and arms are all placed from the eye position, so they follow the eyes if those
// constants move. The switch draws the lenses, and the shared parts come after it.
void drawGlasses(cairo_t* cr, int k) {
  const double y = kEyeY + 0.05, x = kEyeX;
  RGB frame = k == 4 ? hex(0x2f2a33) : (k % 2 ? hex(0x8a5a6a) : hex(0xd9607e));
  // Fills first and strokes the same path second, so the frame covers the edge of the tint. The
  // path function runs twice and has to trace the same shape each time.
  auto lens = [&](const PathFn& p, RGB tint, double a) {
    fillPath(cr, p, tint, a);
    strokePath(cr, p, frame, 0.07);
  };
  const double half = k == 8 ? 0.3 : 0.5;  // half the lens width
  // The bridge ends 0.04 inside each lens's nominal inner edge, so no gap shows at the frame. For
  // style 8, with half at 0.3 instead of 0.5, each end moves 0.2 further out to reach the smaller
  // lens.
  const double bx = x - half + 0.04;
  auto bridge = [&] { strokePath(cr, [&](cairo_t* c) { cairo_move_to(c, -bx, y - 0.1); cairo_curve_to(c, -0.1, y - 0.22, 0.1, y - 0.22, bx, y - 0.1); }, frame, 0.06); };
  // The arms stop at the temples: from there they run under the side hair.
  auto arms = [&] { for (double s : {1.0, -1.0}) strokePath(cr, [&, s](cairo_t* c) { cairo_move_to(c, s * (x + half), y - 0.12); cairo_line_to(c, s * 1.62, y - 0.17); }, frame, 0.06); };
  RGB glass = hex(0xdff2ff);
  switch (k) {
    case 1: for (double s : {1.0, -1.0}) lens([&, s](cairo_t* c) { ellipsePath(c, s * x, y, 0.5, 0.48); }, glass, 0.35); break;
    case 2: for (double s : {1.0, -1.0}) lens([&, s](cairo_t* c) { roundRect(c, s * x - 0.52, y - 0.4, 1.04, 0.78, 0.14); }, glass, 0.35); break;
    case 3: for (double s : {1.0, -1.0}) lens([&, s](cairo_t* c) { cairo_move_to(c, s * (x - 0.5), y - 0.2); cairo_curve_to(c, s * x, y - 0.45, s * (x + 0.5), y - 0.55, s * (x + 0.62), y - 0.45); cairo_curve_to(c, s * (x + 0.5), y + 0.4, s * (x - 0.4), y + 0.45, s * (x - 0.5), y - 0.2); cairo_close_path(c); }, glass, 0.35); break;
    // Half-rimmed: the whole lens is filled, but only its upper edge is stroked, which is why
    // lens() is not used.
    case 4: for (double s : {1.0, -1.0}) lens([&, s](cairo_t* c) { roundRect(c, s * x - 0.54, y - 0.36, 1.08, 0.72, 0.3); }, hex(0x2f2a3a), 0.85); break;
    case 5: for (double s : {1.0, -1.0}) lens([&, s](cairo_t* c) { heartPath(c, s * x, y + 0.02, 0.5); }, hex(0xff8fb8), 0.6); break;
    case 6: for (double s : {1.0, -1.0}) lens([&, s](cairo_t* c) { starPath(c, s * x, y, 0.62, 0.32, 5); }, hex(0xffe07a), 0.55); break;
    case 7: for (double s : {1.0, -1.0}) { fillPath(cr, [&, s](cairo_t* c) { roundRect(c, s * x - 0.5, y - 0.35, 1.0, 0.7, 0.3); }, glass, 0.3); strokePath(cr, [&, s](cairo_t* c) { cairo_move_to(c, s * x - 0.5, y - 0.2); cairo_curve_to(c, s * x - 0.4, y - 0.4, s * x + 0.4, y - 0.4, s * x + 0.5, y - 0.2); }, frame, 0.08); } break;
    case 8: for (double s : {1.0, -1.0}) lens([&, s](cairo_t* c) { ellipsePath(c, s * x, y + 0.05, 0.3, 0.3); }, hex(0xffb3c9), 0.5); break;  // little round tinted lenses
    default:  // monocle with a chain
      // A single lens on the positive x side. The early return skips the bridge, the arms and the
      // glints, which are all made for a pair.
      lens([&](cairo_t* c) { ellipsePath(c, x, y, 0.5, 0.5); }, glass, 0.35);
      strokePath(cr, [&](cairo_t* c) { cairo_move_to(c, x + 0.45, y + 0.25); cairo_curve_to(c, x + 0.8, y + 0.8, x + 0.8, y + 1.2, x + 0.9, y + 1.6); }, kGold, 0.04);
      return;
  }
  // Star lenses are the one pair without a bridge.
  if (k != 6) bridge();
  arms();
  // A glint on each lens.
  for (double s : {1.0, -1.0}) strokePath(cr, [&, s](cairo_t* c) { cairo_move_to(c, s * x - 0.25, y - 0.15); cairo_line_to(c, s * x - 0.08, y - 0.3); }, hex(0xffffff), 0.06, 0.8);
}

// Works on the positive x side inside mirrored(). The hook is shared and drawn first, so that each
// ornament overlaps its lower end at y + 0.05; the pearl, for example, starts at y + 0.02.
void drawEarrings(cairo_t* cr, int k) {
  mirrored(cr, [&](double) {
    // Earrings hang from the lobe under the hair: the hook is long enough that
    // the ornament shows below the locks at the temples.
    const double x = 1.82, y = -6.92 + kHeadDrop;
    strokePath(cr, [&](cairo_t* c) { cairo_move_to(c, x, y - 0.28); cairo_line_to(c, x, y + 0.05); }, kGold, 0.035);
    switch (k) {
      case 1: piece(cr, [&](cairo_t* c) { ellipsePath(c, x, y + 0.12, 0.1, 0.1); }, inkOf(hex(0xfff8f0)), 0.025, 0.03); break;
      case 2: strokePath(cr, [&](cairo_t* c) { ellipsePath(c, x, y + 0.25, 0.2, 0.22); }, kGold, 0.05); break;
      case 3: piece(cr, [&](cairo_t* c) { starPath(c, x, y + 0.2, 0.17, 0.07, 5); }, inkOf(kGold), 0.025, 0.03); break;
      case 4: piece(cr, [&](cairo_t* c) { heartPath(c, x, y + 0.2, 0.15); }, inkOf(hex(0xff7fa8)), 0.025, 0.03); break;
      // One stalk leads to the left cherry, ending at y + 0.32, just inside the cherry's top at y
      // + 0.3. Both cherries form one path and so are painted as one piece.
      case 5: strokePath(cr, [&](cairo_t* c) { cairo_move_to(c, x, y + 0.05); cairo_curve_to(c, x - 0.05, y + 0.2, x - 0.15, y + 0.25, x - 0.12, y + 0.32); }, hex(0x5fa35a), 0.03);
              piece(cr, [&](cairo_t* c) { ellipsePath(c, x - 0.12, y + 0.4, 0.1, 0.1); ellipsePath(c, x + 0.1, y + 0.36, 0.1, 0.1); }, inkOf(hex(0xe8405a)), 0.025, 0.03); break;
      case 6: piece(cr, [&](cairo_t* c) { cairo_move_to(c, x, y + 0.05); cairo_curve_to(c, x + 0.16, y + 0.25, x + 0.14, y + 0.45, x, y + 0.45); cairo_curve_to(c, x - 0.14, y + 0.45, x - 0.16, y + 0.25, x, y + 0.05); cairo_close_path(c); }, inkOf(hex(0x8fd4f0)), 0.025, 0.03); break;
      default: hairAccessoryBow(cr, x, y + 0.15, 0.32, inkOf(hex(0xc9b6f2))); break;
    }
  });
}

void drawBag(cairo_t* cr, int k) {
  static const RGB colours[] = {hex(0xf47f9c), hex(0xc89a78), hex(0x8fb4e8), hex(0xfff0a8), hex(0xc9b6f2),
                                hex(0xe8546b), hex(0xb8ebc8), hex(0xffffff), hex(0x9c6b5a)};
  // The 9 must match the table's length. Bag 9 wraps round to the first colour.
  RGB base = colours[k % 9];
  Ink ink = inkOf(base);
  // A wide stroke in the line colour under a narrower one in the strap colour leaves an outline of
  // (0.12 - 0.07) / 2 = 0.025 on each side. Call it before drawing the bag, so that the bag hides
  // the strap's lower end.
  auto strap = [&](double x0, double y0, double x1, double y1) {
    strokePath(cr, [=](cairo_t* c) { cairo_move_to(c, x0, y0); cairo_line_to(c, x1, y1); }, ink.line, 0.12);
    strokePath(cr, [=](cairo_t* c) { cairo_move_to(c, x0, y0); cairo_line_to(c, x1, y1); }, darker(base, 0.1), 0.07);
  };
  // Bags 4, 5 and 9 are placed from this point; the shoulder bags use fixed positions that match
  // the end of their strap.
  const double hx = -1.45, hy = -3.3;  // the left hand
  switch (k) {
    case 1: strap(0.7, -5.6, -0.85, -3.9); piece(cr, [](cairo_t* c) { roundRect(c, -1.35, -4.2, 0.8, 0.65, 0.2); }, ink, kLw, 0.08);
            piece(cr, [](cairo_t* c) { cairo_move_to(c, -1.35, -4.0); cairo_curve_to(c, -1.1, -3.8, -0.8, -3.8, -0.55, -4.0); cairo_line_to(c, -0.55, -4.15); cairo_line_to(c, -1.35, -4.15); cairo_close_path(c); }, inkOf(darker(base, 0.15)), 0.03, 0.02, false); break;
    case 2: strap(0.7, -5.6, -0.9, -3.8); piece(cr, [](cairo_t* c) { heartPath(c, -1.0, -3.6, 0.45); }, ink, kLw, 0.08); break;
    case 3: for (double s : {1.0, -1.0}) { strokePath(cr, [s](cairo_t* c) { cairo_move_to(c, s * 0.55, -5.72); cairo_curve_to(c, s * 0.6, -5.2, s * 0.62, -4.8, s * 0.7, -4.4); }, ink.line, 0.14); strokePath(cr, [s](cairo_t* c) { cairo_move_to(c, s * 0.55, -5.72); cairo_curve_to(c, s * 0.6, -5.2, s * 0.62, -4.8, s * 0.7, -4.4); }, base, 0.09); } break;  // backpack straps
    // The arc from pi to 2 pi passes over the top and ends level with the basket's rim at hy +
    // 0.25. The basket and then the flowers are painted over it.
    case 4: strokePath(cr, [=](cairo_t* c) { cairo_arc(c, hx, hy + 0.25, 0.35, M_PI, 2 * M_PI); }, hex(0xa87850), 0.08);  // basket
            piece(cr, [=](cairo_t* c) { cairo_move_to(c, hx - 0.5, hy + 0.25); cairo_line_to(c, hx + 0.5, hy + 0.25); cairo_line_to(c, hx + 0.38, hy + 0.85); cairo_line_to(c, hx - 0.38, hy + 0.85); cairo_close_path(c); }, inkOf(hex(0xe0b07a)), kLw, 0.06);
            for (int i = 0; i < 2; ++i) piece(cr, [=](cairo_t* c) { flowerPath(c, hx - 0.2 + i * 0.35, hy + 0.2, 0.14, 5); }, inkOf(i ? hex(0xffb7c9) : hex(0xfff0a8)), 0.025, 0.02);
            break;
    case 5: strokePath(cr, [=](cairo_t* c) { cairo_arc(c, hx, hy + 0.1, 0.3, M_PI, 2 * M_PI); }, ink.line, 0.07);  // tote
            piece(cr, [=](cairo_t* c) { roundRect(c, hx - 0.5, hy + 0.1, 1.0, 0.95, 0.1); }, ink, kLw, 0.08);
            piece(cr, [=](cairo_t* c) { heartPath(c, hx, hy + 0.55, 0.2); }, inkOf(hex(0xffffff)), 0.03, 0.02); break;
    case 6: strap(0.7, -5.6, -0.9, -3.8); piece(cr, [](cairo_t* c) { ellipsePath(c, -1.0, -3.55, 0.42, 0.42); }, ink, kLw, 0.08);
            strokePath(cr, [](cairo_t* c) { cairo_arc(c, -1.0, -3.55, 0.26, 0, 2 * M_PI); }, ink.line, 0.03); break;
    case 7: strap(0.7, -5.6, -0.9, -3.8); piece(cr, [](cairo_t* c) { starPath(c, -1.0, -3.55, 0.55, 0.3, 5); }, inkOf(hex(0xfff0a8)), kLw, 0.08); break;
    case 8: strap(0.7, -5.6, -0.9, -3.8);  // bunny bag
            // The ears come before the head because they reach down to y -3.73, while the head
            // starts at -3.93; the head hides the overlap.
            for (double e : {-0.18, 0.18}) piece(cr, [e](cairo_t* c) { ellipsePath(c, -1.0 + e, -4.05, 0.12, 0.32); }, inkOf(hex(0xffffff)), 0.035, 0.03);
            piece(cr, [](cairo_t* c) { ellipsePath(c, -1.0, -3.55, 0.45, 0.38); }, inkOf(hex(0xffffff)), kLw, 0.08);
            for (double e : {-0.15, 0.15}) fillPath(cr, [e](cairo_t* c) { ellipsePath(c, -1.0 + e, -3.6, 0.04, 0.05); }, hex(0x3a2432));
            break;
    default: strokePath(cr, [=](cairo_t* c) { cairo_arc(c, hx, hy + 0.15, 0.25, M_PI, 2 * M_PI); }, hex(0x9c6b5a), 0.07);  // handbag
             piece(cr, [=](cairo_t* c) { cairo_move_to(c, hx - 0.45, hy + 0.15); cairo_line_to(c, hx + 0.45, hy + 0.15); cairo_line_to(c, hx + 0.55, hy + 0.8); cairo_line_to(c, hx - 0.55, hy + 0.8); cairo_close_path(c); }, ink, kLw, 0.08);
             piece(cr, [=](cairo_t* c) { ellipsePath(c, hx, hy + 0.35, 0.08, 0.08); }, inkOf(kGold), 0.025, 0.02); break;
  }
}

void drawNecklace(cairo_t* cr, int k) {
  const double y = -5.72;
  // dip is where the curve's controls lie, not where the chain hangs: the lowest point is about y
  // + 0.75 * dip - 0.01. The locket's dip of 0.6 gives y + 0.44, which is where the top of its
  // pendant lies, so a new dip means moving the pendant too.
  auto chain = [&](RGB c, double w, double dip) { strokePath(cr, [=](cairo_t* g) { cairo_move_to(g, -0.42, y - 0.05); cairo_curve_to(g, -0.3, y + dip, 0.3, y + dip, 0.42, y - 0.05); }, c, w); };
  switch (k) {
    case 1: chain(hex(0x3a2a3a), 0.1, 0.1); break;                                            // choker
    case 2: chain(kGold, 0.035, 0.5); piece(cr, [=](cairo_t* c) { heartPath(c, 0, y + 0.45, 0.14); }, inkOf(hex(0xff7fa8)), 0.025, 0.03); break;
    // Nine beads run from angle pi to 0, left to right. The sine is positive there and y points
    // down, so the row hangs: bead 4 is lowest, at y + 0.3. Dividing by 8.0 matters, since
    // whole-number division would put the first eight beads in one place.
    case 3: { for (int i = 0; i < 9; ++i) { double t = i / 8.0, a = M_PI * (1 - t); piece(cr, [=](cairo_t* c) { ellipsePath(c, 0.45 * std::cos(a), y + 0.35 * std::sin(a) - 0.05, 0.06, 0.06); }, inkOf(hex(0xfff8f0)), 0.015, 0.02); } } break;
    case 4: chain(hex(0xe8546b), 0.12, 0.08); piece(cr, [=](cairo_t* c) { ellipsePath(c, 0, y + 0.2, 0.14, 0.14); }, inkOf(kGold), 0.03, 0.03); break;  // bell collar
    case 5: chain(hex(0xf47f9c), 0.1, 0.1); hairAccessoryBow(cr, 0, y + 0.08, 0.35, inkOf(hex(0xf47f9c))); break;
    case 6: chain(hex(0xc0c4d0), 0.035, 0.55); piece(cr, [=](cairo_t* c) { starPath(c, 0, y + 0.52, 0.16, 0.07, 5); }, inkOf(kGold), 0.025, 0.03); break;
    case 7: hairAccessoryBow(cr, 0, y + 0.05, 0.42, inkOf(hex(0x5d6f9e))); break;                 // bow tie
    case 8: piece(cr, [=](cairo_t* c) { roundRect(c, -0.55, y - 0.15, 1.1, 0.3, 0.14); }, inkOf(hex(0xe8546b)), kLw, 0.05);  // scarf
            piece(cr, [=](cairo_t* c) { roundRect(c, 0.12, y + 0.05, 0.26, 0.8, 0.08); }, inkOf(hex(0xe8546b)), kLw, 0.05); break;
    case 9: chain(kGold, 0.035, 0.6); piece(cr, [=](cairo_t* c) { ellipsePath(c, 0, y + 0.6, 0.13, 0.16); }, inkOf(kGold), 0.025, 0.03); break;  // locket
    // The same hanging arc with seven flowers in two alternating colours; flower 3 is lowest, at y
    // + 0.28.
    case 10: { for (int i = 0; i < 7; ++i) { double a = M_PI * (1 - i / 6.0); piece(cr, [=](cairo_t* c) { flowerPath(c, 0.48 * std::cos(a), y + 0.3 * std::sin(a) - 0.02, 0.11, 5); }, inkOf(i % 2 ? hex(0xffb7c9) : hex(0xfff0a8)), 0.015, 0.02); } } break;
    default: piece(cr, [=](cairo_t* c) { cairo_move_to(c, -0.08, y); cairo_line_to(c, 0.08, y); cairo_line_to(c, 0.14, y + 0.8); cairo_line_to(c, 0, y + 0.95); cairo_line_to(c, -0.14, y + 0.8); cairo_close_path(c); }, inkOf(hex(0x5d6f9e)), 0.035, 0.04); break;  // tie
  }
}

}  // namespace

// Fills each category's catalogue and registers a drawing under the same name, so that an item's
// index in the catalogue is also the k its draw function receives.
void addAccessories(Registry& r) {
  auto simple = [&](const char* cat, int count, void (*draw)(cairo_t*, int)) {
    auto& c = r.catalogue(cat);
    c.push_back("");  // item 0: nothing worn
    for (int k = 1; k < count; ++k) {
      c.push_back(itemName(cat, k));
      // draw and k are captured by value because the callback can run long after this loop and the
      // lambda around it have ended.
      r.figure(c.back(), [draw, k](cairo_t* cr) { draw(cr, k); });
    }
  };
  // The count includes item 0, so 26 registers hats 1 to 25. Raise it only together with a new
  // case: an unhandled hat would come out blank, and in the other categories the extra number
  // would repeat the default item, as glasses 10 would repeat the monocle of 9.
  simple("Hat", 26, drawHat);
  simple("Glasses", 10, drawGlasses);
  simple("Ears", 8, drawEarrings);
  simple("Purses", 10, drawBag);
  simple("Necks", 12, drawNecklace);
}

}  // namespace artgen
