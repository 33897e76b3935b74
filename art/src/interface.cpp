// The interface: buttons, boards, menu icons, colour controls, closet and
// loading art, the title logo. Drawn in canvas pixels (ppu 100).
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "draw.h"
#include "lumidoll/art/figure_layout.h"
#include "lumidoll/art/ui_sprites.h"
#include "registry.h"

namespace artgen {

namespace {

namespace ui = lumi::art::ui;

// These names are colours. Several sprites are named in the ui namespace with the same spelling,
// so ui::kWhite is a sprite name while plain kWhite is the colour it is painted with.
constexpr RGB kPink = hex(0xff9eb8), kPeach = hex(0xffc3a6), kCream = hex(0xfff6ea), kMint = hex(0x9fe0c4),
              kLilac = hex(0xc4b0f0), kSky = hex(0x9fd0f2), kLemon = hex(0xffe38a),
              kWhite = hex(0xffffff), kRose = hex(0xf27a9a);

// A soft round or pill button: coloured face, darker lip below, white rim.
void buttonFace(cairo_t* cr, double w, double h, RGB face, double radius) {
  // A negative radius asks for pill ends: half the height less the 6 pixel margin, so 69 for a 150
  // pixel button. The grant buttons pass 34 instead, to get a rounded square.
  double r = radius < 0 ? h / 2 - 6 : radius;
  // The lip is painted first and ends 6 pixels lower than the face. At h = 150 it spans y 10 to
  // 144 and the face 6 to 138; what the face and its rim leave uncovered is the darker edge below.
  roundRect(cr, 6, 10, w - 12, h - 16, r);
  setColor(cr, darker(face, 0.28));
  cairo_fill(cr);
  roundRect(cr, 6, 6, w - 12, h - 18, r);
  setColor(cr, face);
  // The path is kept so that the rim follows exactly the shape just filled. The 5 pixel rim lies
  // half on the face and half outside it.
  cairo_fill_preserve(cr);
  setColor(cr, kWhite);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // Highlight on the upper half.
  roundRect(cr, 18, 14, w - 36, (h - 18) * 0.36, r * 0.6);
  // White at 0.35 lets the face colour show through, so one highlight suits every colour passed
  // in. On a 150 pixel button it runs from y 14 to about 61.
  setColor(cr, kWhite, 0.35);
  cairo_fill(cr);
}

// Glyphs are drawn in a 100 x 100 box centred on the button, white with a line.
using Glyph = std::function<void(cairo_t*)>;
// For closed shapes. The line is stroked first and the white fill then covers its inner half,
// leaving 7 units of the 14 outside the shape. Where a glyph has several overlapping parts the
// white also hides the lines between them, so they read as one silhouette.
void glyphStroke(cairo_t* cr, const Glyph& g, RGB line) {
  // Drops any path left over in the context, which would otherwise be stroked and filled along
  // with the glyph.
  cairo_new_path(cr);
  g(cr);
  setColor(cr, line);
  cairo_set_line_width(cr, 14);
  cairo_stroke_preserve(cr);
  setColor(cr, kWhite);
  cairo_fill(cr);
}
// For open strokes, which a fill would close into solid areas. The same path is stroked twice: at
// the default w = 12 first 20 wide in the line colour, then 12 wide in white, which leaves a 4
// unit border on both sides.
void glyphLine(cairo_t* cr, const Glyph& g, RGB line, double w = 12) {
  cairo_new_path(cr);
  g(cr);
  setColor(cr, line);
  cairo_set_line_width(cr, w + 8);
  cairo_stroke_preserve(cr);
  setColor(cr, kWhite);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

// Either glyph may be null. The painter captures by value, so it keeps its own copies of the
// colour, the size and both glyphs and does not depend on this call's arguments still being alive.
void roundButton(Registry& r, const std::string& name, RGB face, Glyph fill, Glyph line = nullptr, int size = 150) {
  r.ui(name, size, size, [=](cairo_t* cr) {
    buttonFace(cr, size, size, face, -1);
    cairo_save(cr);
    // Raised by 4 because the face sits higher than the image's centre: at 150 pixels its middle
    // is at y 72, and the glyph is centred at 71.
    cairo_translate(cr, size / 2.0, size / 2.0 - 4);
    // The 100 unit box becomes 80 pixels on a 150 pixel button and about 117 on a 220 pixel one.
    // The line widths scale with it, so glyphs keep their proportions at any size.
    cairo_scale(cr, size / 150.0 * 0.8, size / 150.0 * 0.8);
    // Given last, so it is applied to the glyph's points first: the box centre (50, 50) moves to
    // the origin, is scaled there and ends on the button's centre.
    cairo_translate(cr, -50, -50);
    RGB ln = darker(face, 0.45);
    // An empty std::function tests false, which is how a null glyph is skipped. The filled shape
    // goes first so that the line glyph lies on top of it.
    if (fill) glyphStroke(cr, fill, ln);
    if (line) glyphLine(cr, line, ln);
    cairo_restore(cr);
  });
}

// The edge is stroked half inside and half outside its path, so the path is inset by half the edge
// width plus 2. With edgeW 12 and w 300 the path runs from x 8 to 292 and the stroke from 2 to
// 298, clear of the image border.
void panel9(cairo_t* cr, double w, double h, double r, RGB fill, RGB edge, double edgeW) {
  roundRect(cr, edgeW / 2 + 2, edgeW / 2 + 6, w - edgeW - 4, h - edgeW - 8, r);
  setColor(cr, darker(edge, 0.2), 0.35);
  cairo_fill(cr);
  roundRect(cr, edgeW / 2 + 2, edgeW / 2 + 2, w - edgeW - 4, h - edgeW - 8, r);
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  setColor(cr, edge);
  cairo_set_line_width(cr, edgeW);
  cairo_stroke(cr);
}

// x is the middle of the text but y is its baseline, not its middle. The outline goes down first
// and the fill covers its inner half, so lw = 8 shows as about 4 pixels around the letters.
void text(cairo_t* cr, const char* s, double x, double y, double size, RGB fill, RGB line, double lw) {
  // The family is looked up by name among the fonts of the machine that draws. If it is not there
  // cairo substitutes another without an error, and the lettering changes.
  cairo_select_font_face(cr, "NanumSquareRound", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s, &e);
  cairo_new_path(cr);
  // Centres the visible ink, not the advance width. With x = 100, an ink width of 80 and a left
  // bearing of 4 the text starts at 56, so its ink runs from 60 to 140.
  cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y);
  cairo_text_path(cr, s);
  setColor(cr, line);
  cairo_set_line_width(cr, lw);
  // Mitred joins would throw spikes from the sharp corners of letters at these outline widths.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, fill);
  cairo_fill(cr);
}

// Little pictures for the menu: one per category panel.
// A framed picture with a hill and a sun, in the 100 x 100 glyph box: the background tab and
// the album button.
void picture(cairo_t* cr) {
  // Painted from back to front: frame, white ground, hill, sun.
  piece(cr, [](cairo_t* c) { roundRect(c, 12, 18, 76, 68, 10); }, inkOf(kSky), 3, 3);
  fillPath(cr, [](cairo_t* c) { roundRect(c, 20, 26, 60, 52, 6); }, kWhite);
  // The foot of the hill uses the white ground's own edges, x 20 to 80 and y 78 (26 + 52), so no
  // strip of white is left below it.
  fillPath(cr, [](cairo_t* c) { cairo_move_to(c, 20, 78); cairo_line_to(c, 42, 50); cairo_line_to(c, 56, 64); cairo_line_to(c, 66, 54); cairo_line_to(c, 80, 70); cairo_line_to(c, 80, 78); cairo_close_path(c); }, kMint);
  fillPath(cr, [](cairo_t* c) { ellipsePath(c, 64, 40, 7, 7); }, kLemon);
}

// The case number is the picture's identity for two callers: addInterface registers ui_menu icons
// by it, and the colour buttons pick from it through a table. Renumbering a case changes both. A
// number without a case, such as 21, gives the framed picture.
void menuGlyph(cairo_t* cr, int i) {
  const Ink hair = inkOf(hex(0xd9a08c)), pink = inkOf(kPink), sky = inkOf(kSky), lil = inkOf(kLilac),
            lem = inkOf(kLemon), skin = inkOf(hex(0xffe6da));
  // A function and not a fixed first step, because the place of the head in the painting order
  // differs between the cases.
  auto head = [&] { piece(cr, [](cairo_t* c) { ellipsePath(c, 50, 55, 30, 30); }, skin, 3, 3); };
  switch (i) {
    case 0: head(); piece(cr, [](cairo_t* c) { cairo_move_to(c, 18, 55); cairo_curve_to(c, 15, 15, 85, 15, 82, 55); cairo_line_to(c, 70, 42); cairo_line_to(c, 60, 50); cairo_line_to(c, 50, 40); cairo_line_to(c, 40, 50); cairo_line_to(c, 30, 42); cairo_close_path(c); }, hair, 3, 3); break;
    // The s loops here draw mirrored pairs about x = 50: s = -1 puts this ellipse at x 20 and s =
    // 1 at x 80. The loop covers the piece call alone, and the break after it leaves the switch.
    case 1: head(); for (double s : {-1.0, 1.0}) piece(cr, [s](cairo_t* c) { ellipsePath(c, 50 + s * 30, 60, 9, 24); }, hair, 3, 2); break;
    // The hair comes before the head here, so that the face covers its middle and the hair shows
    // around it.
    case 2: piece(cr, [](cairo_t* c) { roundRect(c, 14, 20, 72, 75, 30); }, hair, 3, 3); head(); break;
    case 3: head(); for (double s : {-1.0, 1.0}) piece(cr, [s](cairo_t* c) { ellipsePath(c, 50 + s * 36, 30, 14, 14); }, hair, 3, 2); break;
    case 4: for (double s : {-1.0, 1.0}) piece(cr, [s](cairo_t* c) { cairo_move_to(c, 50 + s * 10, 55); cairo_curve_to(c, 50 + s * 20, 35, 50 + s * 35, 35, 50 + s * 42, 45); cairo_curve_to(c, 50 + s * 35, 42, 50 + s * 20, 44, 50 + s * 10, 58); cairo_close_path(c); }, inkOf(hex(0x8a6a64)), 3, 0, false); break;
    // The order matters: white, iris, pupil, then the glint, each smaller shape painted over the
    // one before.
    case 5: piece(cr, [](cairo_t* c) { ellipsePath(c, 50, 52, 34, 24); }, inkOf(kWhite), 3, 2); piece(cr, [](cairo_t* c) { ellipsePath(c, 50, 52, 17, 20); }, sky, 3, 2); fillPath(cr, [](cairo_t* c) { ellipsePath(c, 50, 54, 8, 10); }, hex(0x3a2432)); fillPath(cr, [](cairo_t* c) { ellipsePath(c, 44, 46, 5, 5); }, kWhite); break;
    case 6: piece(cr, [](cairo_t* c) { cairo_move_to(c, 22, 45); cairo_curve_to(c, 30, 85, 70, 85, 78, 45); cairo_curve_to(c, 60, 52, 40, 52, 22, 45); cairo_close_path(c); }, inkOf(kRose), 3, 3); break;
    case 7: for (double s : {-1.0, 1.0}) fillPath(cr, [s](cairo_t* c) { ellipsePath(c, 50 + s * 22, 55, 18, 12); }, kRose, 0.8); break;
    case 8: piece(cr, [](cairo_t* c) { cairo_move_to(c, 35, 18); cairo_line_to(c, 65, 18); cairo_line_to(c, 92, 38); cairo_line_to(c, 80, 52); cairo_line_to(c, 72, 46); cairo_line_to(c, 72, 88); cairo_line_to(c, 28, 88); cairo_line_to(c, 28, 46); cairo_line_to(c, 20, 52); cairo_line_to(c, 8, 38); cairo_close_path(c); }, pink, 3, 3); break;
    case 9: piece(cr, [](cairo_t* c) { cairo_move_to(c, 32, 22); cairo_line_to(c, 68, 22); cairo_line_to(c, 90, 85); cairo_line_to(c, 10, 85); cairo_close_path(c); }, sky, 3, 3); break;
    case 10: piece(cr, [](cairo_t* c) { cairo_move_to(c, 30, 15); cairo_line_to(c, 70, 15); cairo_line_to(c, 90, 35); cairo_line_to(c, 84, 90); cairo_line_to(c, 16, 90); cairo_line_to(c, 10, 35); cairo_close_path(c); }, inkOf(hex(0xd4a28a)), 3, 3); strokePath(cr, [](cairo_t* c) { cairo_move_to(c, 50, 22); cairo_line_to(c, 50, 88); }, hex(0x8a5a4a), 3); break;
    case 11: piece(cr, [](cairo_t* c) { cairo_move_to(c, 38, 12); cairo_line_to(c, 62, 12); cairo_line_to(c, 64, 40); cairo_line_to(c, 90, 90); cairo_line_to(c, 10, 90); cairo_line_to(c, 36, 40); cairo_close_path(c); }, lil, 3, 3); break;
    case 12: for (double s : {-1.0, 1.0}) piece(cr, [s](cairo_t* c) { cairo_move_to(c, 50 + s * 8, 12); cairo_line_to(c, 50 + s * 30, 12); cairo_line_to(c, 50 + s * 30, 70); cairo_curve_to(c, 50 + s * 30, 90, 50 + s * 2, 92, 50 + s * 4, 78); cairo_line_to(c, 50 + s * 8, 70); cairo_close_path(c); }, pink, 3, 2); break;
    case 13: piece(cr, [](cairo_t* c) { cairo_move_to(c, 20, 45); cairo_curve_to(c, 20, 85, 90, 85, 88, 65); cairo_curve_to(c, 86, 50, 60, 55, 55, 40); cairo_close_path(c); }, inkOf(kRose), 3, 3); break;
    case 14: piece(cr, [](cairo_t* c) { ellipsePath(c, 50, 70, 44, 12); }, lem, 3, 2); piece(cr, [](cairo_t* c) { cairo_move_to(c, 24, 70); cairo_curve_to(c, 24, 25, 76, 25, 76, 70); cairo_close_path(c); }, lem, 3, 3); break;
    // The lenses are stroked and not filled, so the ground shows through. Their inner edges are at
    // x 45 and 55, and the bridge runs from 40 to 60 so that it overlaps both.
    case 15: for (double s : {-1.0, 1.0}) strokePath(cr, [s](cairo_t* c) { ellipsePath(c, 50 + s * 22, 55, 17, 15); }, hex(0x8a5a6a), 7); strokePath(cr, [](cairo_t* c) { cairo_move_to(c, 40, 50); cairo_curve_to(c, 45, 44, 55, 44, 60, 50); }, hex(0x8a5a6a), 6); break;
    case 16: strokePath(cr, [](cairo_t* c) { cairo_move_to(c, 50, 15); cairo_line_to(c, 50, 35); }, hex(0xd9a23a), 5); piece(cr, [](cairo_t* c) { heartPath(c, 50, 58, 26); }, inkOf(kRose), 3, 3); break;
    case 17: strokePath(cr, [](cairo_t* c) { cairo_move_to(c, 15, 20); cairo_curve_to(c, 20, 60, 80, 60, 85, 20); }, hex(0xd9a23a), 5); piece(cr, [](cairo_t* c) { starPath(c, 50, 64, 20, 9, 5); }, lem, 3, 3); break;
    // With y pointing down, the arc from pi to 2 pi is the upper half circle. Its ends at y 45 are
    // hidden by the bag, which starts at y 42 and is therefore drawn second.
    case 18: strokePath(cr, [](cairo_t* c) { cairo_arc(c, 50, 45, 22, M_PI, 2 * M_PI); }, hex(0x9a6474), 6); piece(cr, [](cairo_t* c) { roundRect(c, 18, 42, 64, 48, 12); }, pink, 3, 3); break;
    case 19: piece(cr, [](cairo_t* c) { starPath(c, 50, 54, 40, 18, 5); }, lem, 3, 3); break;
    case 20: piece(cr, [](cairo_t* c) { ellipsePath(c, 50, 45, 40, 28); cairo_move_to(c, 30, 65); cairo_line_to(c, 22, 88); cairo_line_to(c, 48, 70); cairo_close_path(c); }, inkOf(kWhite), 3, 3); break;
    default: picture(cr); break;  // the background: a framed picture
  }
}

// Button glyphs in a 100 x 100 box.
void play(cairo_t* c) { cairo_move_to(c, 30, 18); cairo_line_to(c, 82, 50); cairo_line_to(c, 30, 82); cairo_close_path(c); }
void speaker(cairo_t* c) { cairo_move_to(c, 12, 38); cairo_line_to(c, 30, 38); cairo_line_to(c, 52, 18); cairo_line_to(c, 52, 82); cairo_line_to(c, 30, 62); cairo_line_to(c, 12, 62); cairo_close_path(c); }
void heart(cairo_t* c) { heartPath(c, 50, 52, 36); }
// This mark, the cross and the two arrows are open paths, meant for the line glyph of roundButton.
// As a fill glyph they would be closed into solid shapes or vanish.
void check(cairo_t* c) { cairo_move_to(c, 18, 52); cairo_line_to(c, 40, 74); cairo_line_to(c, 84, 28); }
void cross(cairo_t* c) { cairo_move_to(c, 25, 25); cairo_line_to(c, 75, 75); cairo_move_to(c, 75, 25); cairo_line_to(c, 25, 75); }
void arrowLeft(cairo_t* c) { cairo_move_to(c, 62, 18); cairo_line_to(c, 30, 50); cairo_line_to(c, 62, 82); }
// The mirror image of arrowLeft about x = 50: 62 becomes 38 and 30 becomes 70. Change the two
// together to keep the pair matched.
void arrowRight(cairo_t* c) { cairo_move_to(c, 38, 18); cairo_line_to(c, 70, 50); cairo_line_to(c, 38, 82); }
// Runs from -63 to 261 degrees, a sweep of 324, which leaves a 36 degree gap near the top, a
// little to the right.
void circleArrow(cairo_t* c) { cairo_arc(c, 50, 52, 30, -M_PI * 0.35, M_PI * 1.45); }
// A head-and-shoulders likeness of one of the two characters, in a 100 x 100 box: the
// dressing room's own girl (long straight light brown hair, brown eyes, a cream slip) or the model
// look (long wavy golden hair, green eyes, a mint dress, a tiara), in the colours the figure
// wears them in.
void girlFace(cairo_t* cr, bool model) {
  // The likeness is built from back to front: hair, shoulders, dress, face, bangs, features,
  // tiara. Every layer relies on covering the edges of those before it, so a part moved in this
  // order shows or hides something else.
  const Ink skin = inkOf(hex(0xffe6da));
  // The hair colours the two figures start in (the dressing girl's: her starting palette
  // colour).
  const Ink hair = inkOf(model ? hex(0xfad68c) : hex(0xd1a79b));
  // Passed to the one piece that draws the neckline; the shape is the same for both characters and
  // the colour alone tells their dresses apart.
  const Ink dress = inkOf(model ? hex(0xa8e6c8) : hex(0xfff8ee));
  const RGB iris = model ? hex(0x3f9e78) : hex(0x6b4636);
  // The long hair behind the head and shoulders.
  if (model)
    piece(
        cr,
        [](cairo_t* c) {
          cairo_move_to(c, 50, 14);
          cairo_curve_to(c, 84, 14, 90, 40, 88, 58);
          // Three waves down the right side, with the control points swinging to x 96 and back to
          // 84. They end at y 76, 86 and 96.
          for (int i = 0; i < 3; ++i)
            cairo_curve_to(c, 96, 66 + i * 10, 84, 70 + i * 10, 90, 76 + i * 10);
          // Crosses straight to the left side at the same height, 96, closing the hair off at the
          // bottom.
          cairo_line_to(c, 10, 96);
          // The left side is drawn upwards, so i is subtracted: the waves end at y 76, 66 and 56.
          // The first therefore climbs 20 units and the others 10.
          for (int i = 0; i < 3; ++i)
            cairo_curve_to(c, 16, 86 - i * 10, 4, 80 - i * 10, 12, 76 - i * 10);
          // Returns to the starting point at the crown with the right side's controls mirrored
          // about x = 50, so that the top of the head is nearly symmetric.
          cairo_curve_to(c, 10, 40, 16, 14, 50, 14);
          cairo_close_path(c);
        },
        hair, 3, 3);
  else
    piece(
        cr, [](cairo_t* c) { roundRect(c, 17, 18, 66, 84, 24); }, hair, 3, 3);
  // Shoulders and the neckline of the dress.
  piece(
      cr, [](cairo_t* c) { ellipsePath(c, 50, 104, 30, 18); }, skin, 3, 3);
  // In the middle the neckline curve rises to y 91, while the shoulders begin at 86, which leaves
  // a band of skin above the dress.
  piece(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, 24, 100);
        cairo_curve_to(c, 30, 88, 70, 88, 76, 100);
        cairo_close_path(c);
      },
      dress, 2.5, 3);
  // The face comes after the long hair and before the bangs, so it hides the hair behind it and is
  // itself covered at the forehead.
  piece(
      cr, [](cairo_t* c) { ellipsePath(c, 50, 54, 29, 28); }, skin, 3, 3);
  // Bangs: straight and even, or in soft waves.
  piece(
      cr,
      [model](cairo_t* c) {
        // The outer curve is shared: from (19, 58) over the crown, which it reaches at y 22, to
        // (81, 58). Both lower edges below must start from that right-hand end and run back to the
        // left.
        cairo_move_to(c, 19, 58);
        cairo_curve_to(c, 14, 10, 86, 10, 81, 58);
        if (model) {
          // The waves lead all the way back to the starting point (19, 58), so closing the path
          // adds no visible edge.
          cairo_curve_to(c, 78, 44, 72, 40, 68, 42);
          cairo_curve_to(c, 62, 36, 56, 44, 50, 40);
          cairo_curve_to(c, 44, 44, 38, 36, 32, 42);
          cairo_curve_to(c, 28, 40, 22, 44, 19, 58);
        } else {
          // The points alternate between y 40 and 44, close enough to read as an even fringe. The
          // last one is (26, 40), and closing the path draws the left edge down to (19, 58).
          cairo_line_to(c, 74, 40);
          cairo_line_to(c, 62, 44);
          cairo_line_to(c, 50, 40);
          cairo_line_to(c, 38, 44);
          cairo_line_to(c, 26, 40);
        }
        cairo_close_path(c);
      },
      hair, 3, 3);
  // Both halves of the face come from one set of numbers: s = -1 centres the eye at x 38 and s = 1
  // at x 62.
  for (double s : {-1.0, 1.0}) {
    fillPath(
        cr, [s](cairo_t* c) { ellipsePath(c, 50 + s * 12, 59, 6.5, 8); }, hex(0xffffff));
    fillPath(
        cr, [s](cairo_t* c) { ellipsePath(c, 50 + s * 12, 60, 5, 7); }, iris);
    fillPath(
        cr, [s](cairo_t* c) { ellipsePath(c, 50 + s * 12, 61, 2.4, 3.5); }, hex(0x2a1a24));
    // Offset from 48.5 and not from 50, so the glint lies 1.5 units to the left of the centre in
    // both eyes, as if lit from one side. Mirroring it with s would make the eyes look crossed.
    fillPath(
        cr, [s](cairo_t* c) { ellipsePath(c, 48.5 + s * 12, 57.5, 1.8, 2.2); }, hex(0xffffff));
    // The inner end is 5 units from the middle of the face and the outer end 19, a little lower,
    // so the lashes droop outwards on both sides.
    strokePath(
        cr,
        [s](cairo_t* c) {
          cairo_move_to(c, 50 + s * 5, 51);
          cairo_curve_to(c, 50 + s * 9, 49, 50 + s * 15, 49, 50 + s * 19, 52);
        },
        hex(0x3a2432), 2.2);
    // Partly clear, so that the skin beneath tints the blush.
    fillPath(
        cr, [s](cairo_t* c) { ellipsePath(c, 50 + s * 21, 69, 6, 3.6); }, hex(0xff9aaa), 0.75);
  }
  strokePath(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, 45, 72);
        cairo_curve_to(c, 48, 75, 52, 75, 55, 72);
      },
      hex(0xb0505e), 2);
  // Last of all, because it sits on top of the bangs.
  if (model) {  // the tiara
    piece(
        cr,
        [](cairo_t* c) {
          // The band goes out along an upper curve and back along a lower one, which gives it
          // thickness without a wide stroke.
          cairo_move_to(c, 28, 24);
          cairo_curve_to(c, 40, 16, 60, 16, 72, 24);
          cairo_line_to(c, 70, 28);
          cairo_curve_to(c, 60, 21, 40, 21, 30, 28);
          cairo_close_path(c);
          // A second closed shape in the same piece, a point whose foot at y 20 meets the band, so
          // one call paints both with the same ink.
          cairo_move_to(c, 42, 20);
          cairo_line_to(c, 50, 8);
          cairo_line_to(c, 58, 20);
          cairo_close_path(c);
        },
        inkOf(hex(0xe8eef8)), 2, 2);
    fillPath(
        cr, [](cairo_t* c) { heartPath(c, 50, 16, 3.5); }, hex(0xff8fb0));
  }
}

