// Stickers, speech balloons, background pattern tiles, the background colour
// square and the Christmas event items.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "body.h"
#include "lumidoll/art/figure_layout.h"
#include "lumidoll/art/list_cell.h"
#include "registry.h"

namespace artgen {
using namespace body;

namespace {

constexpr double kLw = 0.045;
constexpr RGB kGold = hex(0xffd36e);
const Ink kWhite = inkOf(hex(0xffffff));

// A sticker gets a white die-cut border around its picture.
void dieCut(cairo_t* cr, const PathFn& outline) {
  // The three layers go from widest to narrowest. A stroke is centred on its path, so 0.2 reaches
  // 0.1 outside the outline and 0.16 reaches 0.08, leaving a grey rim 0.02 wide around the white.
  // The picture must be drawn after this, or the white fill hides it.
  strokePath(cr, outline, hex(0xe6dde4), 0.2);
  strokePath(cr, outline, hex(0xffffff), 0.16);
  // The strokes cover only a band along the outline; this fill closes the middle so the picture
  // lies on solid white.
  fillPath(cr, outline, hex(0xffffff));
}

// Draws eyes, mouth and cheeks around (x, y), with every offset and radius multiplied by s. With s
// = 0.9 the eyes sit 0.144 to each side and the cheeks 0.243. It has no backing of its own, so
// call it after the body piece it belongs on.
void cuteFace(cairo_t* cr, double x, double y, double s) {
  for (double e : {-1.0, 1.0}) fillPath(cr, [=](cairo_t* c) { ellipsePath(c, x + e * 0.16 * s, y, 0.045 * s, 0.06 * s); }, hex(0x3a2432));
  strokePath(cr, [=](cairo_t* c) { cairo_move_to(c, x - 0.06 * s, y + 0.08 * s); cairo_curve_to(c, x - 0.03 * s, y + 0.12 * s, x + 0.03 * s, y + 0.12 * s, x + 0.06 * s, y + 0.08 * s); }, hex(0x3a2432), 0.025 * s);
  for (double e : {-1.0, 1.0}) fillPath(cr, [=](cairo_t* c) { ellipsePath(c, x + e * 0.27 * s, y + 0.08 * s, 0.06 * s, 0.04 * s); }, hex(0xff8fa3), 0.7);
}

// Draws sticker k around the origin, y pointing down. Each case keeps its silhouette in one path p
// and passes it to dieCut before painting the picture, so the border follows the same shape.
// addDecorations passes 0 to 9; 9, like any number without a case, gets the butterfly.
void drawSticker(cairo_t* cr, int k) {
  switch (k) {
    case 0: { auto p = [](cairo_t* c) { heartPath(c, 0, 0.05, 0.6); }; dieCut(cr, p); piece(cr, p, inkOf(hex(0xff7fa8)), kLw, 0.08); cuteFace(cr, 0, 0.0, 0.9); break; }
    case 1: { auto p = [](cairo_t* c) { starPath(c, 0, 0.05, 0.7, 0.33, 5); }; dieCut(cr, p); piece(cr, p, inkOf(hex(0xffe07a)), kLw, 0.08); cuteFace(cr, 0, 0.08, 0.8); break; }
    case 2: {  // rainbow
      // The outer arc runs over the top from left to right and the inner one returns over the top
      // from right to left, so closing the path gives an arched band from radius 0.75 to 0.2 and
      // not a full half disc.
      auto p = [](cairo_t* c) { cairo_arc(c, 0, 0.3, 0.75, M_PI, 2 * M_PI); cairo_line_to(c, 0.75, 0.3); cairo_arc_negative(c, 0, 0.3, 0.2, 0, M_PI); cairo_close_path(c); };
      dieCut(cr, p);
      const RGB cs[] = {hex(0xff8fa3), hex(0xffc87a), hex(0xfff08a), hex(0xa8e6a0), hex(0x9fc8f5)};
      // Each band is 0.11 thick and its inner radius is the next band's outer one: 0.75, 0.64,
      // 0.53, 0.42, 0.31, ending at 0.2, the inner edge of p. Changing the number of bands or the
      // step means changing that 0.2 as well.
      for (int i = 0; i < 5; ++i) piece(cr, [i](cairo_t* c) { double r0 = 0.75 - i * 0.11; cairo_arc(c, 0, 0.3, r0, M_PI, 2 * M_PI); cairo_arc_negative(c, 0, 0.3, r0 - 0.11, 2 * M_PI, M_PI); cairo_close_path(c); }, inkOf(cs[i]), 0.02, 0.0, false);
      // The clouds come last so that they hide the cut ends of the coloured bands.
      for (double s : {-1.0, 1.0}) piece(cr, [s](cairo_t* c) { ellipsePath(c, s * 0.55, 0.35, 0.3, 0.2); ellipsePath(c, s * 0.35, 0.38, 0.2, 0.16); }, kWhite, kLw, 0.04);
      break;
    }
    case 3: { auto p = [](cairo_t* c) { double q[] = {-0.7, 0.25, -0.55, -0.15, -0.2, -0.3, 0.1, -0.5, 0.45, -0.3, 0.7, 0.0, 0.6, 0.3, 0, 0.38}; blobPath(c, q, 8); }; dieCut(cr, p); piece(cr, p, inkOf(hex(0xe8f4ff)), kLw, 0.08); cuteFace(cr, 0, 0.0, 0.9); break; }  // cloud
    case 4: {  // strawberry
      auto p = [](cairo_t* c) { cairo_move_to(c, 0, 0.7); cairo_curve_to(c, -0.7, 0.2, -0.65, -0.45, 0, -0.35); cairo_curve_to(c, 0.65, -0.45, 0.7, 0.2, 0, 0.7); cairo_close_path(c); };
      dieCut(cr, p); piece(cr, p, inkOf(hex(0xf25a72)), kLw, 0.08);
      // Seeds fill rows of three: i % 3 picks the column and i / 3 the row. Seed 4 lands at (0,
      // 0.15), and seed 6 starts a third row alone at (-0.3, 0.4), where the berry narrows.
      for (int i = 0; i < 7; ++i) fillPath(cr, [i](cairo_t* c) { ellipsePath(c, -0.3 + (i % 3) * 0.3, -0.1 + (i / 3) * 0.25, 0.035, 0.05); }, hex(0xffe9a8));
      piece(cr, [](cairo_t* c) { starPath(c, 0, -0.4, 0.3, 0.12, 5); }, inkOf(hex(0x6cc27a)), 0.03, 0.03); break;
    }
    case 5: {  // cat face
      auto p = [](cairo_t* c) { ellipsePath(c, 0, 0.1, 0.62, 0.52); cairo_move_to(c, -0.6, -0.05); cairo_line_to(c, -0.5, -0.65); cairo_line_to(c, -0.15, -0.38); cairo_close_path(c); cairo_move_to(c, 0.6, -0.05); cairo_line_to(c, 0.5, -0.65); cairo_line_to(c, 0.15, -0.38); cairo_close_path(c); };
      dieCut(cr, p); piece(cr, p, inkOf(hex(0xffd2a6)), kLw, 0.08); cuteFace(cr, 0, 0.1, 1.0); break;
    }
    case 6: { auto p = [](cairo_t* c) { flowerPath(c, 0, 0, 0.55, 5); }; dieCut(cr, p); piece(cr, p, inkOf(hex(0xc9b6f2)), kLw, 0.08); piece(cr, [](cairo_t* c) { ellipsePath(c, 0, 0, 0.22, 0.22); }, inkOf(kGold), kLw, 0.04); break; }
    case 7: {  // music note
      auto p = [](cairo_t* c) { ellipsePath(c, -0.3, 0.45, 0.28, 0.22); ellipsePath(c, 0.4, 0.3, 0.28, 0.22); cairo_rectangle(c, -0.1, -0.55, 0.14, 1.0); cairo_rectangle(c, 0.6, -0.7, 0.14, 1.0); cairo_move_to(c, -0.1, -0.55); cairo_line_to(c, 0.74, -0.7); cairo_line_to(c, 0.74, -0.45); cairo_line_to(c, -0.1, -0.3); cairo_close_path(c); };
      // The note's parts overlap in one path. Under the winding rule the stems and the beam, which
      // run in the same direction, merge where they cross; the even-odd rule would leave holes
      // there. The rule stays set on cr after this case.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING); dieCut(cr, p); fillPath(cr, p, hex(0x8fb4e8)); break;
    }
    case 8: {  // sparkles
      auto p = [](cairo_t* c) { starPath(c, -0.15, 0.05, 0.6, 0.14, 4); starPath(c, 0.5, -0.45, 0.28, 0.07, 4); starPath(c, 0.45, 0.5, 0.2, 0.05, 4); };
      dieCut(cr, p); fillPath(cr, p, hex(0xffe07a)); break;
    }
    default: {  // butterfly
      auto p = [](cairo_t* c) { ellipsePath(c, -0.38, -0.2, 0.36, 0.32); ellipsePath(c, 0.38, -0.2, 0.36, 0.32); ellipsePath(c, -0.28, 0.3, 0.24, 0.22); ellipsePath(c, 0.28, 0.3, 0.24, 0.22); };
      dieCut(cr, p); piece(cr, p, inkOf(hex(0xa9d8f5)), kLw, 0.06);
      // The body is painted after the wings so that it covers the middle where they meet.
      piece(cr, [](cairo_t* c) { roundRect(c, -0.07, -0.45, 0.14, 0.95, 0.07); }, inkOf(hex(0x6d5a80)), 0.03, 0.02, false); break;
    }
  }
}

// Works like drawSticker, with the same units and layering, for the event's own pictures.
// addChristmas passes 0 to 7, and 7 is drawn by the default case.
void drawXmasSticker(cairo_t* cr, int k) {
  switch (k) {
    case 0: {  // tree
      auto p = [](cairo_t* c) { cairo_move_to(c, 0, -0.75); cairo_line_to(c, 0.6, 0.45); cairo_line_to(c, -0.6, 0.45); cairo_close_path(c); cairo_rectangle(c, -0.12, 0.45, 0.24, 0.25); };
      dieCut(cr, p); piece(cr, p, inkOf(hex(0x5cb87a)), kLw, 0.08);
      // A two by two grid of baubles: i % 2 gives both the column and the colour, i / 2 the row.
      // Bauble 3 is gold at (0.2, 0.25), bauble 2 red at (-0.25, 0.25).
      for (int i = 0; i < 4; ++i) fillPath(cr, [i](cairo_t* c) { ellipsePath(c, -0.25 + (i % 2) * 0.45, -0.05 + (i / 2) * 0.3, 0.06, 0.06); }, i % 2 ? kGold : hex(0xf25a72));
      piece(cr, [](cairo_t* c) { starPath(c, 0, -0.78, 0.18, 0.08, 5); }, inkOf(kGold), 0.03, 0.02); break;
    }
    case 1: { auto p = [](cairo_t* c) { ellipsePath(c, 0, 0.3, 0.45, 0.4); ellipsePath(c, 0, -0.35, 0.32, 0.3); }; dieCut(cr, p); piece(cr, p, kWhite, kLw, 0.06); cuteFace(cr, 0, -0.37, 0.7);
              // The scarf spans y from -0.1 to 0.02 and is drawn last, hiding the seam where the
              // head ends at -0.05 and the body begins at -0.1.
              piece(cr, [](cairo_t* c) { roundRect(c, -0.34, -0.1, 0.68, 0.12, 0.06); }, inkOf(hex(0xf25a72)), 0.03, 0.02, false); break; }  // snowman
    case 2: { auto p = [](cairo_t* c) { roundRect(c, -0.55, -0.3, 1.1, 0.9, 0.1); }; dieCut(cr, p); piece(cr, p, inkOf(hex(0xf25a72)), kLw, 0.06);
              fillPath(cr, [](cairo_t* c) { cairo_rectangle(c, -0.09, -0.3, 0.18, 0.9); }, kGold); hairAccessoryBow(cr, 0, -0.35, 0.55, inkOf(kGold)); break; }  // gift
    case 3: {  // candy cane
      // The hook is an open line, so this sticker is built from strokes alone and doesn't use
      // dieCut. Widths 0.46, 0.42 and 0.2 leave a grey rim of 0.02 and a white border of 0.11 on
      // each side of the red.
      auto p = [](cairo_t* c) { cairo_arc(c, 0.1, -0.35, 0.3, M_PI, 2 * M_PI); cairo_line_to(c, 0.4, -0.35); };
      strokePath(cr, p, hex(0xe6dde4), 0.46); strokePath(cr, p, hex(0xffffff), 0.42);
      strokePath(cr, [](cairo_t* c) { cairo_move_to(c, -0.2, -0.35); cairo_line_to(c, -0.2, 0.65); }, hex(0xe6dde4), 0.46);
      strokePath(cr, [](cairo_t* c) { cairo_move_to(c, -0.2, -0.35); cairo_line_to(c, -0.2, 0.65); }, hex(0xffffff), 0.42);
      // Both red strokes follow all the white ones, so hook and staff join at (-0.2, -0.35) with
      // no white laid across the red.
      strokePath(cr, p, hex(0xf25a72), 0.2);
      strokePath(cr, [](cairo_t* c) { cairo_move_to(c, -0.2, -0.35); cairo_line_to(c, -0.2, 0.65); }, hex(0xf25a72), 0.2);
      // The slanted bars run from x = -0.3 to -0.1, exactly the width of the red staff, and step
      // down by 0.22.
      for (int i = 0; i < 4; ++i) strokePath(cr, [i](cairo_t* c) { cairo_move_to(c, -0.3, -0.15 + i * 0.22); cairo_line_to(c, -0.1, -0.25 + i * 0.22); }, hex(0xffffff), 0.06);
      break;
    }
    case 4: { auto p = [](cairo_t* c) { cairo_move_to(c, -0.5, 0.4); cairo_curve_to(c, -0.45, -0.6, 0.45, -0.6, 0.5, 0.4); cairo_close_path(c); }; dieCut(cr, p); piece(cr, p, inkOf(kGold), kLw, 0.08);
              piece(cr, [](cairo_t* c) { ellipsePath(c, 0, 0.45, 0.12, 0.12); }, inkOf(hex(0xd9a23a)), 0.03, 0.02); hairAccessoryBow(cr, 0, -0.45, 0.45, inkOf(hex(0xf25a72))); break; }  // bell
    case 5: {  // snowflake
      // Six arms 60 degrees apart, each 0.65 long, with two twigs of 0.18 leaving at 0.4 and
      // turned 0.9 radians either way. For i = 0 the arm ends at (0.65, 0) and the twigs at about
      // (0.51, 0.14) and (0.51, -0.14).
      auto p = [](cairo_t* c) { for (int i = 0; i < 6; ++i) { double a = i * M_PI / 3; cairo_move_to(c, 0, 0); cairo_line_to(c, 0.65 * std::cos(a), 0.65 * std::sin(a)); cairo_move_to(c, 0.4 * std::cos(a), 0.4 * std::sin(a)); cairo_line_to(c, 0.4 * std::cos(a) + 0.18 * std::cos(a + 0.9), 0.4 * std::sin(a) + 0.18 * std::sin(a + 0.9)); cairo_move_to(c, 0.4 * std::cos(a), 0.4 * std::sin(a)); cairo_line_to(c, 0.4 * std::cos(a) + 0.18 * std::cos(a - 0.9), 0.4 * std::sin(a) + 0.18 * std::sin(a - 0.9)); } };
      // The path is only lines and encloses no area to fill, so the die-cut border is made from
      // wider strokes of the same path, widest first.
      strokePath(cr, p, hex(0xe6dde4), 0.32); strokePath(cr, p, hex(0xffffff), 0.28); strokePath(cr, p, hex(0x8fc8f0), 0.1); break;
    }
    case 6: {  // gingerbread
      auto p = [](cairo_t* c) { ellipsePath(c, 0, -0.45, 0.28, 0.28); roundRect(c, -0.3, -0.2, 0.6, 0.6, 0.2); ellipsePath(c, -0.4, 0.0, 0.2, 0.13); ellipsePath(c, 0.4, 0.0, 0.2, 0.13); ellipsePath(c, -0.2, 0.5, 0.14, 0.22); ellipsePath(c, 0.2, 0.5, 0.14, 0.22); };
      dieCut(cr, p); fillPath(cr, p, hex(0xd49a6a)); cuteFace(cr, 0, -0.47, 0.6);
      for (int i = 0; i < 2; ++i) fillPath(cr, [i](cairo_t* c) { ellipsePath(c, 0, 0.0 + i * 0.2, 0.05, 0.05); }, hex(0xffffff));
            break;
    }
    default: {  // stocking
      auto p = [](cairo_t* c) { cairo_move_to(c, -0.3, -0.6); cairo_line_to(c, 0.25, -0.6); cairo_line_to(c, 0.25, 0.2); cairo_curve_to(c, 0.25, 0.7, -0.6, 0.75, -0.65, 0.4); cairo_curve_to(c, -0.65, 0.2, -0.3, 0.2, -0.3, 0.0); cairo_close_path(c); };
      dieCut(cr, p); piece(cr, p, inkOf(hex(0xf25a72)), kLw, 0.06);
      // The cuff is wider than the leg and is drawn last, covering the stocking's straight top
      // edge at y = -0.6.
      piece(cr, [](cairo_t* c) { roundRect(c, -0.38, -0.7, 0.72, 0.26, 0.12); }, kWhite, kLw, 0.03); break;
    }
  }
}

// Draws balloon k around the origin in the same units as the stickers but larger, reaching about
// 1.75 from the centre, which is why addDecorations gives balloons 2.2 where stickers get 1.2. No
// text is drawn. The default case serves k = 3.
void drawBalloon(cairo_t* cr, int k) {
  const Ink ink{hex(0xffffff), hex(0xf0ecf2), hex(0xffffff), hex(0x6d5a70)};
  switch (k) {
    case 0: piece(cr, [](cairo_t* c) { ellipsePath(c, 0, 0, 1.6, 1.0); cairo_move_to(c, -0.5, 0.85); cairo_line_to(c, -0.9, 1.45); cairo_line_to(c, 0.0, 0.95); cairo_close_path(c); }, ink, 0.06, 0.06); break;
    case 1: {  // thought cloud
      piece(cr, [](cairo_t* c) { double q[] = {-1.6, 0.1, -1.2, -0.75, -0.3, -1.0, 0.6, -0.95, 1.5, -0.5, 1.6, 0.35, 0.9, 0.9, -0.2, 0.95, -1.2, 0.8}; blobPath(c, q, 9); }, ink, 0.06, 0.06);
      // The two bubbles are separate pieces, shrinking from 0.2 to 0.12 in half width as they lead
      // away to the lower left.
      piece(cr, [](cairo_t* c) { ellipsePath(c, -1.2, 1.25, 0.2, 0.16); }, ink, 0.05, 0.03);
      piece(cr, [](cairo_t* c) { ellipsePath(c, -1.55, 1.55, 0.12, 0.1); }, ink, 0.05, 0.02);
      break;
    }
    case 2: piece(cr, [](cairo_t* c) { starPath(c, 0, 0, 1.75, 1.2, 14); }, inkOf(hex(0xfff6c8)), 0.06, 0.06); break;  // shout
    default:  // rounded box with a heart tail
      piece(cr, [](cairo_t* c) { roundRect(c, -1.6, -0.9, 3.2, 1.8, 0.6); cairo_move_to(c, 0.5, 0.85); cairo_line_to(c, 0.9, 1.45); cairo_line_to(c, 1.05, 0.85); cairo_close_path(c); }, inkOf(hex(0xfff0f5)), 0.06, 0.06);
      piece(cr, [](cairo_t* c) { heartPath(c, 1.35, -0.75, 0.22); }, inkOf(hex(0xff8fb8)), 0.035, 0.03);
      break;
  }
}

// Pattern tiles are drawn in pixels on a 256 x 256 seamless square: every
// motif is repeated at the tile's neighbours so edges match.
void drawPattern(cairo_t* cr, int k) {
  // Many cases below write 64, 128 or 256 directly, and patternIcon and addDecorations also use
  // 256, so changing T alone would break the tiling.
  const double T = 256;
  // Runs f nine times, shifted by a whole tile in each direction, so the part of a motif cut off
  // at one edge reappears at the opposite one. A shape centred at x = 250 and reaching 259 also
  // gets a copy centred at -6 that fills 0 to 3. The shift is in the cairo matrix; the arguments
  // of f are always 0. f must draw the same thing on every call.
  auto rep = [&](const std::function<void(double, double)>& f) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        cairo_save(cr);
        cairo_translate(cr, dx * T, dy * T);
        f(0, 0);
        cairo_restore(cr);
      }
  };
  const RGB w = hex(0xffffff);
  switch (k) {
    // The second row is shifted by half a step: dots at (32, 32) and (160, 32), then (96, 160) and
    // (224, 160).
    case 1: rep([&](double, double) { for (int i = 0; i < 4; ++i) fillPath(cr, [i](cairo_t* c) { ellipsePath(c, 32 + (i % 2) * 128 + (i / 2) * 64, 32 + (i / 2) * 128, 18, 18); }, w, 0.55); }); break;
    case 2: rep([&](double, double) { for (int i = 0; i < 2; ++i) fillPath(cr, [i](cairo_t* c) { heartPath(c, 64 + i * 128, 64 + i * 128, 26); }, hex(0xff8fb0), 0.45); }); break;
    case 3: rep([&](double, double) { for (int i = 0; i < 3; ++i) fillPath(cr, [i](cairo_t* c) { starPath(c, 40 + i * 90, 50 + (i % 2) * 120, 26, 11, 5, 0.2 * i); }, hex(0xffe07a), 0.6); }); break;
    // Each stripe moves 256 left while going 256 down, exactly one tile, so its bottom end meets a
    // stripe at the top of the next tile. The second parallelogram is the first moved by one tile,
    // so under rep each visible stripe is painted twice; dropping rep would make the stripes
    // fainter.
    case 4: rep([&](double, double) { for (int i = 0; i < 4; ++i) fillPath(cr, [i](cairo_t* c) { cairo_move_to(c, i * 64, 0); cairo_line_to(c, i * 64 + 32, 0); cairo_line_to(c, i * 64 + 32 - 256, 256); cairo_line_to(c, i * 64 - 256, 256); cairo_close_path(c); cairo_move_to(c, i * 64 + 256, 0); cairo_line_to(c, i * 64 + 288, 0); cairo_line_to(c, i * 64 + 32, 256); cairo_line_to(c, i * 64, 256); cairo_close_path(c); }, w, 0.35); }); break;
    // Bars of 32 every 64 divide 256 evenly and stay inside the tile, so no neighbour copies are
    // needed. Where two bars cross, the two coats of 0.3 build up to about 0.51, which gives the
    // gingham look.
    case 5: for (int i = 0; i < 4; ++i) { fillPath(cr, [i](cairo_t* c) { cairo_rectangle(c, i * 64, 0, 32, 256); }, w, 0.3); fillPath(cr, [i](cairo_t* c) { cairo_rectangle(c, 0, i * 64, 256, 32); }, w, 0.3); } break;
    case 6: rep([&](double, double) { for (int i = 0; i < 2; ++i) { fillPath(cr, [i](cairo_t* c) { flowerPath(c, 64 + i * 128, 64 + i * 128, 30, 5); }, w, 0.6); fillPath(cr, [i](cairo_t* c) { ellipsePath(c, 64 + i * 128, 64 + i * 128, 9, 9); }, hex(0xffe07a), 0.8); } }); break;
    case 7: rep([&](double, double) { for (int i = 0; i < 2; ++i) fillPath(cr, [i](cairo_t* c) { double x = 70 + i * 120, y = 60 + i * 130; ellipsePath(c, x, y, 40, 22); ellipsePath(c, x - 28, y + 6, 22, 16); ellipsePath(c, x + 28, y + 6, 24, 16); }, w, 0.6); }); break;
    case 8: {  // confetti
      Rng rng(77);
      const RGB cs[] = {hex(0xff8fb0), hex(0xffe07a), hex(0x9fd0f5), hex(0xb8ebc8), hex(0xc9b6f2)};
      std::vector<std::array<double, 4>> bits;
      // The pieces are chosen once, before rep, because rep calls its function nine times; random
      // numbers drawn inside it would differ between copies and the edges would no longer match.
      // The values are x, y, angle and a colour index, stored as a double and cast back when
      // drawn.
      for (int i = 0; i < 22; ++i) bits.push_back({rng.range(0, T), rng.range(0, T), rng.range(0, M_PI), double(i % 5)});
      rep([&](double, double) { for (auto& b : bits) { cairo_save(cr); cairo_translate(cr, b[0], b[1]); cairo_rotate(cr, b[2]); fillPath(cr, [](cairo_t* c) { roundRect(c, -9, -4, 18, 8, 3); }, cs[int(b[3])], 0.8); cairo_restore(cr); } });
      break;
    }
    // Even-odd fills only where exactly one of the two circles covers, so their overlap stays
    // empty and leaves a moon. cairo_new_sub_path prevents a line joining the circles, and the
    // restore in rep undoes the fill rule after each copy.
    case 9: rep([&](double, double) { for (int i = 0; i < 2; ++i) { cairo_new_path(cr); cairo_arc(cr, 70 + i * 120, 70 + i * 120, 26, 0, 2 * M_PI); cairo_new_sub_path(cr); cairo_arc(cr, 82 + i * 120, 62 + i * 120, 22, 0, 2 * M_PI); cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD); setColor(cr, hex(0xfff2b0), 0.75); cairo_fill(cr); fillPath(cr, [i](cairo_t* c) { starPath(c, 170 - i * 110, 60 + i * 120, 9, 4, 4); }, w, 0.8); } }); break;
    // Four squares a side is an even number, so the last column and the first of the next tile
    // have opposite colours and the checks continue. The squares end at the tile's edge and need
    // no copies.
    case 10: for (int y = 0; y < 4; ++y) for (int x = 0; x < 4; ++x) if ((x + y) % 2 == 0) fillPath(cr, [x, y](cairo_t* c) { cairo_rectangle(c, x * 64, y * 64, 64, 64); }, w, 0.3); break;
    default:  // 11: the Christmas pattern: snowflakes and dots
      rep([&](double, double) {
        for (int i = 0; i < 2; ++i) strokePath(cr, [i](cairo_t* c) { double cx = 64 + i * 128, cy = 64 + i * 128; for (int j = 0; j < 6; ++j) { double a = j * M_PI / 3; cairo_move_to(c, cx, cy); cairo_line_to(c, cx + 30 * std::cos(a), cy + 30 * std::sin(a)); } }, w, 6, 0.8);
        // The dots take the other diagonal, (192, 64) and (64, 192), between the snowflakes at
        // (64, 64) and (192, 192).
        for (int i = 0; i < 2; ++i) fillPath(cr, [i](cairo_t* c) { ellipsePath(c, 192 - i * 128, 64 + i * 128, 8, 8); }, w, 0.7);
      });
      break;
  }
}

