// Clothes: dresses, shirts, skirts, outerwear, shoes and socks. Shirt, skirt,
// outerwear and the shoe details are tinted, so they are white and greys; the
// rest carry their own colours and patterns.
#include <cmath>

#include "body.h"
#include "registry.h"

namespace artgen {
using namespace body;

namespace {

// Outline width of the main pieces. Smaller parts pass thinner widths of their own.
constexpr double kLw = 0.05;

// Pastel cloth colours for the untinted pieces.
constexpr RGB kCloth[] = {hex(0xffb7c9), hex(0xa9d8f5), hex(0xfff0a8), hex(0xc9b6f2), hex(0xb8ebc8),
                          hex(0xffc8a2), hex(0xf47f9c), hex(0x8fb4e8), hex(0xffffff), hex(0x5d6f9e),
                          hex(0xe8546b), hex(0x9ed6c8)};
// Wraps an index into the twelve colours, so callers can pass products such as k * 5 + 3. Adding
// 12 after the first remainder brings negative indices into range too: 14 gives entry 2 and -1
// gives entry 11.
RGB cloth(int i) { return kCloth[((i % 12) + 12) % 12]; }

enum class Pattern { Plain, Dots, Stripes, Gingham, Hearts, Stars, Flowers, HStripes };

// Fills the current clip with a small repeating pattern.
void patternFill(cairo_t* cr, Pattern p, RGB c, double a = 0.8, double step = 0.32) {
  // The caller must have set a clip: apart from Plain, the pattern is laid over a fixed area far
  // larger than the figure, and nothing here limits it to the garment.
  if (p == Pattern::Plain) return;
  for (double y = -12; y < 1.5; y += step)
    for (double x = -5.5; x < 5.5; x += step) {
      int iy = int(std::lround(y / step)), ix = int(std::lround(x / step));
      // Odd rows shift by half a step. The remainder of a negative odd row is -1, which still
      // counts as true, so the shift also works above the origin, where the clothes lie.
      double ox = (iy % 2) ? step / 2 : 0;
      switch (p) {
        case Pattern::Dots: fillPath(cr, [&](cairo_t* k) { ellipsePath(k, x + ox, y, step * 0.16, step * 0.16); }, c, a); break;
        case Pattern::Hearts: if ((ix + iy) % 2 == 0) fillPath(cr, [&](cairo_t* k) { heartPath(k, x + ox, y, step * 0.22); }, c, a); break;
        case Pattern::Stars: if ((ix + iy) % 2 == 0) fillPath(cr, [&](cairo_t* k) { starPath(k, x + ox, y, step * 0.26, step * 0.11, 5); }, c, a); break;
        case Pattern::Flowers: if ((ix + iy) % 2 == 0) fillPath(cr, [&](cairo_t* k) { flowerPath(k, x + ox, y, step * 0.2, 5); }, c, a); break;
        case Pattern::Stripes: if (ix % 2 == 0) fillPath(cr, [&](cairo_t* k) { cairo_rectangle(k, x, -12, step / 2, 14); }, c, a * 0.6); break;
        // The band spans the whole width by itself, so it is drawn for the single column with ix
        // == 0. Without that test each column would lay another translucent band on top and the
        // colour would build up.
        case Pattern::HStripes: if (ix == 0 && iy % 2 == 0) fillPath(cr, [&](cairo_t* k) { cairo_rectangle(k, -6, y, 12, step / 2); }, c, a * 0.6); break;
        case Pattern::Gingham:
          if (ix % 2 == 0) fillPath(cr, [&](cairo_t* k) { cairo_rectangle(k, x, -12, step / 2, 14); }, c, a * 0.35);
          if (ix == 0 && iy % 2 == 0) fillPath(cr, [&](cairo_t* k) { cairo_rectangle(k, -6, y, 12, step / 2); }, c, a * 0.35);
          break;
        default: break;
      }
    }
}

// A piece with a pattern laid inside before its outline.
void patterned(cairo_t* cr, const PathFn& path, const Ink& ink, Pattern p, RGB pc, double shade = 0.12) {
  // The line width of 0 leaves the outline for the end, after the pattern, which would otherwise
  // run over its inner half. `path` is used for the fill, the clip and the stroke, so it must
  // produce the same outline each time it is called.
  piece(cr, path, ink, 0, shade, true);
  cairo_save(cr);
  // A path left on the context would become part of the clip, so it is dropped before the shape is
  // added.
  cairo_new_path(cr);
  path(cr);
  cairo_clip(cr);
  patternFill(cr, p, pc);
  cairo_restore(cr);
  strokePath(cr, path, ink.line, kLw);
}

// Erases to full transparency whatever the current target holds inside the neck shape. It
// therefore has to run inside a group that holds the garment alone; straight on the canvas it
// would also cut a hole in anything drawn earlier. The save and restore bring the normal operator
// back.
void clearNeckline(cairo_t* cr, int neck) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_new_path(cr);
  switch (neck) {
    case 0: ellipsePath(cr, 0, kNeckBaseY - 0.05, 0.42, 0.2); break;                     // round
    case 1: cairo_move_to(cr, -0.45, -5.9); cairo_line_to(cr, 0, -5.25); cairo_line_to(cr, 0.45, -5.9); cairo_close_path(cr); break;  // V
    case 2: roundRect(cr, -0.42, -6.0, 0.84, 0.42, 0.08); break;                          // square
    // This shape ends at y = -5.88, just above a top's upper edge at -5.86, so the cloth keeps its
    // full height. The round neck, by comparison, cuts down to -5.63.
    case 3: ellipsePath(cr, 0, kNeckBaseY - 0.2, 0.3, 0.1); break;                        // high / turtleneck
    default: ellipsePath(cr, 0, kNeckBaseY + 0.02, 0.55, 0.26); break;                    // wide
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- shirts
struct TopStyle {
  int sleeve;     // 0 none, 1 puff, 2 short, 3 long, 4 bell, 5 three-quarter
  int neck;       // see clearNeckline
  double hem;     // y of the hem
  int hemShape;   // 0 straight, 1 peplum, 2 rounded, 3 knot
  Pattern pattern;
};

// Styles are numbered from 1, because item 0 of the list is the empty one. k = 1 takes the first
// row and k = 20 would take it again; k = 0 would index before the table, so callers start at 1.
TopStyle topStyle(int k) {
  static const TopStyle t[] = {
      {2, 0, -4.15, 0, Pattern::Plain},    {1, 0, -4.2, 0, Pattern::Plain},   {3, 3, -4.0, 0, Pattern::HStripes},
      {0, 2, -4.3, 0, Pattern::Plain},     {2, 1, -4.1, 2, Pattern::Dots},    {4, 4, -4.25, 1, Pattern::Plain},
      {5, 0, -3.9, 2, Pattern::Plain},     {1, 2, -4.6, 3, Pattern::Plain},   {3, 0, -3.75, 2, Pattern::Plain},
      {2, 4, -4.2, 1, Pattern::Stars},     {0, 1, -4.0, 0, Pattern::Stripes}, {0, 3, -3.55, 2, Pattern::Plain},
      {1, 4, -4.3, 1, Pattern::Hearts},    {2, 3, -4.0, 0, Pattern::Gingham}, {4, 0, -4.15, 2, Pattern::Plain},
      {5, 2, -4.1, 0, Pattern::Flowers},   {3, 4, -3.8, 2, Pattern::Dots},    {2, 0, -4.55, 0, Pattern::Plain},
      {1, 1, -4.1, 1, Pattern::Plain}};
  return t[(k - 1) % 19];
}

// Draws the bodice with its pattern, cuts the neckline, then adds the sleeves. drawDress uses it
// as well, for the upper half of a dress, with a hem just below the waist.
void drawTop(cairo_t* cr, const TopStyle& t, const Ink& ink, RGB pc) {
  double y0 = -5.86;
  auto body = [&](cairo_t* c) {
    // The bodice stops at the waist and the flared part begins 0.02 higher, so the two overlap.
    // The flare ends 0.25 below the style's hem: -4.25 becomes -4.0, before the bumps.
    if (t.hemShape == 1) {  // peplum: flares below the waist
      torsoPath(c, y0, kWaistY, 0.08);
      skirtPath(c, kWaistY - 0.02, t.hem + 0.25, torsoHalf(kWaistY) + 0.08, 1.05, 5, 0.06);
    } else if (t.hemShape == 2) {
      torsoPath(c, y0, t.hem - 0.1, 0.09);
      // The ellipse turns the straight lower edge into a curve. Its centre is 0.12 above the hem
      // and its radius 0.14, so the lowest point is 0.02 below the hem.
      ellipsePath(c, 0, t.hem - 0.12, torsoHalf(t.hem) + 0.09, 0.14);
    } else {
      torsoPath(c, y0, t.hem, 0.08);
    }
  };
  // The sleeve lengths are positions along the arm as armPoint counts them, with 0.5 at the elbow
  // and 1 at the wrist. The last argument is the flare: the bell's 0.2 gives a half width of about
  // 0.40 at its end, against about 0.23 for the plain long sleeve.
  auto sleeve = [&](double side) {
    switch (t.sleeve) {
      case 1: piece(cr, [=](cairo_t* c) { ellipsePath(c, side * 0.98, -5.25, 0.36, 0.34); }, ink, kLw, 0.1); break;
      case 2: piece(cr, [=](cairo_t* c) { armPath(c, side, 0.0, 0.35, 0.08, 0.06); }, ink, kLw, 0.08); break;
      case 3: piece(cr, [=](cairo_t* c) { armPath(c, side, 0.0, 0.93, 0.07, 0.02); }, ink, kLw, 0.08); break;
      case 4: piece(cr, [=](cairo_t* c) { armPath(c, side, 0.0, 0.92, 0.06, 0.2); }, ink, kLw, 0.08); break;
      case 5: piece(cr, [=](cairo_t* c) { armPath(c, side, 0.0, 0.7, 0.07, 0.05); }, ink, kLw, 0.08); break;
      default: break;
    }
  };
  // The group keeps the neckline's clearing away from the rest of the canvas. The sleeves follow
  // after the group is painted, so the cut cannot reach them and they cover the bodice's sides.
  cairo_push_group(cr);
  patterned(cr, body, ink, t.pattern, pc);
  if (t.hemShape == 3)  // a knot at the front of a cropped top
    piece(cr, [&](cairo_t* c) { ellipsePath(c, 0.25, t.hem + 0.05, 0.16, 0.12); }, ink, kLw, 0.04);
  clearNeckline(cr, t.neck);
  // The neckline edge.
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  sleeve(1);
  sleeve(-1);
}

// Shirt details in their own colours: collars, bows, buttons, prints.
void drawTopExtra(cairo_t* cr, int k) {
  // Steps of 5 through twelve colours meet each colour once before repeating, so neighbouring
  // items differ. k = 7 gives 38, which wraps to entry 2, and the motif 7 % 6 = 1, the buttons.
  RGB c = cloth(k * 5 + 3);
  Ink in = inkOf(c);
  switch (k % 6) {
    case 0:  // sailor-ish collar with a bow
      // The callback ignores its argument and draws the right half only; the flipping is left to
      // mirrored().
      mirrored(cr, [&](double) { piece(cr, [](cairo_t* g) { cairo_move_to(g, 0.05, -5.7); cairo_curve_to(g, 0.4, -5.8, 0.7, -5.7, 0.78, -5.5); cairo_curve_to(g, 0.6, -5.3, 0.3, -5.25, 0.05, -5.4); cairo_close_path(g); }, inkOf(hex(0xffffff)), kLw, 0.04); });
      hairAccessoryBow(cr, 0, -5.42, 0.45, in);
      break;
    case 1:  // buttons down the front
      for (int i = 0; i < 3; ++i) piece(cr, [&, i](cairo_t* g) { ellipsePath(g, 0, -5.45 + i * 0.32, 0.07, 0.07); }, in, 0.03, 0.02, false);
      break;
    case 2:  // a heart print
      piece(cr, [](cairo_t* g) { heartPath(g, 0.0, -4.85, 0.24); }, in, kLw, 0.05);
      break;
    case 3:  // peter pan collar
      mirrored(cr, [&](double) { piece(cr, [](cairo_t* g) { cairo_move_to(g, 0.02, -5.78); cairo_curve_to(g, 0.5, -5.8, 0.62, -5.5, 0.45, -5.38); cairo_curve_to(g, 0.3, -5.3, 0.05, -5.45, 0.02, -5.6); cairo_close_path(g); }, inkOf(hex(0xffffff)), kLw, 0.04); });
      break;
    case 4:  // a star badge and cuffs
      piece(cr, [](cairo_t* g) { starPath(g, -0.42, -5.05, 0.16, 0.07, 5); }, inkOf(hex(0xffe07a)), 0.03, 0.03);
      break;
    default:  // a ribbon tie
      piece(cr, [](cairo_t* g) { cairo_move_to(g, -0.08, -5.7); cairo_line_to(g, 0.08, -5.7); cairo_line_to(g, 0.14, -4.95); cairo_line_to(g, 0, -4.82); cairo_line_to(g, -0.14, -4.95); cairo_close_path(g); }, in, 0.035, 0.04);
      break;
  }
}

// ---------------------------------------------------------------- skirts
struct SkirtStyle {
  int kind;     // 0 a-line, 1 pleated, 2 tiered, 3 tutu, 4 shorts, 5 trousers, 6 bubble, 7 long
  double hem;
  // Half width at the hem. Shorts and trousers take their width from the legs, so their rows hold
  // 0 and it is not read.
  double flare;
};

// Counted from 1 like topStyle, with 19 rows as well; addClothes relies on that when it fills
// shirts and skirts in one loop.
SkirtStyle skirtStyle(int k) {
  static const SkirtStyle s[] = {
      {0, -3.0, 1.2},  {1, -2.9, 1.25}, {2, -2.6, 1.35}, {3, -2.95, 1.55}, {4, -2.8, 0},    {7, -1.2, 1.35},
      {6, -3.05, 1.2}, {1, -2.3, 1.3},  {5, -0.5, 0},    {0, -2.1, 1.4},   {2, -1.9, 1.5},  {3, -2.6, 1.7},
      {4, -3.05, 0},   {0, -3.15, 1.05}, {7, -0.7, 1.5}, {1, -3.1, 1.2},   {6, -2.6, 1.3},  {5, -1.5, 0},
      {2, -3.0, 1.3}};
  return s[(k - 1) % 19];
}

void drawSkirt(cairo_t* cr, const SkirtStyle& s, const Ink& ink) {
  // At the waist the torso's half width is 0.7, so the skirt starts 0.78 wide to each side at y =
  // -4.43. The waistband at the end of the function is 0.02 wider and spans -4.48 to -4.26, which
  // hides the upper edge of every kind.
  double top = torsoHalf(kWaistY) + 0.08, y0 = kWaistY - 0.08;
  switch (s.kind) {
    case 0: piece(cr, [=](cairo_t* c) { skirtPath(c, y0, s.hem, top, s.flare); }, ink, kLw, 0.12); break;
    case 1:
      piece(cr, [=](cairo_t* c) { skirtPath(c, y0, s.hem, top, s.flare, 8, 0.05); }, ink, kLw, 0.12);
      for (int i = 1; i < 8; ++i) strokePath(cr, [=](cairo_t* c) { double u = -1 + 2.0 * i / 8; cairo_move_to(c, u * top, y0 + 0.15); cairo_line_to(c, u * s.flare, s.hem); }, ink.line, 0.03, 0.8);
      break;
    case 2: {
      int n = 3;
      // The lowest tier comes first, so each shorter one lies over the one below it. Each tier
      // starts at the waist, which leaves no gap between them. With hem -2.6 and flare 1.35 the
      // top tier ends at y = -3.82 with a half width of 0.97.
      for (int i = n - 1; i >= 0; --i) {
        double h = y0 + (s.hem - y0) * (i + 1) / n;
        double w = top + (s.flare - top) * (i + 1) / n;
        piece(cr, [=](cairo_t* c) { skirtPath(c, y0, h, top, w, 6 + 2 * i, 0.06); }, ink, kLw, 0.1);
      }
      break;
    }
    case 3:
      // The layers get longer and narrower as they are drawn. Hem -2.95 and flare 1.55 give ends
      // at -3.25, -3.10 and -2.95 with half widths 1.55, 1.40 and 1.25, so the first layer still
      // shows at the sides.
      for (int i = 0; i < 3; ++i)
        piece(cr, [=](cairo_t* c) { skirtPath(c, y0, s.hem - 0.15 * (2 - i), top, s.flare - 0.15 * i, 9, 0.08); }, ink, kLw, 0.1);
      break;
    // Both kinds share this drawing and differ only in the hem that their row gives, for example
    // -2.8 for shorts and -0.5 for trousers.
    case 4: case 5: {  // shorts and trousers: hips and two legs
      auto p = [=](cairo_t* c) {
        torsoPath(c, y0, kCrotchY + 0.02, 0.08);
        legPath(c, 1, kCrotchY - 0.2, s.hem, 0.1);
        legPath(c, -1, kCrotchY - 0.2, s.hem, 0.1);
      };
      piece(cr, p, ink, kLw, 0.1);
      strokePath(cr, [=](cairo_t* c) { cairo_move_to(c, 0, y0 + 0.3); cairo_line_to(c, 0, kCrotchY + 0.05); }, ink.line, 0.03);
      break;
    }
    case 6:
      piece(cr, [=](cairo_t* c) {
        cairo_move_to(c, -top, y0);
        cairo_line_to(c, top, y0);
        // The sides swell past the flare and come back in, so the hem is 0.25 narrower than the
        // flare on each side. That gathered edge makes the bubble: flare 1.2 ends at x = 0.95.
        cairo_curve_to(c, s.flare + 0.3, y0 + 0.3, s.flare + 0.2, s.hem - 0.1, s.flare - 0.25, s.hem);
        cairo_curve_to(c, 0.4, s.hem + 0.15, -0.4, s.hem + 0.15, -s.flare + 0.25, s.hem);
        cairo_curve_to(c, -s.flare - 0.2, s.hem - 0.1, -s.flare - 0.3, y0 + 0.3, -top, y0);
        cairo_close_path(c);
      }, ink, kLw, 0.12);
      break;
    default:
      piece(cr, [=](cairo_t* c) { skirtPath(c, y0, s.hem, top, s.flare, 0); }, ink, kLw, 0.12);
      // Three folds start at half the waist to the left, the middle and half to the right. They
      // spread with the flare but stop at 0.95 of it, a little inside the true fan.
      for (int i = 1; i < 4; ++i) strokePath(cr, [=](cairo_t* c) { double u = -1 + 2.0 * i / 4; cairo_move_to(c, u * top, y0 + 0.5); cairo_curve_to(c, u * top, y0 + 1.5, u * s.flare * 0.9, s.hem - 0.8, u * s.flare * 0.95, s.hem); }, ink.line, 0.028, 0.7);
      break;
  }
  // Waistband.
  piece(cr, [=](cairo_t* c) { torsoPath(c, y0 - 0.05, y0 + 0.17, 0.1); }, ink, kLw, 0.04, false);
}

// `s` must be the style of the skirt with the same k, because the lace and the heart are placed
// from its hem. addClothes passes one SkirtStyle to both drawings.
void drawSkirtExtra(cairo_t* cr, int k, const SkirtStyle& s) {
  RGB c = cloth(k * 7 + 1);
  Ink in = inkOf(c);
  double y0 = kWaistY - 0.08;
  switch (k % 5) {
    case 0: hairAccessoryBow(cr, 0.45, y0 + 0.08, 0.4, in); break;
    case 1: piece(cr, [=](cairo_t* g) { torsoPath(g, y0 - 0.05, y0 + 0.17, 0.11); }, in, kLw, 0.03, false);
            piece(cr, [=](cairo_t* g) { roundRect(g, -0.15, y0 - 0.08, 0.3, 0.28, 0.05); }, inkOf(hex(0xffe07a)), 0.035, 0.03, false); break;
    case 2:  // lace along the hem
      // The lace follows the hem's width. On a skirt eleven scallops run from one end to the
      // other: flare 1.25 spaces them 0.25 apart, and at 0.26 wide they just overlap.
      if (s.kind == 4 || s.kind == 5) { for (double sd : {1.0, -1.0}) for (int i = 0; i < 4; ++i) piece(cr, [=](cairo_t* g) { ellipsePath(g, sd * (legCenter(s.hem) - 0.3 + i * 0.2), s.hem + 0.03, 0.1, 0.07); }, inkOf(hex(0xffffff)), 0.025, 0.0, false); }
      else for (int i = 0; i <= 10; ++i) piece(cr, [=](cairo_t* g) { double x = -s.flare + 2 * s.flare * i / 10; ellipsePath(g, x, s.hem + 0.04, 0.13, 0.09); }, inkOf(hex(0xffffff)), 0.025, 0.0, false);
      break;
    // The heart sits 0.2 below the middle between waist and hem, so it moves down with longer
    // skirts: a hem of -2.3 puts it at y = -3.165.
    case 3: for (int i = 0; i < 2; ++i) piece(cr, [=](cairo_t* g) { ellipsePath(g, -0.55 + i * 1.1, y0 + 0.45, 0.06, 0.06); }, in, 0.03, 0.02, false);
            piece(cr, [=](cairo_t* g) { heartPath(g, 0.55, (y0 + s.hem) / 2 + 0.2, 0.16); }, inkOf(hex(0xff8fa8)), 0.03, 0.03); break;
    default: // suspender straps
      mirrored(cr, [&](double) { piece(cr, [=](cairo_t* g) { cairo_move_to(g, 0.4, y0 + 0.05); cairo_line_to(g, 0.55, -5.6); cairo_line_to(g, 0.7, -5.6); cairo_line_to(g, 0.55, y0 + 0.05); cairo_close_path(g); }, in, 0.03, 0.02, false); });
      break;
  }
}

// ---------------------------------------------------------------- dresses
struct DressStyle {
  // Both use the numbers of TopStyle, since drawDress hands them on to drawTop.
  int sleeve, neck;
  double hem, flare;
  // Number of bumps along the hem. 0 gives a smooth hem, and drawDress then adds fold lines.
  int wave;
  Pattern pattern;
  // Index for cloth(). Entry 8 is white, which drawDress treats separately when it picks the
  // pattern's colour.
  int colour;
};

// Eleven rows counted from 1, so k must be at least 1; addClothes asks for 1 to 11.
DressStyle dressStyle(int k) {
  static const DressStyle d[] = {
      {1, 0, -2.7, 1.35, 0, Pattern::Plain, 0},   {0, 2, -2.4, 1.4, 7, Pattern::Dots, 1},
      {2, 4, -1.5, 1.5, 0, Pattern::Flowers, 2},  {3, 0, -2.9, 1.25, 0, Pattern::Gingham, 3},
      {1, 1, -2.2, 1.6, 9, Pattern::Plain, 4},    {4, 3, -0.8, 1.6, 0, Pattern::Plain, 5},
      {0, 0, -2.75, 1.3, 0, Pattern::Stripes, 6}, {2, 2, -2.5, 1.45, 6, Pattern::Hearts, 7},
      {5, 4, -1.8, 1.55, 0, Pattern::Stars, 9},   {1, 3, -3.0, 1.2, 8, Pattern::Plain, 10},
      {3, 2, -2.3, 1.4, 0, Pattern::Dots, 11}};
  return d[(k - 1) % 11];
}

void drawDress(cairo_t* cr, const DressStyle& d) {
  RGB base = cloth(d.colour);
  Ink ink = inkOf(base);
  // A lighter shade of white would not show, so the white cloth takes a pink pattern instead.
  RGB pc = d.colour == 8 ? hex(0xffb7c9) : lighter(base, 0.75);
  // Stripes and gingham use a darker shade of the cloth. This comes second and so replaces the
  // choice above, even for white cloth.
  if (d.pattern == Pattern::Stripes || d.pattern == Pattern::Gingham) pc = darker(base, 0.25);
  // The bodice ends at y = -4.30 and the skirt begins at -4.40. As the skirt is drawn afterwards,
  // it covers the bodice's lower outline and no seam opens at the waist.
  TopStyle t{d.sleeve, d.neck, kWaistY + 0.05, 0, d.pattern};
  drawTop(cr, t, ink, pc);
  double top = torsoHalf(kWaistY) + 0.08;
  patterned(cr, [=](cairo_t* c) { skirtPath(c, kWaistY - 0.05, d.hem, top, d.flare, d.wave, 0.08); }, ink, d.pattern, pc);
  if (d.wave == 0)
    for (int i = 1; i < 4; ++i) strokePath(cr, [=](cairo_t* c) { double u = -1 + 2.0 * i / 4; cairo_move_to(c, u * top, kWaistY + 0.4); cairo_line_to(c, u * d.flare * 0.9, d.hem - 0.05); }, ink.line, 0.028, 0.6);
}

void drawDressExtra(cairo_t* cr, int k, const DressStyle& d) {
  // The colour and the motif both follow k, so they are tied together: the apron and the frill
  // fall on odd k and are white, while the sash and the collar fall on even k and take a darker
  // shade of the dress.
  RGB c = k % 2 ? hex(0xffffff) : darker(cloth(d.colour), 0.3);
  Ink in = inkOf(c);
  switch (k % 4) {
    // Grown by 0.12 against the bodice's 0.08, so the sash covers the dress's outline at the
    // waist.
    case 0: piece(cr, [=](cairo_t* g) { torsoPath(g, kWaistY - 0.1, kWaistY + 0.12, 0.12); }, in, kLw, 0.03, false);
            hairAccessoryBow(cr, 0, kWaistY, 0.5, in); break;
    case 1:  // apron
      piece(cr, [=](cairo_t* g) { cairo_move_to(g, -0.55, kWaistY); cairo_line_to(g, 0.55, kWaistY); cairo_curve_to(g, 0.75, kWaistY + 0.8, 0.7, d.hem + 0.6, 0.6, d.hem + 0.35); cairo_curve_to(g, 0.2, d.hem + 0.45, -0.2, d.hem + 0.45, -0.6, d.hem + 0.35); cairo_curve_to(g, -0.7, d.hem + 0.6, -0.75, kWaistY + 0.8, -0.55, kWaistY); cairo_close_path(g); }, in, kLw, 0.06);
      break;
    case 2:  // collar and buttons
      mirrored(cr, [&](double) { piece(cr, [](cairo_t* g) { cairo_move_to(g, 0.02, -5.78); cairo_curve_to(g, 0.5, -5.8, 0.62, -5.5, 0.45, -5.38); cairo_curve_to(g, 0.3, -5.3, 0.05, -5.45, 0.02, -5.6); cairo_close_path(g); }, in, kLw, 0.04); });
      for (int i = 0; i < 3; ++i) piece(cr, [&, i](cairo_t* g) { ellipsePath(g, 0, -5.2 + i * 0.3, 0.06, 0.06); }, inkOf(hex(0xffd36e)), 0.025, 0.02, false);
      break;
    default:  // frill along the hem
      // Thirteen ellipses are spaced a sixth of the flare apart. Even at flare 1.5 that is 0.25,
      // less than their width of 0.30, so they overlap into one unbroken frill.
      for (int i = 0; i <= 12; ++i) piece(cr, [=](cairo_t* g) { double x = -d.flare + 2 * d.flare * i / 12; ellipsePath(g, x, d.hem + 0.06, 0.15, 0.1); }, in, 0.025, 0.0, false);
      break;
  }
}

// ---------------------------------------------------------------- outerwear
struct OuterStyle {
  int kind;  // 0 cardigan, 1 jacket, 2 cape, 3 long coat, 4 vest, 5 bolero, 6 hoodie
  double hem;
};

// Fourteen rows counted from 1. Kinds repeat with other hems: k = 1 and k = 8 are both cardigans,
// ending at -3.7 and -3.1.
OuterStyle outerStyle(int k) {
  static const OuterStyle o[] = {{0, -3.7}, {1, -3.5}, {2, -3.9}, {3, -1.6}, {4, -3.9}, {5, -4.8}, {6, -3.6},
                                 {0, -3.1}, {1, -2.9}, {2, -3.2}, {3, -2.3}, {2, -2.2}, {1, -4.3}, {4, -3.5}};
  return o[(k - 1) % 14];
}

void drawOuter(cairo_t* cr, const OuterStyle& o, const Ink& ink) {
  // Returns a path function for one side that holds copies of `side` and the style, so it does not
  // depend on this call's variables when piece runs it.
  auto panel = [&](double side) {
    // One front panel from the shoulder down to the hem, leaving the middle open.
    return [=](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, side * 0.3, -5.86);
      cairo_line_to(c, side * (torsoHalf(-5.6) + 0.14), -5.62);
      for (int i = 1; i <= 12; ++i) {
        double y = -5.6 + (o.hem + 5.6) * i / 12;
        // Down to the hips the edge follows the torso 0.14 outside the skin. Further down the
        // torso's width is held at its value for y = -3.2, and the sloping term takes over once it
        // is larger, so long coats widen: at y = -1.6 it gives 0.95 + 1.9 * 0.16 = 1.254 against
        // about 1.0. Taking the larger of the two avoids a step.
        double w = std::max(torsoHalf(std::min(y, -3.2)) + 0.14, y > -3.5 ? 0.95 + (y + 3.5) * 0.16 : 0);
        cairo_line_to(c, side * w, y);
      }
      // The inner edge stays 0.22 from the middle at the hem, which leaves an opening 0.44 wide
      // between the two panels for the shirt to show.
      cairo_line_to(c, side * 0.22, o.hem + 0.05);
      cairo_curve_to(c, side * 0.2, -4.5, side * 0.08, -5.3, side * 0.3, -5.86);
      cairo_close_path(c);
    };
  };
  // Sleeves are drawn before the panels in each kind that has them, so the panels cover the tops
  // of the arms. The usual 0.95 with grow 0.1 goes beyond a long shirt sleeve's 0.93 with 0.07,
  // but a bell sleeve's flare is wider than these ends.
  auto sleeves = [&](double grow, double t1) {
    for (double s : {1.0, -1.0}) piece(cr, [=](cairo_t* c) { armPath(c, s, 0.0, t1, grow, 0.04); }, ink, kLw, 0.08);
  };
  switch (o.kind) {
    case 2: {  // cape with a round collar
      // The cape is a skirt shape hung from the neck, 0.45 wide to each side at the top and 1.75
      // at the hem. It covers the arms, so it has no sleeves.
      piece(cr, [=](cairo_t* c) { skirtPath(c, -5.9, o.hem, 0.45, 1.75, 0, 0); }, ink, kLw, 0.14);
      strokePath(cr, [](cairo_t* c) { cairo_move_to(c, 0, -5.6); cairo_line_to(c, 0, -4.2); }, ink.line, 0.03);
      break;
    }
    case 4:  // vest
      for (double s : {1.0, -1.0}) piece(cr, panel(s), ink, kLw, 0.1);
      break;
    case 5:  // short bolero with puffed sleeves
      sleeves(0.1, 0.45);
      for (double s : {1.0, -1.0}) piece(cr, panel(s), ink, kLw, 0.1);
      break;
    case 6:  // hoodie: a hood behind the neck
      sleeves(0.09, 0.94);
      // Drawn between the sleeves and the panels: the hood lies over the shoulders while the
      // panels hide its lower front. The darker tint sets it back.
      piece(cr, [](cairo_t* c) { ellipsePath(c, 0, -5.82, 0.95, 0.28); }, kTintDark, kLw, 0.05, false);
      for (double s : {1.0, -1.0}) piece(cr, panel(s), ink, kLw, 0.1);
      for (double s : {1.0, -1.0}) strokePath(cr, [=](cairo_t* c) { cairo_move_to(c, s * 0.3, -5.7); cairo_line_to(c, s * 0.32, -5.0); }, ink.line, 0.04);
      break;
    default:
      sleeves(0.1, 0.95);
      for (double s : {1.0, -1.0}) piece(cr, panel(s), ink, kLw, 0.1);
      if (o.kind == 1 || o.kind == 3)  // lapels
        for (double s : {1.0, -1.0}) piece(cr, [=](cairo_t* c) { cairo_move_to(c, s * 0.3, -5.86); cairo_line_to(c, s * 0.62, -5.5); cairo_line_to(c, s * 0.36, -5.0); cairo_line_to(c, s * 0.22, -4.9); cairo_close_path(c); }, kTintDark, kLw, 0.04, false);
      break;
  }
}

void drawOuterExtra(cairo_t* cr, int k, const OuterStyle& o) {
  // Every third item is gold. For the others, steps of 3 through twelve colours reach only entries
  // 2, 5, 8 and 11.
  RGB c = k % 3 == 0 ? hex(0xffd36e) : cloth(k * 3 + 2);
  Ink in = inkOf(c);
  switch (o.kind) {
    case 2: hairAccessoryBow(cr, 0, -5.65, 0.5, in); break;
    case 3: case 1:
      // The front is open in the middle, so the buttons sit at x = 0.38 on one panel. They are not
      // mirrored, unlike the pockets.
      for (int i = 0; i < 3; ++i) piece(cr, [&, i](cairo_t* g) { ellipsePath(g, 0.38, -4.8 + i * 0.45, 0.07, 0.07); }, in, 0.03, 0.02, false);
      mirrored(cr, [&](double) { piece(cr, [=](cairo_t* g) { roundRect(g, 0.45, -4.0, 0.36, 0.28, 0.06); }, in, 0.03, 0.02, false); });
      break;
    // The knobs lie at the lower ends of the two cords that drawOuter strokes down to (0.32, -5.0)
    // on each side. Moving the cords means moving these as well.
    case 6: mirrored(cr, [&](double) { piece(cr, [=](cairo_t* g) { ellipsePath(g, 0.32, -4.95, 0.06, 0.06); }, in, 0.025, 0.02, false); }); break;
    default:
      for (int i = 0; i < 4; ++i) piece(cr, [&, i](cairo_t* g) { ellipsePath(g, 0.3, -5.35 + i * 0.35, 0.06, 0.06); }, in, 0.025, 0.02, false);
      break;
  }
}

// ---------------------------------------------------------------- shoes
struct ShoeStyle {
  // 0 flat, 1 mary jane, 2 ankle boot, 3 tall boot, 4 sneaker, 5 sandal, 6 ballet,
  // 7 bunny slipper, 8 loafer, 9 platform, 10 rain boot, 11 high-top, 12 gladiator sandal,
  // 13 pointed pump, 14 ankle strap
  int kind;
  // Index for cloth(), apart from a flat shoe with 8, which shoeOne turns brown. It affects the
  // shoe only, as the details are drawn in tint colours.
  int colour;
};

// Counted from 0, unlike the other style tables, because the shoe lists have no empty first item.
ShoeStyle shoeStyle(int k) {
  // Entry 15 is the event boot's detail (ShoesEx only).
  static const ShoeStyle s[] = {{0, 8},  {1, 10}, {2, 5},  {3, 9},   {4, 8},  {5, 2},  {6, 0},  {7, 8},
                                {8, 3},  {9, 6},  {10, 11}, {11, 1}, {12, 4}, {13, 7}, {14, 9}, {3, 10}};
  return s[k % 16];
}

// Draws one foot's shoe, or with `detail` only the tintable part that goes into a sprite of its
// own. Both modes use the same x and y, so the detail lands in the right place on the shoe of the
// same style. A new kind needs a branch in both halves, or it gets the plain toe and the default
// ornament.
void shoeOne(cairo_t* cr, const ShoeStyle& s, bool detail, double side) {
  RGB base = s.kind == 0 && s.colour == 8 ? hex(0x9c6b5a) : cloth(s.colour);
  Ink ink = inkOf(base);
  double x = 0.43 * side, y = -0.22;
  // The lowest point of this front is y = -0.07, level with the bare foot's sole in footPath.
  auto toe = [=](cairo_t* c) {
    cairo_move_to(c, x - 0.27, y - 0.12);
    cairo_curve_to(c, x - 0.3, y + 0.24, x + 0.3, y + 0.24, x + 0.29, y - 0.12);
    cairo_curve_to(c, x + 0.25, y - 0.3, x - 0.25, y - 0.3, x - 0.27, y - 0.12);
    cairo_close_path(c);
  };
  auto pointed = [=](cairo_t* c) {
    cairo_move_to(c, x - 0.25, y - 0.16);
    cairo_curve_to(c, x - 0.3, y + 0.08, x - 0.05, y + 0.3, x + 0.02, y + 0.34);
    cairo_curve_to(c, x + 0.1, y + 0.3, x + 0.3, y + 0.08, x + 0.26, y - 0.16);
    cairo_curve_to(c, x + 0.22, y - 0.3, x - 0.22, y - 0.3, x - 0.25, y - 0.16);
    cairo_close_path(c);
  };
  auto squared = [=](cairo_t* c) { roundRect(c, x - 0.3, y - 0.3, 0.6, 0.48, 0.16); };
  if (!detail) {
    if (s.kind == 2 || s.kind == 3 || s.kind == 10 || s.kind == 11) {
      // Shaft heights for the ankle boot, tall boot, rain boot and high-top. The tall boot ends
      // just below the knee at -1.9. Shafts are drawn before the front of the shoe, which then
      // covers their lower end at -0.25.
      double top = s.kind == 2 ? -0.95 : s.kind == 3 ? -1.85 : s.kind == 10 ? -1.4 : -0.72;
      double grow = s.kind == 10 ? 0.14 : 0.07;
      piece(cr, [=](cairo_t* c) { legPath(c, side, top, -0.25, grow); }, ink, kLw, 0.08);
      if (s.kind == 10)  // the rain boot's rolled rim
        piece(cr, [=](cairo_t* c) { legPath(c, side, top - 0.04, top + 0.16, 0.18); }, inkOf(darker(base, 0.1)), kLw, 0.04);
    }
    if (s.kind == 12)  // straps criss-crossing up the shin
      for (int i = 0; i < 4; ++i) {
        double yy = -0.55 - i * 0.26;
        // Each strap is stroked twice along the same line, first 0.09 wide in the line colour and
        // then 0.05 in the shoe's colour. That leaves an edge of 0.02 on both sides. The width
        // comes from the leg at that height, so the straps narrow towards the ankle.
        strokePath(cr, [=](cairo_t* c) {
          double w = legHalf(yy) + 0.03, cx = side * legCenter(yy);
          cairo_move_to(c, cx - w, yy);
          cairo_line_to(c, cx + w, yy - 0.13);
        }, ink.line, 0.09);
        strokePath(cr, [=](cairo_t* c) {
          double w = legHalf(yy) + 0.03, cx = side * legCenter(yy);
          cairo_move_to(c, cx - w, yy);
          cairo_line_to(c, cx + w, yy - 0.13);
        }, base, 0.05);
      }
    if (s.kind == 14 || s.kind == 5) {  // a strap round the ankle
      piece(cr, [=](cairo_t* c) { legPath(c, side, -0.62, -0.5, 0.05); }, ink, 0.03, 0.02, false);
      // This short piece joins the ankle band to the shoe. It ends at y = -0.25, under the front
      // that is drawn later, so its lower end does not show.
      piece(cr, [=](cairo_t* c) { roundRect(c, x - 0.05, -0.55, 0.1, 0.3, 0.04); }, ink, 0.03, 0.02, false);
    }
    if (s.kind == 7) {
      piece(cr, [=](cairo_t* c) { ellipsePath(c, x, y - 0.02, 0.34, 0.26); }, inkOf(hex(0xffffff)), kLw, 0.06);
      for (double e : {-0.12, 0.12}) piece(cr, [=](cairo_t* c) { ellipsePath(c, x + e, y - 0.35, 0.07, 0.2); }, inkOf(hex(0xffffff)), 0.035, 0.03);
      // The slipper is complete here; going on would draw the ordinary front over it and its ears.
      return;
    }
    // The sole goes first so that the front covers its upper part. What remains visible is the
    // strip from about y = -0.07 down to 0.06.
    if (s.kind == 9)  // a thick platform sole under the toe
      piece(cr, [=](cairo_t* c) { roundRect(c, x - 0.31, y - 0.02, 0.62, 0.3, 0.1); }, inkOf(hex(0xf6efe6)), kLw, 0.05);
    if (s.kind == 13) piece(cr, pointed, ink, kLw, 0.07);
    else if (s.kind == 8) piece(cr, squared, ink, kLw, 0.07);
    else piece(cr, toe, ink, kLw, 0.07);
    if (s.kind == 11) piece(cr, [=](cairo_t* c) { roundRect(c, x - 0.31, y + 0.04, 0.62, 0.16, 0.07); }, inkOf(hex(0xffffff)), 0.03, 0.02, false);
    // The bars are painted in the body's skin colour over the finished front, so they look like
    // gaps between straps with the foot behind them. The sandal below does the same.
    if (s.kind == 12) for (int i = 0; i < 2; ++i) fillPath(cr, [=](cairo_t* c) { cairo_rectangle(c, x - 0.28, y - 0.22 + i * 0.15, 0.56, 0.06); }, kSkin);
    if (s.kind == 4) piece(cr, [=](cairo_t* c) { roundRect(c, x - 0.3, y + 0.06, 0.6, 0.12, 0.06); }, inkOf(hex(0xffffff)), 0.03, 0.02, false);
    if (s.kind == 5) for (int i = 0; i < 2; ++i) fillPath(cr, [=](cairo_t* c) { cairo_rectangle(c, x - 0.28, y - 0.2 + i * 0.16, 0.56, 0.05); }, kSkin);
    return;
  }
  // Details, tinted by the shoe-detail colour.
  switch (s.kind) {
    case 1: piece(cr, [=](cairo_t* c) { roundRect(c, x - 0.26, y - 0.34, 0.52, 0.1, 0.05); }, kTintDark, 0.03, 0.02, false); break;
    case 2: for (int i = 0; i < 2; ++i) piece(cr, [=](cairo_t* c) { roundRect(c, x - 0.26, -0.85 + i * 0.22, 0.52, 0.09, 0.04); }, kTint, 0.03, 0.02, false); break;
    // The cuff spans -1.95 to -1.73 and so straddles the tall boot's upper edge at -1.85. Changing
    // the shaft's height above means moving it too.
    case 3: piece(cr, [=](cairo_t* c) { roundRect(c, x - 0.3, -1.95, 0.6, 0.22, 0.1); }, kTint, 0.035, 0.03, false); break;
    case 4:
      // All the dark strokes go down before the light ones, so no lace's edge can run over the
      // fill of its neighbour.
      for (int i = 0; i < 3; ++i) strokePath(cr, [=](cairo_t* c) { cairo_move_to(c, x - 0.12, y - 0.2 + i * 0.07); cairo_line_to(c, x + 0.12, y - 0.2 + i * 0.07); }, kTint.line, 0.06);
      for (int i = 0; i < 3; ++i) strokePath(cr, [=](cairo_t* c) { cairo_move_to(c, x - 0.12, y - 0.2 + i * 0.07); cairo_line_to(c, x + 0.12, y - 0.2 + i * 0.07); }, kTint.fill, 0.035);
      break;
    case 5: piece(cr, [=](cairo_t* c) { flowerPath(c, x, y - 0.12, 0.12, 5); }, kTint, 0.03, 0.02, false); break;
    case 6: for (int i = 0; i < 3; ++i) piece(cr, [=](cairo_t* c) { double yy = -0.55 - i * 0.35; cairo_move_to(c, x - 0.2, yy); cairo_line_to(c, x + 0.2, yy - 0.18); cairo_line_to(c, x + 0.2, yy - 0.1); cairo_line_to(c, x - 0.2, yy + 0.08); cairo_close_path(c); }, kTint, 0.025, 0.02, false); break;
    case 7: fillPath(cr, [=](cairo_t* c) { ellipsePath(c, x, y - 0.02, 0.07, 0.05); }, kTint.line); break;
    case 8: piece(cr, [=](cairo_t* c) { roundRect(c, x - 0.22, y - 0.24, 0.44, 0.1, 0.04); }, kTintDark, 0.03, 0.02, false);  // loafer band
            fillPath(cr, [=](cairo_t* c) { roundRect(c, x - 0.09, y - 0.22, 0.18, 0.05, 0.02); }, kTint.line); break;
    case 9: piece(cr, [=](cairo_t* c) { roundRect(c, x - 0.31, y + 0.12, 0.62, 0.07, 0.03); }, kTint, 0.025, 0.02, false); break;
    // The dots follow the leg's centre line at y = -0.9, -1.04 and -1.18, below the rain boot's
    // rim.
    case 10: for (int i = 0; i < 3; ++i) piece(cr, [=](cairo_t* c) { ellipsePath(c, side * legCenter(-0.9 - i * 0.14), -0.9 - i * 0.14, 0.05, 0.05); }, kTint, 0.02, 0.0, false); break;
    case 11: for (int i = 0; i < 3; ++i) strokePath(cr, [=](cairo_t* c) { double yy = -0.38 - i * 0.11; cairo_move_to(c, x - 0.12, yy); cairo_line_to(c, x + 0.12, yy - 0.05); }, kTint.fill, 0.035); break;
    case 12: piece(cr, [=](cairo_t* c) { ellipsePath(c, side * legCenter(-1.3) + 0.1 * side, -1.35, 0.07, 0.07); }, kTint, 0.02, 0.02, false); break;
    case 13: hairAccessoryBow(cr, x, y - 0.14, 0.3, kTint); break;
    // Placed on the outer side of the foot at the height of the strap, which runs from -0.62 to
    // -0.5.
    case 14: hairAccessoryBow(cr, x + 0.16 * side, -0.56, 0.26, kTint); break;
    default: piece(cr, [=](cairo_t* c) { ellipsePath(c, x, y - 0.2, 0.12, 0.08); }, kTint, 0.03, 0.02, false); break;
  }
}

// ---------------------------------------------------------------- socks
void drawSocks(cairo_t* cr, int k) {
  static const double tops[] = {-0.7, -1.1, -2.05, -2.7, -3.4, -0.9, -1.35, -1.6, -0.45, -3.4, -1.85};
  double top = tops[(k - 1) % 11];
  RGB base = k % 3 == 0 ? hex(0xffffff) : cloth(k * 5);
  Ink ink = inkOf(base);
  Pattern p = k % 4 == 1 ? Pattern::HStripes : (k % 4 == 2 ? Pattern::Dots : (k % 4 == 3 ? Pattern::Hearts : Pattern::Plain));
  RGB pc = k % 3 == 0 ? hex(0xffa6bd) : lighter(base, 0.7);
  // Only the two entries of -3.4 lie above this limit, so the height itself marks tights. Their
  // cloth colour depends on whether k is odd or even and replaces the ink chosen above, but the
  // pattern and its colour are kept.
  if (top < -3.3) {  // tights
    patterned(cr, [](cairo_t* c) {
      torsoPath(c, kCrotchY - 0.45, kCrotchY + 0.02, 0.02);
      for (double s : {1.0, -1.0}) { legPath(c, s, kCrotchY - 0.3, -0.3, 0.02); footPath(c, s, 0.015); }
    }, inkOf(k % 2 ? hex(0x6d5a80) : hex(0xfbe7ee)), p, pc);
    return;
  }
  for (double s : {1.0, -1.0}) {
    // The leg part runs down to -0.3 and the foot begins at about -0.5, so the two overlap at the
    // ankle. The small growth keeps the sock just outside the skin and inside the shoes' wider
    // shapes.
    auto path = [=](cairo_t* c) { legPath(c, s, top, -0.3, 0.025); footPath(c, s, 0.015); };
    patterned(cr, path, ink, p, pc);
    if (k % 5 == 2)  // frill at the top, within the leg's width, so that every boot covers it
      for (int i = 0; i < 4; ++i)
        piece(cr, [=](cairo_t* c) {
          // `half` is the sock's half width at the top. The centres start and stop one radius
          // inside it: for top = -1.1 they lie at about 0.18, 0.31, 0.45 and 0.58, so the
          // outermost edge is at 0.67, the same as the sock's.
          const double r = 0.09, half = legHalf(top) + 0.02;
          ellipsePath(c, s * (legCenter(top) - half + r + i * (2 * half - 2 * r) / 3), top, r, 0.07);
        }, inkOf(hex(0xffffff)), 0.02, 0, false);
    else
      piece(cr, [=](cairo_t* c) { legPath(c, s, top - 0.02, top + 0.12, 0.04); }, ink, 0.03, 0.02, false);
  }
}

}  // namespace

// Adds each item's name to its list and registers a drawing under the same name. The position in a
// list is the item's number, and an item and its detail share that number, so the two lists must
// grow in step. The references are held while further lists are requested, which needs a Registry
// that does not move existing lists.
void addClothes(Registry& r) {
  auto& dresses = r.catalogue("Dresses");
  auto& dressEx = r.catalogue("DressEx");
  auto& shirts = r.catalogue("Shirt");
  auto& shirtEx = r.catalogue("Shirtextra");
  auto& skirts = r.catalogue("Skirt");
  auto& skirtEx = r.catalogue("Skirtextra");
  auto& outer = r.catalogue("OuterWear");
  auto& outerEx = r.catalogue("OuterExtra");
  auto& shoes = r.catalogue("Shoes");
  auto& shoesEx = r.catalogue("ShoesEx");
  auto& socks = r.catalogue("Socks");
  // Item 0 of every worn category is "nothing".
  for (auto* c : {&dresses, &dressEx, &shirts, &shirtEx, &skirts, &skirtEx, &outer, &outerEx, &socks})
    c->push_back("");
  for (int k = 1; k < 12; ++k) {
    DressStyle d = dressStyle(k);
    dresses.push_back(itemName("Dresses", k));
    // The style is captured by value, since a reference to the loop's variable would not outlive
    // this pass. The dress and its detail get equal copies, so hem and waist trims match.
    r.figure(dresses.back(), [d](cairo_t* cr) { drawDress(cr, d); });
    dressEx.push_back(itemName("DressEx", k));
    r.figure(dressEx.back(), [d, k](cairo_t* cr) { drawDressExtra(cr, k, d); });
  }
  for (int k = 1; k < 20; ++k) {
    TopStyle t = topStyle(k);
    shirts.push_back(itemName("Shirt", k));
    // The pattern is a light grey, so that tinting the shirt colours it along with the cloth.
    r.figure(shirts.back(), [t](cairo_t* cr) { drawTop(cr, t, kTint, hex(0xd8d8dc)); });
    if (k % 3 == 2) {
      // Items without a detail still take a place in the list. Without the empty name the details
      // after it would slip to the wrong shirts. The skirts do the same for k = 3, 7, 11, 15 and
      // 19.
      shirtEx.push_back("");
    } else {
      shirtEx.push_back(itemName("Shirtextra", k));
      r.figure(shirtEx.back(), [k](cairo_t* cr) { drawTopExtra(cr, k); });
    }
    SkirtStyle s = skirtStyle(k);
    skirts.push_back(itemName("Skirt", k));
    r.figure(skirts.back(), [s](cairo_t* cr) { drawSkirt(cr, s, kTint); });
    if (k % 4 == 3) {
      skirtEx.push_back("");
    } else {
      skirtEx.push_back(itemName("Skirtextra", k));
      r.figure(skirtEx.back(), [s, k](cairo_t* cr) { drawSkirtExtra(cr, k, s); });
    }
  }
  for (int k = 1; k < 15; ++k) {
    OuterStyle o = outerStyle(k);
    outer.push_back(itemName("OuterWear", k));
    r.figure(outer.back(), [o](cairo_t* cr) { drawOuter(cr, o, kTint); });
    outerEx.push_back(itemName("OuterExtra", k));
    r.figure(outerEx.back(), [o, k](cairo_t* cr) { drawOuterExtra(cr, k, o); });
  }
  // Shoes: 15 regular; ShoesEx has one more entry, the detail of the event
  // shoe that the Christmas grant appends to Shoes at index 15.
  for (int k = 0; k < 16; ++k) {
    // The loop starts at 0 because shoes have no "nothing" entry: item 0 is the flat shoe.
    ShoeStyle s = shoeStyle(k);
    if (k < 15) {
      shoes.push_back(itemName("Shoes", k));
      r.figure(shoes.back(), [s](cairo_t* cr) { shoeOne(cr, s, false, 1); shoeOne(cr, s, false, -1); });
    }
    shoesEx.push_back(itemName("ShoesEx", k));
    r.figure(shoesEx.back(), [s](cairo_t* cr) { shoeOne(cr, s, true, 1); shoeOne(cr, s, true, -1); });
  }
  for (int k = 1; k < 12; ++k) {
    socks.push_back(itemName("Socks", k));
    r.figure(socks.back(), [k](cairo_t* cr) { drawSocks(cr, k); });
  }
}

// The Christmas shoe shares the drawing of the boots.
void drawEventShoe(cairo_t* cr) {
  // The same kind and colour as the last row of shoeStyle, so the cuff registered as the sixteenth
  // ShoesEx entry fits this boot.
  ShoeStyle s{3, 10};
  shoeOne(cr, s, false, 1);
  shoeOne(cr, s, false, -1);
}
void drawEventDress(cairo_t* cr, int variant) {
  static const DressStyle d[] = {{1, 0, -2.6, 1.45, 9, Pattern::Plain, 10},
                                 {3, 3, -2.4, 1.5, 0, Pattern::Stars, 4},
                                 {2, 2, -1.6, 1.6, 7, Pattern::Dots, 8},
                                 {4, 4, -2.8, 1.35, 0, Pattern::Gingham, 10}};
  // Variants wrap after four, and a negative one would index before the table.
  DressStyle s = d[variant % 4];
  if (variant == 2) s.colour = 8;
  drawDress(cr, s);
}
void drawEventDressExtra(cairo_t* cr, int variant) {
  // White fur trims and a gold bell: the Christmas look.
  static const double hems[] = {-2.6, -2.4, -1.6, -2.8};
  // The hems and flares repeat the four rows in drawEventDress, in the same order. They have to
  // change together, or the fur leaves the dress's edge.
  static const double flares[] = {1.45, 1.5, 1.6, 1.35};
  double hem = hems[variant % 4], flare = flares[variant % 4];
  Ink fur = inkOf(hex(0xffffff));
  for (int i = 0; i <= 12; ++i)
    piece(cr, [=](cairo_t* g) { ellipsePath(g, -flare + 2 * flare * i / 12, hem + 0.02, 0.17, 0.13); }, fur, 0.025, 0.03, false);
  // The band must come before the bell, which sits on it. It is green for odd variants and dark
  // for even ones.
  piece(cr, [](cairo_t* g) { torsoPath(g, kWaistY - 0.1, kWaistY + 0.12, 0.12); }, inkOf(variant % 2 ? hex(0x3f8a5a) : hex(0x4a3a3a)), kLw, 0.03, false);
  piece(cr, [](cairo_t* g) { ellipsePath(g, 0, kWaistY + 0.05, 0.15, 0.15); }, inkOf(hex(0xffd36e)), 0.03, 0.03);
}

}  // namespace artgen