void addButtons(Registry& r) {
  roundButton(r, ui::kBtnPlay, kPink, play, nullptr, 220);
  // Two sound waves, 0.8 radians to either side of the horizontal, with radii 18 and 32. Without
  // the new sub-path cairo_arc would join the end of the first arc to the start of the second with
  // a line.
  roundButton(r, ui::kBtnSoundOn, kMint, speaker, [](cairo_t* c) { cairo_arc(c, 58, 50, 18, -0.8, 0.8); cairo_new_sub_path(c); cairo_arc(c, 58, 50, 32, -0.8, 0.8); });
  roundButton(r, ui::kBtnSoundOff, hex(0xd8ccd6), speaker, [](cairo_t* c) { cairo_move_to(c, 64, 36); cairo_line_to(c, 90, 64); cairo_move_to(c, 90, 36); cairo_line_to(c, 64, 64); });
  // Both buttons share one painter; g is captured by value because the loop variable is gone by
  // the time the loop ends.
  for (int g = 0; g < 2; ++g)
    r.ui(g ? ui::kBtnGirl2 : ui::kBtnGirl1, 400, 400, [g](cairo_t* cr) {
      // Drawn at twice the button's size: the loading screen shows it large.
      cairo_scale(cr, 2, 2);
      // ui_btn_girl1 opens the model look (set-up 1), ui_btn_girl2 the girl one dresses.
      buttonFace(cr, 200, 200, g ? kPeach : kLilac, -1);
      // Clips the likeness to the inside of the rim. The clip is set before the save below, so the
      // restore does not lift it: anything drawn later in this painter would be cut too.
      roundRect(cr, 14, 12, 172, 162, 80);
      cairo_clip(cr);
      cairo_save(cr);
      cairo_translate(cr, 26, 20);
      // The 100 unit box becomes 148 units wide and, starting at 26, ends at 174, an equal margin
      // on both sides of the 200 unit button.
      cairo_scale(cr, 1.48, 1.48);
      girlFace(cr, g == 0);
      cairo_restore(cr);
    });
  // Three bars at y 28, 50 and 72, centred on the middle of the box.
  roundButton(r, ui::kBtnMenu, kPeach, nullptr, [](cairo_t* c) { for (int i = 0; i < 3; ++i) { cairo_move_to(c, 22, 28 + i * 22); cairo_line_to(c, 78, 28 + i * 22); } });
  roundButton(r, ui::kBtnDone, kPink, nullptr, check);
  // The fill glyph is the cupboard; the line glyph over it is the split between the doors, with a
  // short handle on either side of it.
  roundButton(r, ui::kBtnCloset, kLilac, [](cairo_t* c) { roundRect(c, 18, 14, 64, 76, 8); }, [](cairo_t* c) { cairo_move_to(c, 50, 20); cairo_line_to(c, 50, 84); cairo_move_to(c, 42, 52); cairo_line_to(c, 42, 56); cairo_move_to(c, 58, 52); cairo_line_to(c, 58, 56); });
  roundButton(r, ui::kBtnSave, kMint, heart, [](cairo_t* c) { cairo_move_to(c, 50, 34); cairo_line_to(c, 50, 62); cairo_move_to(c, 38, 52); cairo_line_to(c, 50, 64); cairo_line_to(c, 62, 52); });
  // The arrow points up out of the folder, the counterpart of the downward arrow on the save
  // button.
  roundButton(r, ui::kBtnLoad, kSky, [](cairo_t* c) { cairo_move_to(c, 14, 30); cairo_line_to(c, 40, 30); cairo_line_to(c, 48, 38); cairo_line_to(c, 86, 38); cairo_line_to(c, 86, 82); cairo_line_to(c, 14, 82); cairo_close_path(c); }, [](cairo_t* c) { cairo_move_to(c, 50, 72); cairo_line_to(c, 50, 50); cairo_move_to(c, 40, 58); cairo_line_to(c, 50, 48); cairo_line_to(c, 60, 58); });
  // Can, lid and handle go into one path on purpose: glyphStroke outlines them all before it
  // fills, so no line remains where the parts touch.
  roundButton(r, ui::kBtnRemove, hex(0xf5a3a3), [](cairo_t* c) { cairo_move_to(c, 26, 32); cairo_line_to(c, 74, 32); cairo_line_to(c, 68, 88); cairo_line_to(c, 32, 88); cairo_close_path(c); roundRect(c, 18, 20, 64, 12, 5); roundRect(c, 40, 12, 20, 10, 4); });
  roundButton(r, ui::kBtnArrowLeft, kPeach, nullptr, arrowLeft, 130);
  roundButton(r, ui::kBtnArrowRight, kPeach, nullptr, arrowRight, 130);
  r.ui(ui::kBtnOk, 200, 120, [](cairo_t* cr) { buttonFace(cr, 200, 120, kPink, -1); text(cr, "OK", 100, 76, 56, kWhite, darker(kPink, 0.45), 8); });
  // The same arc as circleArrow, with the arrow head set by the arc's starting end, near (64, 25).
  roundButton(r, ui::kBtnReset, kLemon, nullptr, [](cairo_t* c) { cairo_arc(c, 50, 52, 30, -M_PI * 0.35, M_PI * 1.45); cairo_new_sub_path(c); cairo_move_to(c, 62, 12); cairo_line_to(c, 76, 26); cairo_line_to(c, 58, 32); });
  roundButton(r, ui::kBtnCapture, kSky, [](cairo_t* c) { roundRect(c, 10, 30, 80, 56, 12); roundRect(c, 34, 20, 32, 14, 4); }, [](cairo_t* c) { cairo_arc(c, 50, 58, 15, 0, 2 * M_PI); });
  // Built by hand and not with roundButton, because the picture has its own colours and must not
  // be outlined and filled white.
  r.ui(ui::kBtnAlbum, 150, 150, [](cairo_t* cr) {
    buttonFace(cr, 150, 150, kLemon, -1);
    cairo_save(cr);
    cairo_translate(cr, 20, 18);
    cairo_scale(cr, 1.1, 1.1);
    picture(cr);
    cairo_restore(cr);
  });
  // Every dot needs its own sub-path; otherwise the arcs would be joined by lines and filled as
  // one large shape. The links are the line glyph and so lie over the dots.
  roundButton(r, ui::kBtnShare, kMint, [](cairo_t* c) { for (auto [x, y] : {std::pair{28.0, 50.0}, {72.0, 26.0}, {72.0, 74.0}}) { cairo_new_sub_path(c); cairo_arc(c, x, y, 12, 0, 2 * M_PI); } }, [](cairo_t* c) { cairo_move_to(c, 36, 45); cairo_line_to(c, 62, 31); cairo_move_to(c, 36, 55); cairo_line_to(c, 62, 69); });
  roundButton(r, ui::kBtnReplay, kLilac, [](cairo_t* c) { cairo_move_to(c, 42, 36); cairo_line_to(c, 64, 52); cairo_line_to(c, 42, 68); cairo_close_path(c); }, circleArrow);
  // The dots are centred at x 24, 50 and 76.
  roundButton(r, ui::kBtnMore, kPeach, [](cairo_t* c) { for (int i = 0; i < 3; ++i) { cairo_new_sub_path(c); cairo_arc(c, 24 + i * 26, 52, 9, 0, 2 * M_PI); } });
  roundButton(r, ui::kBtnClose, hex(0xf5a3a3), nullptr, cross, 110);
  roundButton(r, ui::kBtnEvent, hex(0x7fc99a), [](cairo_t* c) { cairo_move_to(c, 50, 10); cairo_line_to(c, 80, 50); cairo_line_to(c, 68, 50); cairo_line_to(c, 88, 80); cairo_line_to(c, 12, 80); cairo_line_to(c, 32, 50); cairo_line_to(c, 20, 50); cairo_close_path(c); cairo_rectangle(c, 43, 80, 14, 12); });
  roundButton(r, ui::kBtnTopLayer, kSky, [](cairo_t* c) { roundRect(c, 16, 18, 46, 40, 8); roundRect(c, 38, 44, 46, 40, 8); }, [](cairo_t* c) { cairo_move_to(c, 20, 72); cairo_line_to(c, 20, 88); cairo_move_to(c, 12, 80); cairo_line_to(c, 20, 90); cairo_line_to(c, 28, 80); });
  roundButton(r, ui::kBtnSwap, kLemon, nullptr, [](cairo_t* c) { cairo_move_to(c, 20, 36); cairo_line_to(c, 80, 36); cairo_line_to(c, 66, 22); cairo_move_to(c, 80, 64); cairo_line_to(c, 20, 64); cairo_line_to(c, 34, 78); }, 120);
  roundButton(r, ui::kBtnItemReset, hex(0xf5a3a3), [](cairo_t* c) { starPath(c, 46, 52, 36, 16, 5); }, [](cairo_t* c) { cairo_move_to(c, 62, 62); cairo_line_to(c, 88, 88); cairo_move_to(c, 88, 62); cairo_line_to(c, 62, 88); });
  r.ui(ui::kBtnPicker, 120, 120, [](cairo_t* cr) {
    buttonFace(cr, 120, 120, kWhite, -1);
    // Six wedges of 60 degrees make a colour wheel. Each starts at the hub so that the arc and the
    // closing line bound a full slice.
    for (int i = 0; i < 6; ++i) {
      cairo_move_to(cr, 60, 56);
      cairo_arc(cr, 60, 56, 34, i * M_PI / 3, (i + 1) * M_PI / 3);
      cairo_close_path(cr);
      double h = i / 6.0;
      // Hue to RGB at full saturation. For i = 1, h * 6 is 1 and the values are 1, 1 and -1, which
      // clamp to yellow; for i = 0 they are 2, 0 and -2, which clamp to red. The raw values leave
      // the 0 to 1 range, so the clamp below is part of the formula.
      double rr = std::fabs(h * 6 - 3) - 1, gg = 2 - std::fabs(h * 6 - 2), bb = 2 - std::fabs(h * 6 - 4);
      auto cl = [](double v) { return std::max(0.0, std::min(1.0, v)); };
      setColor(cr, lighter(RGB{cl(rr), cl(gg), cl(bb)}, 0.3));
      cairo_fill(cr);
    }
    // Painted last, to cover the point where the wedges meet.
    cairo_arc(cr, 60, 56, 12, 0, 2 * M_PI);
    setColor(cr, kWhite);
    cairo_fill(cr);
  });
  // Undo and redo: a curved arrow over the top, its head at the end it points to.
  auto undoArrow = [](bool mirrored) {
    // The flag is copied into the inner function, which outlives the call that made it.
    return [mirrored](cairo_t* c) {
      // Maps x to 100 - x, so redo is an exact mirror of undo. The mirroring stays in the context
      // after the glyph returns and is undone by the restore in roundButton.
      if (mirrored) {
        cairo_translate(c, 100, 0);
        cairo_scale(c, -1, 1);
      }
      // The negative direction is what takes the arc over the top, from about (80, 64) on the
      // right to (24, 60) on the left. Plain cairo_arc would go round underneath.
      cairo_arc_negative(c, 52, 60, 28, 0.15, -M_PI);
      cairo_move_to(c, 10, 46);
      cairo_line_to(c, 24, 64);
      cairo_line_to(c, 42, 50);
    };
  };
  roundButton(r, ui::kBtnUndo, kSky, nullptr, undoArrow(false), 130);
  roundButton(r, ui::kBtnRedo, kSky, nullptr, undoArrow(true), 130);
  // The dice: a tilted white die showing five.
  r.ui(ui::kBtnRandom, 130, 130, [](cairo_t* cr) {
    buttonFace(cr, 130, 130, kLilac, -1);
    RGB ink = darker(kLilac, 0.45);
    cairo_save(cr);
    // The origin moves to the die's centre before the rotation, so the die tilts in place and its
    // body and pips can use coordinates about zero.
    cairo_translate(cr, 65, 61);
    cairo_rotate(cr, -0.22);
    roundRect(cr, -30, -30, 60, 60, 13);
    setColor(cr, ink);
    cairo_set_line_width(cr, 9);
    // The same order as in glyphStroke: the white fill covers the inner half of the line and
    // leaves 4.5 pixels outside.
    cairo_stroke_preserve(cr);
    setColor(cr, kWhite);
    cairo_fill(cr);
    for (auto [x, y] : {std::pair{-15.0, -15.0}, {15.0, -15.0}, {0.0, 0.0}, {-15.0, 15.0}, {15.0, 15.0}}) {
      // Keeps the pips apart: an arc added to an open path would be joined to the previous one by
      // a line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, 6.5, 0, 2 * M_PI);
    }
    setColor(cr, kRose);
    cairo_fill(cr);
    cairo_restore(cr);
  });
  // A padlock on a small rose disc, for the corner of a locked category tab.
  r.ui(ui::kLockBadge, 56, 56, [](cairo_t* cr) {
    cairo_arc(cr, 28, 28, 25, 0, 2 * M_PI);
    setColor(cr, kRose);
    cairo_fill_preserve(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The shackle is the upper half of a circle centred at y 23, the top of the lock's body, so
    // its ends meet the body. It and the body are painted in the white set for the rim, which is
    // still the current colour.
    cairo_arc(cr, 28, 23, 8, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    roundRect(cr, 16, 23, 24, 18, 4);
    cairo_fill(cr);
    // The keyhole is the disc's own rose painted over the body, which looks like a hole through
    // it.
    cairo_arc(cr, 28, 31, 3, 0, 2 * M_PI);
    setColor(cr, kRose);
    cairo_fill(cr);
  });
  // Wide text buttons: 9-slice pills.
  r.ui(ui::kBtnText, 240, 120, [](cairo_t* cr) { buttonFace(cr, 240, 120, kPink, -1); }, {60, 30, 60, 40});
  // The pill ends have a radius of 54 (120 / 2 - 6) and start at x 6, so they end at 60. The 60
  // pixel side margins hold them whole, and stretching leaves their shape alone.
  r.ui(ui::kBtnTextAlt, 240, 120, [](cairo_t* cr) { buttonFace(cr, 240, 120, kCream, -1); }, {60, 30, 60, 40});
  // The ten Christmas grant buttons: gifts with what each grant gives.
  for (int i = 0; i < 10; ++i)
    r.ui(ui::kBtnGrant[i], 170, 170, [i](cairo_t* cr) {
      // Five colours for ten buttons: i % 5 gives grants 1 and 6 the same face, 2 and 7 the next,
      // and so on. The number in the corner tells them apart.
      const RGB faces[] = {hex(0xf27a8a), hex(0x7fc99a), hex(0xf6c560), hex(0x9fc8f0), hex(0xc4b0f0)};
      buttonFace(cr, 170, 170, faces[i % 5], 34);
      cairo_save(cr);
      cairo_translate(cr, 35, 28);
      cairo_scale(cr, 1.0, 1.0);
      roundRect(cr, 10, 40, 80, 58, 8);
      setColor(cr, kWhite);
      cairo_fill(cr);
      roundRect(cr, 4, 28, 92, 18, 6);
      setColor(cr, kWhite);
      cairo_fill(cr);
      RGB band = darker(faces[i % 5], 0.25);
      // The ribbon runs from the top of the lid at y 28 down to the foot of the box at 98 (40 +
      // 58), so it has to be painted after both.
      fillPath(cr, [](cairo_t* c) { cairo_rectangle(c, 43, 28, 14, 70); }, band);
      hairAccessoryBow(cr, 50, 26, 26, inkOf(band));
      cairo_restore(cr);
      // Drawn after the restore, so its position is in button pixels. The temporary string lives
      // until the end of the call, which keeps the c_str pointer valid.
      text(cr, std::to_string(i + 1).c_str(), 132, 150, 40, kWhite, darker(faces[i % 5], 0.45), 7);
    });
}

void addBoards(Registry& r) {
  // The 90 pixel margins must hold the whole corners: the panel's end at 68 (8 + 60) and those of
  // the dashed line at 70 (26 + 44). A larger radius needs larger margins.
  r.ui(ui::kBoard, 300, 300, [](cairo_t* cr) {
    panel9(cr, 300, 300, 60, kCream, kPink, 12);
    roundRect(cr, 26, 26, 248, 240, 44);
    setColor(cr, kWhite, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_set_dash(cr, (const double[]){14, 10}, 2, 0);
    cairo_stroke(cr);
  }, {90, 90, 90, 90});
  r.ui(ui::kBoardSmall, 200, 200, [](cairo_t* cr) { panel9(cr, 200, 200, 40, kWhite, kPeach, 10); }, {60, 60, 60, 60});
  r.ui(ui::kBoardTitle, 300, 110, [](cairo_t* cr) {
    // Here s is a flag for the side, not a sign. On the left the tail runs from x 60 out to 0 with
    // its notch at 16; on the right from 240 to 300 with the notch at 284.
    for (double s : {0.0, 1.0}) {
      double x = s ? 300 - 60 : 0;
      cairo_move_to(cr, x + (s ? 0 : 60), 34);
      cairo_line_to(cr, x + (s ? 60 : 0), 34);
      cairo_line_to(cr, x + (s ? 44 : 16), 62);
      cairo_line_to(cr, x + (s ? 60 : 0), 90);
      cairo_line_to(cr, x + (s ? 0 : 60), 90);
      cairo_close_path(cr);
      setColor(cr, darker(kPink, 0.2));
      cairo_fill(cr);
    }
    // The band spans x 30 to 270 and hides the inner 30 pixels of both tails. The 80 pixel side
    // margins hold the tails and the band's corners, so only the plain middle stretches.
    roundRect(cr, 30, 14, 240, 72, 18);
    setColor(cr, kPink);
    cairo_fill_preserve(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }, {80, 0, 80, 0});
  r.ui(ui::kEventBoard, 300, 300, [](cairo_t* cr) {
    panel9(cr, 300, 300, 60, hex(0xfff8f0), hex(0xe2556e), 14);
    roundRect(cr, 24, 24, 252, 244, 46);
    setColor(cr, hex(0x5cb87a));
    cairo_set_line_width(cr, 6);
    cairo_set_dash(cr, (const double[]){18, 12}, 2, 0);
    cairo_stroke(cr);
    // A dash pattern stays in the context until it is replaced; a count of zero brings back solid
    // lines.
    cairo_set_dash(cr, nullptr, 0, 0);
    // The stars reach 14 pixels from their centres, for example from x 26 to 54, so they lie
    // wholly within the 90 pixel corners and keep their shape when the board stretches.
    for (auto p : {std::pair{40.0, 40.0}, {260.0, 40.0}, {40.0, 252.0}, {260.0, 252.0}})
      fillPath(cr, [p](cairo_t* c) { starPath(c, p.first, p.second, 14, 6, 5); }, hex(0xffd36e));
  }, {90, 90, 90, 90});
  r.ui(ui::kDim, 32, 32, [](cairo_t* cr) { setColor(cr, kWhite); cairo_paint(cr); }, {8, 8, 8, 8});
  r.ui(ui::kWhite, 64, 64, [](cairo_t* cr) { roundRect(cr, 2, 2, 60, 60, 20); setColor(cr, kWhite); cairo_fill(cr); }, {24, 24, 24, 24});
  r.ui(ui::kMenuBar, 200, 170, [](cairo_t* cr) {
    roundRect(cr, 4, 4, 192, 162, 40);
    setColor(cr, hex(0xffe4ea));
    cairo_fill_preserve(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  }, {60, 60, 60, 60});
  r.ui(ui::kMenuTab, 130, 130, [](cairo_t* cr) { roundRect(cr, 6, 6, 118, 118, 36); setColor(cr, kWhite); cairo_fill_preserve(cr); setColor(cr, hex(0xffc9d6)); cairo_set_line_width(cr, 4); cairo_stroke(cr); });
  // The same rectangle as the plain tab, so exchanging the two sprites does not shift the tab; the
  // selected state shows in the colour and the wider edge.
  r.ui(ui::kMenuTabOn, 130, 130, [](cairo_t* cr) { roundRect(cr, 6, 6, 118, 118, 36); setColor(cr, hex(0xffd0dc)); cairo_fill_preserve(cr); setColor(cr, kRose); cairo_set_line_width(cr, 7); cairo_stroke(cr); });
  r.ui(ui::kPanel, 240, 240, [](cairo_t* cr) { panel9(cr, 240, 240, 50, hex(0xfffaf3), hex(0xffd2b8), 8); }, {70, 70, 70, 70});
  r.ui(ui::kItemCell, 160, 160, [](cairo_t* cr) { roundRect(cr, 6, 6, 148, 148, 30); setColor(cr, kWhite); cairo_fill_preserve(cr); setColor(cr, hex(0xf6dde4)); cairo_set_line_width(cr, 4); cairo_stroke(cr); }, {44, 44, 44, 44});
  // A ring with a clear middle, on the same rectangle as the plain cell. The heart is centred
  // inside the 44 pixel corner, where stretching does not pull it out of place.
  r.ui(ui::kItemCellOn, 160, 160, [](cairo_t* cr) {
    roundRect(cr, 6, 6, 148, 148, 30); setColor(cr, kRose); cairo_set_line_width(cr, 9); cairo_stroke(cr);
    fillPath(cr, [](cairo_t* c) { heartPath(c, 134, 28, 14); }, kRose);
  }, {44, 44, 44, 44});
  // The slash ends about 39.6 pixels from the centre of a ring of radius 40, so its ends merge
  // into the ring.
  r.ui(ui::kIconNone, 120, 120, [](cairo_t* cr) { cairo_arc(cr, 60, 60, 40, 0, 2 * M_PI); setColor(cr, hex(0xd8c4cc)); cairo_set_line_width(cr, 10); cairo_stroke(cr); cairo_move_to(cr, 32, 88); cairo_line_to(cr, 88, 32); cairo_stroke(cr); });
  r.ui(ui::kEventTag, 100, 60, [](cairo_t* cr) { roundRect(cr, 4, 4, 92, 52, 24); setColor(cr, hex(0xe2556e)); cairo_fill(cr); fillPath(cr, [](cairo_t* c) { starPath(c, 50, 30, 18, 8, 5); }, hex(0xffe07a)); });
}

void addColourControls(Registry& r) {
  r.ui(ui::kSwatch, 100, 100, [](cairo_t* cr) { cairo_arc(cr, 50, 50, 42, 0, 2 * M_PI); setColor(cr, kWhite); cairo_fill(cr); });
  // The stroke covers radii 41 to 45, so it overlaps the edge of the swatch, which ends at 42, and
  // leaves no gap between them.
  r.ui(ui::kSwatchRing, 100, 100, [](cairo_t* cr) { cairo_arc(cr, 50, 50, 43, 0, 2 * M_PI); setColor(cr, hex(0x000000), 0.12); cairo_set_line_width(cr, 4); cairo_stroke(cr);
                                       cairo_arc(cr, 40, 38, 12, 0, 2 * M_PI); setColor(cr, kWhite, 0.45); cairo_fill(cr); });
  // The white ring covers radii 41 to 49, and the rose one is then painted over its outer edge
  // from 47.5.
  r.ui(ui::kSwatchOn, 100, 100, [](cairo_t* cr) { cairo_arc(cr, 50, 50, 45, 0, 2 * M_PI); setColor(cr, kWhite); cairo_set_line_width(cr, 8); cairo_stroke(cr); cairo_arc(cr, 50, 50, 49, 0, 2 * M_PI); setColor(cr, kRose); cairo_set_line_width(cr, 3); cairo_stroke(cr); });
  r.ui(ui::kSwatchNone, 100, 100, [](cairo_t* cr) { cairo_arc(cr, 50, 50, 42, 0, 2 * M_PI); setColor(cr, kWhite); cairo_fill_preserve(cr); setColor(cr, hex(0xd8c4cc)); cairo_set_line_width(cr, 4); cairo_stroke(cr); cairo_move_to(cr, 22, 78); cairo_line_to(cr, 78, 22); setColor(cr, hex(0xf27a8a)); cairo_set_line_width(cr, 7); cairo_stroke(cr); });
  r.ui(ui::kColorBox, 64, 64, [](cairo_t* cr) { roundRect(cr, 2, 2, 60, 60, 16); setColor(cr, kWhite); cairo_fill(cr); }, {20, 20, 20, 20});
  // The white frame fills the outermost 6 pixels. The thin dark line straddles its inner edge,
  // from 5 to 7, and separates it from the colour inside.
  r.ui(ui::kColorBoxFrame, 64, 64, [](cairo_t* cr) { roundRect(cr, 3, 3, 58, 58, 16); setColor(cr, kWhite); cairo_set_line_width(cr, 6); cairo_stroke(cr); roundRect(cr, 6, 6, 52, 52, 13); setColor(cr, hex(0x000000), 0.12); cairo_set_line_width(cr, 2); cairo_stroke(cr); }, {20, 20, 20, 20});
  r.ui(ui::kHexField, 120, 80, [](cairo_t* cr) { roundRect(cr, 3, 3, 114, 74, 22); setColor(cr, kWhite); cairo_fill_preserve(cr); setColor(cr, hex(0xf0c8d4)); cairo_set_line_width(cr, 4); cairo_stroke(cr); }, {30, 30, 30, 30});
  // The eight colour buttons: a palette swatch with the target's little picture.
  for (int t = 0; t < 8; ++t)
    r.ui(ui::kColorButtons[t], 130, 130, [t](cairo_t* cr) {
      buttonFace(cr, 130, 130, kWhite, -1);
      const RGB dots[] = {hex(0xff8fa3), hex(0xffd36e), hex(0x8fd0f0), hex(0x9fe0a8)};
      // The dots stand on the diagonals, 45 degrees off the axes. The first is at -45 degrees,
      // near (90, 35), and the rest follow clockwise.
      for (int i = 0; i < 4; ++i) fillPath(cr, [i](cairo_t* c) { double a = -M_PI / 2 + i * M_PI / 2 + M_PI / 4; ellipsePath(c, 65 + 36 * std::cos(a), 60 + 36 * std::sin(a), 11, 11); }, dots[i]);
      cairo_save(cr);
      // At half scale the picture is 50 pixels wide, so starting 25 before (65, 60) centres it
      // among the dots.
      cairo_translate(cr, 65 - 25, 60 - 25);
      cairo_scale(cr, 0.5, 0.5);
      // Maps the colour button's index to a menuGlyph case. The order must match
      // ui::kColorButtons, and there must be an entry for every t of the loop. 21 has no case of
      // its own and gives the framed picture.
      static const int glyph[] = {0, 8, 9, 10, 5, 3, 21, 13};
      menuGlyph(cr, glyph[t]);
      cairo_restore(cr);
    });
  // For a height of 40 the end radius is 18 and the ends stop at x 20, which is why the tracks are
  // sliced with side margins of 20. The painters that use this function copy it, since it is local
  // to addColourControls.
  auto track = [](cairo_t* cr, double w, double h) { roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2); };
  r.ui(ui::kSliderTrack, 120, 40, [=](cairo_t* cr) { track(cr, 120, 40); setColor(cr, hex(0xf4e4ea)); cairo_fill_preserve(cr); setColor(cr, kWhite); cairo_set_line_width(cr, 3); cairo_stroke(cr); }, {20, 0, 20, 0});
  // The shadow is the same circle 3 pixels lower and is painted first, so that a thin crescent
  // shows under the handle.
  r.ui(ui::kSliderHandle, 72, 72, [](cairo_t* cr) { cairo_arc(cr, 36, 38, 30, 0, 2 * M_PI); setColor(cr, hex(0x000000), 0.15); cairo_fill(cr); cairo_arc(cr, 36, 35, 30, 0, 2 * M_PI); setColor(cr, kWhite); cairo_fill_preserve(cr); setColor(cr, kRose); cairo_set_line_width(cr, 5); cairo_stroke(cr); });
  r.ui(ui::kHueStrip, 360, 40, [=](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 360, 0);
    // Red stands at both ends to close the hue circle. The stops are 60 pixels apart on a 360
    // pixel strip, so one pixel is one degree of hue: yellow at 60, green at 120.
    for (int i = 0; i <= 6; ++i) {
      static const double rgb[7][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
      cairo_pattern_add_color_stop_rgb(g, i / 6.0, rgb[i][0], rgb[i][1], rgb[i][2]);
    }
    track(cr, 360, 40);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context took its own reference when the pattern became its source; this gives up the one
    // from the create call, which would otherwise leak.
    cairo_pattern_destroy(g);
  }, {20, 0, 20, 0});
  r.ui(ui::kGradBase, 120, 40, [=](cairo_t* cr) { track(cr, 120, 40); setColor(cr, kWhite); cairo_fill(cr); }, {20, 0, 20, 0});
  r.ui(ui::kGradRamp, 120, 40, [=](cairo_t* cr) {
    // Transparent to opaque across the stretchable middle; the ends are solid
    // so that the ramp meets the base exactly when both are 9-sliced alike.
    cairo_pattern_t* g = cairo_pattern_create_linear(20, 0, 100, 0);
    // Only the alpha changes; the colour is white at both stops, so no grey creeps into the blend.
    // Halfway, at x 60, the alpha is 0.5, and cairo extends the end values over the caps beyond x
    // 20 and 100.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 1);
    track(cr, 120, 40);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }, {20, 0, 20, 0});
}

void addClosetAndLoading(Registry& r) {
  r.ui(ui::kClosetSlot, 200, 260, [](cairo_t* cr) {
    panel9(cr, 200, 260, 36, kWhite, hex(0xf6c8d4), 8);
    roundRect(cr, 20, 20, 160, 210, 24);
    setColor(cr, hex(0xfff2f5));
    cairo_fill(cr);
  }, {50, 50, 50, 50});
  r.ui(ui::kClosetEmpty, 200, 260, [](cairo_t* cr) {
    roundRect(cr, 8, 8, 184, 240, 36);
    setColor(cr, hex(0xfff7f9));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xf2b8c8));
    cairo_set_line_width(cr, 6);
    cairo_set_dash(cr, (const double[]){16, 10}, 2, 0);
    cairo_stroke(cr);
    // Needed before the plus sign, whose stroke would otherwise be broken up by the border's
    // dashes.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_arc(cr, 100, 126, 40, 0, 2 * M_PI);
    setColor(cr, kPink);
    cairo_fill(cr);
    // Both arms are 44 pixels long and cross at (100, 126), the centre of the disc.
    cairo_move_to(cr, 100, 104); cairo_line_to(cr, 100, 148); cairo_move_to(cr, 78, 126); cairo_line_to(cr, 122, 126);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
  });
  r.ui(ui::kDateTag, 120, 56, [](cairo_t* cr) { roundRect(cr, 2, 2, 116, 52, 26); setColor(cr, hex(0xffe1e9)); cairo_fill(cr); }, {28, 0, 28, 0});
  // One painter for both states: the flag changes the colours and the opacity but not the outline,
  // so the box keeps its place when the state changes.
  for (int on = 0; on < 2; ++on)
    r.ui(on ? ui::kDeleteBoxOn : ui::kDeleteBox, 220, 220, [on](cairo_t* cr) {
      cairo_arc(cr, 110, 110, 96, 0, 2 * M_PI);
      setColor(cr, on ? hex(0xff6f8a) : hex(0xffffff), on ? 0.95 : 0.8);
      cairo_fill_preserve(cr);
      setColor(cr, on ? hex(0xffffff) : hex(0xf2a0b4));
      cairo_set_line_width(cr, 8);
      cairo_set_dash(cr, (const double[]){18, 10}, 2, 0);
      cairo_stroke(cr);
      // Back to solid lines before the bin, which is stroked further down in the same context.
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_save(cr);
      cairo_translate(cr, 60, 54);
      RGB ln = on ? hex(0xffffff) : hex(0xe2708a);
      cairo_new_path(cr);
      // The can and its lid share one path and are stroked without a fill, so the disc shows
      // through them.
      cairo_move_to(cr, 22, 32); cairo_line_to(cr, 78, 32); cairo_line_to(cr, 70, 100); cairo_line_to(cr, 30, 100); cairo_close_path(cr);
      roundRect(cr, 12, 16, 76, 14, 6);
      setColor(cr, ln);
      cairo_set_line_width(cr, 7);
      cairo_stroke(cr);
      if (on) {
        cairo_translate(cr, 0, 0);
        cairo_rotate(cr, -0.25);
      }
      cairo_restore(cr);
    });
  r.ui(ui::kLoadingBarTrack, 120, 60, [](cairo_t* cr) { roundRect(cr, 3, 3, 114, 54, 27); setColor(cr, kWhite); cairo_fill_preserve(cr); setColor(cr, hex(0xf6c8d4)); cairo_set_line_width(cr, 6); cairo_stroke(cr); }, {30, 0, 30, 0});
  r.ui(ui::kLoadingBarFill, 120, 60, [](cairo_t* cr) {
    // The track's edge covers the outermost 6 pixels and the fill starts at 9, which leaves a 3
    // pixel white gap. Both shapes finish their rounded ends at x 30 (3 + 27 and 9 + 21), so the
    // same side margins suit both.
    roundRect(cr, 9, 9, 102, 42, 21);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 9, 0, 51);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.72, 0.8);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.5, 0.62);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    roundRect(cr, 18, 14, 84, 10, 5);
    setColor(cr, kWhite, 0.5);
    cairo_fill(cr);
  }, {30, 0, 30, 0});
  r.ui(ui::kLoadingBarShine, 120, 60, [](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 120, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    // The shine peaks in the middle and fades to nothing at both sides, so it has no visible left
    // or right edge.
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    roundRect(cr, 0, 12, 120, 36, 18);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
  r.ui(ui::kLoadingIcon, 110, 110, [](cairo_t* cr) {
    fillPath(
        cr, [](cairo_t* c) { ellipsePath(c, 55, 58, 46, 46); }, kWhite);
    piece(
        cr, [](cairo_t* c) { heartPath(c, 55, 58, 30); }, inkOf(kRose), 4, 4);
    fillPath(
        cr, [](cairo_t* c) { ellipsePath(c, 44, 44, 7, 5); }, kWhite, 0.7);
  });
  // Plain gradients: stretched to any window they stay smooth.
  auto softBackground = [](cairo_t* cr, double h, RGB top, RGB bottom) {
    // The colour depends on y alone, so an image 8 pixels wide can be stretched sideways without
    // any change.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  };
  // A linear ramp: a few rows of it stretch to any height exactly.
  r.ui(ui::kLoadingBackground, 8, 64,
       [=](cairo_t* cr) { softBackground(cr, 64, hex(0xffe6ee), hex(0xfff3e0)); });
  r.ui(ui::kMenuBackground, 8, 64,
       [=](cairo_t* cr) { softBackground(cr, 64, hex(0xdff0ff), hex(0xffe6f0)); });
  // Hearts and stars on a seamless square: every motif is drawn again at the tile's
  // neighbours, so one that crosses an edge carries on whole in the next tile.
  r.ui(ui::kBackdropHearts, 300, 300, [](cairo_t* cr) {
    const double T = 300;
    // The generator is created with a fixed seed inside the painter, so every drawing starts from
    // the same state and does not depend on what was drawn before.
    Rng rng(5);
    struct Motif {
      double x, y, s;
      bool heart;
    };
    std::vector<Motif> motifs;
    // Odd numbers become hearts and even ones stars. Values in braces are evaluated from left to
    // right, so the draws are x, y, size in that order; adding or moving a draw changes the whole
    // layout.
    for (int i = 0; i < 7; ++i)
      motifs.push_back({rng.range(0, T), rng.range(0, T), rng.range(15, 28), i % 2 == 1});
    // Sizes stay far below the tile's 300 pixels, so one ring of neighbours is enough. A motif at
    // x 290 that reaches to 310 has a copy at -10 that reaches to 10, which supplies the part cut
    // off at the right edge.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        for (const Motif& m : motifs) {
          double x = m.x + dx * T, y = m.y + dy * T, sz = m.s;
          if (m.heart)
            fillPath(
                cr, [=](cairo_t* c) { heartPath(c, x, y, sz); }, hex(0xffffff), 0.5);
          else
            fillPath(
                cr, [=](cairo_t* c) { starPath(c, x, y, sz, sz * 0.45, 5); }, hex(0xffffff), 0.5);
        }
  });
  r.ui(ui::kTitleLogo, 900, 420, [](cairo_t* cr) {
    // A cloud-shaped badge with the name in round letters.
    double q[] = {90, 250, 120, 120, 260, 80, 450, 60, 640, 80, 790, 130, 820, 260, 700, 350, 450, 370, 200, 350};
    cairo_new_path(cr);
    // q holds x, y pairs, so the count is 10 for its twenty numbers. Change it together with the
    // list.
    blobPath(cr, q, 10);
    setColor(cr, hex(0xffffff));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xffc2d3));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    text(cr, "Lumidoll", 450, 230, 150, hex(0xff8fb0), hex(0x9a4a64), 16);
    // Cairo reads this text as UTF-8, so the source must stay in that encoding, and the chosen
    // font must have Hangul glyphs.
    text(cr, "루미돌", 450, 320, 72, hex(0xffc36e), hex(0x9a5a3a), 10);
    // Each entry is x, y and the outer radius; the inner radius is 0.45 of it, so the stars differ
    // in size but not in shape.
    for (auto star : {std::array{120.0, 110.0, 30.0}, {800.0, 100.0, 24.0}, {780.0, 330.0, 18.0}})
      fillPath(cr, [star](cairo_t* c) { starPath(c, star[0], star[1], star[2], star[2] * 0.45, 5); },
               hex(0xffd36e));
  });
}

}  // namespace

// Registers everything into r. The menu icons come last and are the part that also fills a
// catalogue; the sprites of the four helpers are registered by name alone.
void addInterface(Registry& r) {
  addButtons(r);
  addBoards(r);
  addColourControls(r);
  addClosetAndLoading(r);
  // Must stay a reference: the names are appended to the registry's own list, and a copy would be
  // lost at the end of the function.
  auto& icons = r.catalogue("MenuIcons");
  // The position in the catalogue equals the menuGlyph number. 0 to 20 have pictures of their own
  // and 21 falls to the framed picture.
  for (int i = 0; i < 22; ++i) {
    std::string n = itemName("ui_menu", i);
    icons.push_back(n);
    // The 100 unit glyph box sits in a 110 pixel image, with 5 pixels free on either side, 3 above
    // and 7 below, which leaves room for outlines near the edge of the box.
    r.ui(n, 110, 110, [i](cairo_t* cr) { cairo_translate(cr, 5, 3); menuGlyph(cr, i); });
  }
}

}  // namespace artgen