// List icons of the pictures placed on the look, at the list cell's aspect: a sticker or a
// balloon on a peel-off backing card (a wide one alone is a strip in its cell), a pattern
// as its tile repeated over the whole icon.
constexpr int kIconH = 200;
// The width follows from the cell's proportions once the inset is taken off both sides, cut to a
// whole pixel. An inner area twice as wide as high would give 400.
constexpr int kIconW = int(kIconH * (lumi::art::kListCellWidth - 2 * lumi::art::kListIconInset) /
                           (lumi::art::kListCellHeight - 2 * lumi::art::kListIconInset));

// Creates the icon surface, runs draw on it and returns it with the pivot at its centre. draw
// works in pixels from the top left corner. It is called before this function returns, so callers
// may capture their locals by reference.
Drawn iconCanvas(const std::function<void(cairo_t*)>& draw) {
  Drawn d;
  d.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kIconW, kIconH));
  cairo_t* cr = cairo_create(d.surface.get());
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(d.surface.get());
  d.pivotX = kIconW / 2.0;
  d.pivotY = kIconH / 2.0;
  d.ppu = 100;
  d.trim = false;  // the icon is the cell's shape, drawn to its edges
  return d;
}

// Draws the card, then runs item twice: once on a scratch surface to measure what it paints, once
// on the card scaled and centred to fit. half is how far, in item units, the scratch surface
// reaches from the centre; anything painted beyond it is not measured.
Drawn cardIcon(const std::function<void(cairo_t*)>& item, double half) {
  return iconCanvas([&](cairo_t* cr) {
    // The margin of 3 pixels keeps the 2.5 wide border, which reaches 1.25 outside its path,
    // within the canvas.
    auto card = [](cairo_t* c) { roundRect(c, 3, 3, kIconW - 6, kIconH - 6, 20); };
    fillPath(cr, card, hex(0xfff8fa), 0.9);
    strokePath(cr, card, hex(0xf2c4d2), 2.5, 0.8);
    // The item's own bounds, from a drawing at 100 pixels a unit, fill the card's inside.
    const int side = int(200 * half);
    // A new cairo image surface starts fully transparent, so any alpha found later comes from the
    // item. With half = 1.2 the surface is 240 pixels square, with 2.2 it is 440.
    Surface probe(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
    cairo_t* p = cairo_create(probe.get());
    cairo_translate(p, side / 2.0, side / 2.0);
    cairo_scale(p, 100, 100);
    item(p);
    cairo_destroy(p);
    // Pending drawing must be flushed before the pixels are read directly.
    cairo_surface_flush(probe.get());
    // The bounds start inside out, minimum at side and maximum at 0, so the first painted pixel
    // sets all four. x1 and y1 are one past the last painted pixel, making x1 - x0 the width.
    int x0 = side, y0 = side, x1 = 0, y1 = 0;
    const unsigned char* data = cairo_image_surface_get_data(probe.get());
    // The stride counts bytes, so it is added to the byte pointer before the cast to 32-bit
    // pixels. ARGB32 keeps alpha in the top eight bits, so the shift by 24 finds any pixel that
    // isn't fully transparent, faint edges included.
    const int stride = cairo_image_surface_get_stride(probe.get());
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        if (reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24)
          x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
    // If nothing was painted the bounds are still inside out; stopping here leaves a bare card and
    // avoids dividing by a zero or negative size.
    if (x1 <= x0) return;
    const double inset = 16;
    // The smaller ratio wins so that both directions fit. The height available is 200 - 32 = 168,
    // so an item 120 probe pixels high, if height is the tighter side, gets a scale of 1.4.
    double scale = std::min((kIconW - 2 * inset) / (x1 - x0), (kIconH - 2 * inset) / (y1 - y0));
    cairo_translate(cr, kIconW / 2.0, kIconH / 2.0);
    // scale is in icon pixels per probe pixel and a unit was 100 probe pixels, hence the factor
    // 100.
    cairo_scale(cr, scale * 100, scale * 100);
    // Moves the centre of the measured bounds to the origin, in item units. With side = 240, x0 =
    // 60 and x1 = 200 the centre is at 130, 10 pixels right of the middle, so the item shifts by
    // -0.1.
    cairo_translate(cr, -((x0 + x1) / 2.0 - side / 2.0) / 100, -((y0 + y1) / 2.0 - side / 2.0) / 100);
    item(cr);
  });
}

// Draws the tile once at full size, then paints the icon with it as a repeating source. The tile
// outlives the drawing because iconCanvas finishes before this function returns.
Drawn patternIcon(int k) {
  Surface tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 256));
  cairo_t* t = cairo_create(tile.get());
  drawPattern(t, k);
  cairo_destroy(t);
  return iconCanvas([&](cairo_t* cr) {
    const double scale = 0.4;
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile.get());
    // At 0.4 a tile covers only 102.4 pixels of the 200 high icon; without the repeat the rest
    // would stay empty.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // A pattern matrix maps from the icon to the tile, so it holds the inverse scale, 2.5. The
    // translation is applied first: at y = 100, the icon's middle, (100 - 48.8) * 2.5 = 128, the
    // middle of the tile.
    cairo_matrix_init_scale(&m, 1 / scale, 1 / scale);
    cairo_matrix_translate(&m, -(kIconW / 2.0 - 128 * scale), -(kIconH / 2.0 - 128 * scale));
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
  });
}

}  // namespace

// Registers each picture with its list icon, pushing both names in the same order so that one
// index fits both catalogues. Catalogue references are held while other catalogues are requested,
// so the registry must keep them valid.
void addDecorations(Registry& r) {
  auto& stickers = r.catalogue("Sticker");
  for (int k = 0; k < 10; ++k) {
    stickers.push_back(itemName("Sticker", k));
    r.item(stickers.back(), 1.2, [k](cairo_t* cr) { drawSticker(cr, k); });
    r.catalogue("Icon_Sticker").push_back("icon_" + stickers.back());
    // The 1.2 must cover the whole sticker, since cardIcon measures only that far from the centre.
    // k is captured by value so that the callback doesn't depend on the loop variable.
    r.add({"icon_" + stickers.back(), [k] { return cardIcon([k](cairo_t* cr) { drawSticker(cr, k); }, 1.2); }});
  }
  auto& balloons = r.catalogue("Balloons");
  for (int k = 0; k < 4; ++k) {
    balloons.push_back(itemName("Balloons", k));
    r.item(balloons.back(), 2.2, [k](cairo_t* cr) { drawBalloon(cr, k); });
    r.catalogue("Icon_Balloons").push_back("icon_" + balloons.back());
    r.add({"icon_" + balloons.back(), [k] { return cardIcon([k](cairo_t* cr) { drawBalloon(cr, k); }, 2.2); }});
  }
  auto& patterns = r.catalogue("Patterns");
  // The empty name takes index 0, so pattern k sits at index k. drawPattern has no case for 0.
  patterns.push_back("");
  // The bound is inclusive, so the event pattern is registered along with the ordinary ones.
  for (int k = 1; k <= lumi::art::kPatternEventItem; ++k) {
    patterns.push_back(itemName("Patterns", k));
    r.ui(patterns.back(), 256, 256, [k](cairo_t* cr) { drawPattern(cr, k); });
  }
  auto& patternIcons = r.catalogue("Icon_Patterns");
  // Needs the same blank first entry as the patterns, or each icon would be one place off.
  patternIcons.push_back("");
  for (int k = 1; k <= lumi::art::kPatternEventItem; ++k) {
    patternIcons.push_back("icon_" + itemName("Patterns", k));
    r.add({patternIcons.back(), [k] { return patternIcon(k); }});
  }
  // The background: a white square the background colour tints.
  r.add({lumi::art::kSpriteBackground, [] {
           Drawn d;
           d.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 24, 24));
           cairo_t* cr = cairo_create(d.surface.get());
           cairo_set_source_rgb(cr, 1, 1, 1);
           cairo_paint(cr);
           cairo_destroy(cr);
           d.pivotX = d.pivotY = 12;
           d.ppu = 1;
           d.trim = false;
           return d;
         }});
}

// Fills one catalogue of 22 names by position, then registers a drawing under the matching name.
// The position is what links an entry to its drawing, so entries must not be reordered or removed.
void addChristmas(Registry& r) {
  auto& ev = r.catalogue("Event_Christmas_Sprite");
  auto name = [](int i) { return itemName("Xmas", i); };
  // The unused entry gets an empty name but keeps its place, so later numbers don't shift. The
  // drawings below cover 0 to 7 and 9 to 21, so the unused entry has to be 8 to agree with them.
  for (int i = 0; i < 22; ++i) ev.push_back(i == lumi::art::kChristmasUnusedEntry ? "" : name(i));
  // 0: Santa hat, 4: reindeer antlers.
  r.figure(name(0), [](cairo_t* cr) {
    Ink red = inkOf(hex(0xe8465e));
    piece(cr, [](cairo_t* c) { cairo_move_to(c, -1.9, -9.1); cairo_curve_to(c, -1.8, -10.9, 1.2, -11.4, 2.3, -10.2); cairo_curve_to(c, 2.6, -9.6, 2.5, -9.2, 2.45, -8.9); cairo_curve_to(c, 2.2, -9.6, 1.6, -9.8, 1.9, -9.1); cairo_close_path(c); }, red, 0.05, 0.14);
    // The brim covers the hat's lower edge, and the pompom after it covers the drooping tip near
    // (2.45, -8.9), so both must follow the red part.
    piece(cr, [](cairo_t* c) { roundRect(c, -2.05, -9.45, 4.1, 0.55, 0.27); }, kWhite, 0.05, 0.06);
    piece(cr, [](cairo_t* c) { ellipsePath(c, 2.45, -8.8, 0.32, 0.3); }, kWhite, 0.05, 0.05);
  });
  r.figure(name(4), [](cairo_t* cr) {
    Ink brown = inkOf(hex(0xb98a64));
    // The headband is the strip between two arcs around the same centre, 2.16 - 1.98 = 0.18 thick.
    // The inner arc runs backwards to close the strip.
    piece(cr, [](cairo_t* c) { cairo_arc(c, 0, -7.72, 2.16, M_PI * 1.08, M_PI * 1.92); cairo_arc_negative(c, 0, -7.72, 1.98, M_PI * 1.92, M_PI * 1.08); cairo_close_path(c); }, inkOf(hex(0x8a5a44)), 0.05, 0.04, false);
    mirrored(cr, [&](double) {
      auto p = [](cairo_t* c) { cairo_move_to(c, 0.8, -9.5); cairo_curve_to(c, 0.9, -10.3, 1.3, -10.8, 1.6, -11.1); cairo_curve_to(c, 1.55, -10.85, 1.8, -10.7, 2.1, -10.75); cairo_curve_to(c, 1.85, -10.5, 1.6, -10.45, 1.45, -10.5); cairo_curve_to(c, 1.3, -10.2, 1.15, -9.8, 1.1, -9.45); cairo_close_path(c); };
      piece(cr, p, brown, 0.05, 0.06);
    });
    // The bow is outside the mirrored call, so it appears on one side only.
    hairAccessoryBow(cr, -1.3, -9.6, 0.55, inkOf(hex(0xe8465e)));
  });
  // 1, 3, 6, 7: dresses; 9 to 12: their extras.
  const int dressEntries[] = {1, 3, 6, 7};
  // v selects a dress and its extra together: v = 2 registers entry 6 for the dress and 11 for the
  // extra. The dress entries aren't consecutive, hence the table.
  for (int v = 0; v < 4; ++v) {
    r.figure(name(dressEntries[v]), [v](cairo_t* cr) { drawEventDress(cr, v); });
    r.figure(name(9 + v), [v](cairo_t* cr) { drawEventDressExtra(cr, v); });
  }
  r.figure(name(2), drawEventShoe);
  // 5: snowflake cheeks.
  r.figure(name(5), [](cairo_t* cr) {
    mirrored(cr, [&](double) {
      // Both stops have the same colour and only the alpha falls, from 0.5 to 0 at radius 0.3. The
      // circle filled below has that same radius, so the blush fades out without a visible edge.
      cairo_pattern_t* g = cairo_pattern_create_radial(kCheekX, kCheekY, 0, kCheekX, kCheekY, 0.3);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.6, 0.67, 0.5);
      cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0.67, 0);
      cairo_arc(cr, kCheekX, kCheekY, 0.3, 0, 2 * M_PI);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      strokePath(cr, [](cairo_t* c) { for (int j = 0; j < 6; ++j) { double a = j * M_PI / 3; cairo_move_to(c, kCheekX, kCheekY); cairo_line_to(c, kCheekX + 0.14 * std::cos(a), kCheekY + 0.14 * std::sin(a)); } }, hex(0xffffff), 0.035);
    });
  });
  // Sticker i becomes entry 13 + i, filling 13 to 20. Unlike the ordinary stickers, no list icons
  // are added here.
  for (int i = 0; i < 8; ++i) r.item(name(13 + i), 1.2, [i](cairo_t* cr) { drawXmasSticker(cr, i); });
  // 21: a holly necklace with a bell.
  r.figure(name(21), [](cairo_t* cr) {
    // String, leaves and bell are all placed relative to y, so changing it moves the whole
    // necklace.
    const double y = -5.72;
    strokePath(cr, [=](cairo_t* g) { cairo_move_to(g, -0.42, y - 0.05); cairo_curve_to(g, -0.3, y + 0.12, 0.3, y + 0.12, 0.42, y - 0.05); }, hex(0x3f8a5a), 0.1);
    for (double s : {-1.0, 1.0})
      piece(
          cr,
          [=](cairo_t* g) {
            // Cairo transforms points as they are added, and restoring brings back the matrix but
            // keeps the path. The leaf therefore stays tilted while the painting that follows uses
            // the normal axes. s gives both the side and the direction of the tilt.
            cairo_save(g);
            cairo_translate(g, s * 0.14, y + 0.12);
            cairo_rotate(g, s * 0.5);
            ellipsePath(g, 0, 0, 0.16, 0.07);
            cairo_restore(g);
          },
          inkOf(hex(0x5cb87a)), 0.02, 0.02, false);
    piece(cr, [=](cairo_t* g) { ellipsePath(g, 0, y + 0.22, 0.12, 0.12); }, inkOf(hex(0xffd36e)), 0.025, 0.03);
  });
}

}  // namespace artgen
