// Eyes (three layers), eyebrows, mouths and blushes.
#include <cmath>

#include "body.h"
#include "registry.h"

namespace artgen {
using namespace body;

namespace {

constexpr RGB kLash = hex(0x4a2d3b);
constexpr RGB kPupil = hex(0x3a2432);
// Used both as the stroke of the line mouths and as the outline of the open ones, so the two kinds
// match.
constexpr RGB kLip = hex(0xc4566a);
constexpr RGB kMouthIn = hex(0xe86b7e);
constexpr RGB kTongue = hex(0xff9aa8);
constexpr RGB kBlush = hex(0xff9aaa);

// Happy, Squint and Smile count as closed and are drawn with strokes alone. Sleepy keeps the
// normal eye but cuts off its upper part. Dot counts as open in eyeOpen, yet hasIris excludes it,
// so it gets no colour layers.
enum class Lid { Open, Happy, Sleepy, Squint, Dot, Smile };
enum class Pupil { Round, Star, Heart, Ring, Slit, Sparkle };

struct EyeStyle {
  double a = 0.42, b = 0.54;  // half width and height of the opening
  double tilt = 0;            // outer corner lift
  int lashes = 1;             // 0 thin, 1 thick flick, 2 with lash spikes, 3 with lower lashes
  Pupil pupil = Pupil::Round;
  // Counts the reflections cumulatively: the large shine is drawn for an open eye whatever the
  // value, 2 adds a round spot and 3 adds a small star. Dot eyes have their own fixed spot.
  int sparkles = 2;
  Lid lid = Lid::Open;
  bool winkLeft = false;  // the left eye closed in a happy arc
  bool tear = false;
};

// Each case changes only what differs from the EyeStyle defaults, and style 0 is those defaults.
// The number is also the position in the eye catalogues and goes into the item name, so moving a
// case changes what an existing entry looks like. The default branch serves style 19, the last one
// addEyes asks for.
EyeStyle eyeStyle(int k) {
  EyeStyle e;
  switch (k) {
    case 0: break;
    case 1: e.a = 0.47, e.b = 0.61, e.sparkles = 3; break;
    case 2: e.tilt = -0.1, e.b = 0.49, e.lashes = 3; break;
    case 3: e.tilt = 0.14, e.b = 0.42, e.a = 0.47, e.pupil = Pupil::Slit; break;
    case 4: e.lid = Lid::Happy; break;
    case 5: e.winkLeft = true; break;
    case 6: e.pupil = Pupil::Star, e.sparkles = 1, e.a = 0.47, e.b = 0.58, e.tilt = 0.07; break;
    case 7: e.pupil = Pupil::Heart, e.sparkles = 1, e.a = 0.5, e.b = 0.44, e.tilt = -0.02; break;
    case 8: e.lid = Lid::Sleepy, e.lashes = 0; break;
    case 9: e.lashes = 2, e.b = 0.59; break;
    case 10: e.lid = Lid::Dot; break;
    case 11: e.a = 0.37, e.b = 0.61, e.pupil = Pupil::Ring; break;
    case 12: e.lid = Lid::Squint; break;
    case 13: e.lid = Lid::Smile; break;
    case 14: e.pupil = Pupil::Sparkle, e.sparkles = 1, e.a = 0.38, e.b = 0.63, e.tilt = -0.05, e.lashes = 0; break;
    case 15: e.tilt = 0.08, e.lashes = 2, e.a = 0.44; break;
    case 16: e.lashes = 3, e.a = 0.44, e.b = 0.56; break;
    case 17: e.tear = true, e.tilt = -0.06, e.sparkles = 3; break;
    case 18: e.a = 0.52, e.b = 0.5, e.lashes = 0, e.sparkles = 3, e.tilt = 0.05; break;
    default: e.a = 0.44, e.b = 0.47, e.tilt = 0.04, e.pupil = Pupil::Heart, e.lashes = 3; break;
  }
  return e;
}

// The eye opening of one eye; `s` is +1 for the eye on the right of the
// picture, -1 for the left (the outer corner is at cx + s * a).
void openingPath(cairo_t* cr, const EyeStyle& e, double cx, double cy, double s) {
  double a = e.a, b = e.b, t = e.tilt;
  // Eight points run from the top through the outer corner, the bottom and the inner corner.
  // Multiplying the x offsets by s flips the shape for the other eye. Tilt is subtracted because y
  // grows downwards, in full at the upper outer point and by half at the corner. In style 3 (b
  // 0.42, tilt 0.14) that upper point lies about 0.40 above cy instead of 0.26.
  double p[] = {cx,                cy - b,           cx + s * a * 0.85, cy - b * 0.62 - t,
                cx + s * a * 1.02, cy + b * 0.05 - t * 0.5, cx + s * a * 0.62, cy + b * 0.82,
                cx,                cy + b,           cx - s * a * 0.7,  cy + b * 0.78,
                cx - s * a,        cy,               cx - s * a * 0.8,  cy - b * 0.72};
  blobPath(cr, p, 8);
}

// Shared by the hole in the white and by the colour layers, so both keep the same edge. The iris
// sits slightly low and towards the outer corner: it reaches from 0.74 b above cy to 0.94 b below,
// which at b = 0.54 is about 0.40 up and 0.51 down.
void irisPath(cairo_t* cr, const EyeStyle& e, double cx, double cy, double s) {
  ellipsePath(cr, cx + s * 0.02, cy + e.b * 0.1, e.a * 0.78, e.b * 0.84);
}

// A wink closes just the eye with negative s and leaves lid at Open, so callers have to ask per
// side rather than test the lid.
bool eyeOpen(const EyeStyle& e, double s) {
  if (e.lid == Lid::Happy || e.lid == Lid::Squint || e.lid == Lid::Smile) return false;
  if (e.winkLeft && s < 0) return false;
  return true;
}
bool hasIris(const EyeStyle& e) { return e.lid == Lid::Open || e.lid == Lid::Sleepy; }

// Narrows the clip already in force and never widens it, so the caller must save before the call
// and restore afterwards. Building the opening also replaces whatever path was pending.
void clipLid(cairo_t* cr, const EyeStyle& e, double cx, double cy, double s) {
  cairo_new_path(cr);
  openingPath(cr, e, cx, cy, s);
  cairo_clip(cr);
  if (e.lid == Lid::Sleepy) {
    // The second clip intersects the first, so only the opening below this edge remains. At b =
    // 0.54 the cut is 0.027 above cy. The box is 2 wide and 2 high, which more than covers the
    // largest opening in eyeStyle.
    cairo_rectangle(cr, cx - 1, cy - e.b * 0.05, 2, 2);
    cairo_clip(cr);
  }
}

// Iris tinted by the hair colour: light grey at the top, white below.
void drawIrisColour(cairo_t* cr, const EyeStyle& e, double cx, double cy, double s, bool overlay) {
  cairo_save(cr);
  clipLid(cr, e, cx, cy, s);
  cairo_new_path(cr);
  irisPath(cr, e, cx, cy, s);
  // The gradient spans the full opening, not the iris, so the darkest stop is not quite reached.
  // The iris starts 13 percent of the way down, where the base layer's grey has already risen from
  // 0.62 to about 0.69.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - e.b, 0, cy + e.b);
  double top = overlay ? 0.78 : 0.62;
  cairo_pattern_add_color_stop_rgb(g, 0, top, top, top + 0.01);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.93, 0.93, 0.94);
  cairo_pattern_add_color_stop_rgb(g, 1, 1, 1, 1);
  cairo_set_source(cr, g);
  // Keeps the path for the rim stroked below. The pattern can be destroyed right after, because
  // the context holds its own reference until setColor replaces the source. The lid clip still
  // applies to the rim, so it cannot run over the eyelid.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, overlay ? hex(0xa8a8ac) : hex(0x808086));
  cairo_set_line_width(cr, 0.035);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Draws everything on one eye except the iris colour. Closed and dot eyes finish early, so they
// get no white, pupil, lashes or tear. For the rest, the white, lid shadow, pupil and shine are
// painted under the lid clip, and the lines follow after it is lifted because they reach past the
// opening.
void drawEyeLines(cairo_t* cr, const EyeStyle& e, double cx, double cy, double s) {
  double a = e.a, b = e.b, t = e.tilt;
  if (!eyeOpen(e, s)) {
    // Closed: a happy arc, a squeezed chevron or a smiling line.
    if (e.lid == Lid::Squint) {
      // The stroke starts and ends at the outer side and has its tip towards the nose, so the two
      // eyes point at each other.
      strokePath(cr, [&](cairo_t* c) {
        cairo_move_to(c, cx + s * a * 0.9, cy - b * 0.4);
        cairo_line_to(c, cx - s * a * 0.6, cy);
        cairo_line_to(c, cx + s * a * 0.9, cy + b * 0.4);
      }, kLash, 0.1);
    } else if (e.lid == Lid::Smile) {
      strokePath(cr, [&](cairo_t* c) {
        cairo_move_to(c, cx - a, cy);
        cairo_curve_to(c, cx - a * 0.5, cy + b * 0.6, cx + a * 0.5, cy + b * 0.6, cx + a, cy);
      }, kLash, 0.1);
      // The curve above is symmetric and needs no s; this short lash has to know the side, as it
      // rises from the outer end.
      strokePath(cr, [&](cairo_t* c) {
        cairo_move_to(c, cx + s * a * 0.9, cy - b * 0.05);
        cairo_line_to(c, cx + s * a * 1.2, cy - b * 0.25);
      }, kLash, 0.07);
    } else {
      // Serves the Happy lid and also a winking eye, whose lid is still Open. The ends lie 0.2 b
      // below cy and the arc peaks about 0.36 b above it.
      strokePath(cr, [&](cairo_t* c) {
        cairo_move_to(c, cx - a, cy + b * 0.2);
        cairo_curve_to(c, cx - a * 0.5, cy - b * 0.55, cx + a * 0.5, cy - b * 0.55, cx + a,
                       cy + b * 0.2);
      }, kLash, 0.1);
    }
    return;
  }
  if (e.lid == Lid::Dot) {
    // The size is fixed, so a and b of the style have no effect here.
    fillPath(cr, [&](cairo_t* c) { ellipsePath(c, cx, cy + 0.05, 0.15, 0.21); }, kPupil);
    fillPath(cr, [&](cairo_t* c) { ellipsePath(c, cx - 0.05, cy - 0.03, 0.05, 0.06); },
             hex(0xffffff));
    return;
  }
  // Sclera: the opening with the iris cut out, white with a soft lid shadow.
  cairo_save(cr);
  clipLid(cr, e, cx, cy, s);
  cairo_new_path(cr);
  openingPath(cr, e, cx, cy, s);
  irisPath(cr, e, cx, cy, s);
  // Opening and iris form one path, and even-odd leaves their overlap empty. The default winding
  // rule would not do: the opening runs the other way round when s is -1, so the hole would appear
  // in the left eye and be filled in the right one. The clip removes any part of the iris that
  // lies outside the opening.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setColor(cr, hex(0xffffff));
  cairo_fill(cr);
  cairo_new_path(cr);
  openingPath(cr, e, cx, cy, s);
  // The shadow fades out at 0.2 b above cy, and below that the last, fully transparent stop
  // carries on. It is filled over the whole opening, so it also darkens the top of the iris hole.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - b, 0, cy - b * 0.2);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.45, 0.6, 0.35);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.45, 0.6, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Pupil.
  double px = cx + s * 0.02, py = cy + b * 0.14;
  auto pupil = [&](cairo_t* c) {
    switch (e.pupil) {
      case Pupil::Round: ellipsePath(c, px, py, a * 0.36, b * 0.42); break;
      case Pupil::Star: starPath(c, px, py, a * 0.5, a * 0.22, 5); break;
      case Pupil::Heart: heartPath(c, px, py + 0.02, a * 0.45); break;
      case Pupil::Ring:
        // Two nested ellipses become a ring through the even-odd rule. In style 11 (a 0.37, b
        // 0.61) the outer radii are about 0.16 and 0.28, the inner ones 0.09 and 0.17.
        ellipsePath(c, px, py, a * 0.42, b * 0.46);
        ellipsePath(c, px, py, a * 0.24, b * 0.28);
        break;
      case Pupil::Slit: ellipsePath(c, px, py, a * 0.16, b * 0.55); break;
      case Pupil::Sparkle: starPath(c, px, py, a * 0.55, a * 0.12, 4); break;
    }
  };
  cairo_new_path(cr);
  pupil(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setColor(cr, e.pupil == Pupil::Heart ? hex(0xd94a73) : kPupil, 0.92);
  cairo_fill(cr);
  // Shine, always from the upper left of the picture.
  fillPath(cr, [&](cairo_t* c) { ellipsePath(c, cx - a * 0.3, cy - b * 0.3, a * 0.26, b * 0.22); },
           hex(0xffffff));
  if (e.sparkles >= 2)
    fillPath(cr, [&](cairo_t* c) { ellipsePath(c, cx + a * 0.32, cy + b * 0.45, a * 0.12, a * 0.12); },
             hex(0xffffff));
  if (e.sparkles >= 3)
    fillPath(cr, [&](cairo_t* c) { starPath(c, cx + a * 0.28, cy - b * 0.38, a * 0.18, a * 0.05, 4); },
             hex(0xffffff));
  // Lifts the lid clip and the even-odd rule before the lines are drawn; the outer flick, which
  // reaches 1.22 a from the centre, would otherwise be cut off.
  cairo_restore(cr);
  // Lower rim and the upper lash line with its outer flick.
  strokePath(cr, [&](cairo_t* c) {
    cairo_move_to(c, cx - s * a * 0.5, cy + b * 0.86);
    cairo_curve_to(c, cx - s * a * 0.1, cy + b * 1.02, cx + s * a * 0.35, cy + b * 0.98,
                   cx + s * a * 0.62, cy + b * 0.8);
  }, kLash, 0.03, 0.7);
  // The sleepy lid line follows the cut made in clipLid, so the 0.05 b here and there must change
  // together or a gap opens under the lash.
  double top = e.lid == Lid::Sleepy ? cy - b * 0.05 : cy - b;
  double lw = e.lashes == 0 ? 0.06 : 0.1;
  strokePath(cr, [&](cairo_t* c) {
    if (e.lid == Lid::Sleepy) {
      cairo_move_to(c, cx - s * a * 1.0, top + 0.05);
      cairo_curve_to(c, cx - s * a * 0.3, top - 0.04, cx + s * a * 0.4, top - 0.05, cx + s * a * 1.1,
                     top + 0.02);
      return;
    }
    cairo_move_to(c, cx - s * a * 1.0, cy - b * 0.05);
    cairo_curve_to(c, cx - s * a * 0.85, cy - b * 0.9, cx + s * a * 0.35, cy - b * 1.15,
                   cx + s * a * 0.9, cy - b * 0.6 - t);
    // Tilt weighs more at the tip than at the corner, so it turns the flick. With the defaults the
    // flick falls from 0.324 to 0.27 above cy; in style 3 it rises from 0.392 to 0.406.
    if (e.lashes > 0) cairo_line_to(c, cx + s * a * 1.22, cy - b * 0.5 - t * 1.4);
  }, kLash, lw);
  if (e.lashes == 2)
    for (int i = 0; i < 3; ++i)
      strokePath(cr, [&, i](cairo_t* c) {
        // Spaces three spikes along the outer part of the lash line at u = 0.45, 0.67 and 0.89, or
        // about 0.30, 0.54 and 0.78 of a from the centre. Their height drops with u squared to
        // follow the curve, and each spike is flatter than the one before.
        double u = 0.45 + 0.22 * i;
        double x0 = cx + s * a * (u * 1.1 - 0.2), y0 = cy - b * (1.0 - 0.5 * u * u) - t * u;
        cairo_move_to(c, x0, y0);
        cairo_line_to(c, x0 + s * 0.12, y0 - 0.1 + 0.04 * i);
      }, kLash, 0.05);
  if (e.lashes == 3)
    for (int i = 0; i < 2; ++i)
      strokePath(cr, [&, i](cairo_t* c) {
        double x0 = cx + s * a * (0.3 + 0.3 * i), y0 = cy + b * (0.95 - 0.12 * i);
        cairo_move_to(c, x0, y0);
        cairo_line_to(c, x0 + s * 0.06, y0 + 0.09);
      }, kLash, 0.035);
  if (e.tear)
    piece(cr, [&](cairo_t* c) {
      // Hangs from the lower outer edge of the eye. Only the anchor uses s, since the drop itself
      // is symmetric. Both eyes get one, because the caller draws each side separately.
      double x = cx + s * a * 0.9, y = cy + b * 0.95;
      cairo_move_to(c, x, y);
      cairo_curve_to(c, x + 0.1, y + 0.12, x + 0.1, y + 0.24, x, y + 0.24);
      cairo_curve_to(c, x - 0.1, y + 0.24, x - 0.1, y + 0.12, x, y);
      cairo_close_path(c);
    }, inkOf(hex(0xbfeaff)), 0.025, 0.03);
}

void addEyes(Registry& r) {
  // The three references are held at once, so adding a later catalogue must not move an earlier
  // one.
  auto& eyes = r.catalogue("Eyes");
  auto& colour = r.catalogue("EyesColor");
  auto& high = r.catalogue("EyesHighLight");
  for (int k = 0; k < 20; ++k) {
    EyeStyle e = eyeStyle(k);
    std::string n = itemName("Eyes", k);
    eyes.push_back(n);
    r.figure(n, [e](cairo_t* cr) {
      // Each eye is drawn with its own side instead of through mirrored, since mirroring would
      // flip the shine to the right in the left eye and would repeat a wink on both sides.
      drawEyeLines(cr, e, kEyeX, kEyeY, 1);
      drawEyeLines(cr, e, -kEyeX, kEyeY, -1);
    });
    if (!hasIris(e)) {
      // Styles without an iris (4, 10, 12 and 13) still add an entry to both colour lists but
      // register no figure. That keeps position k on the same eyes in all three catalogues.
      colour.push_back("");
      high.push_back("");
      continue;
    }
    for (int overlay = 0; overlay < 2; ++overlay) {
      std::string m = itemName(overlay ? "EyesHighLight" : "EyesColor", k);
      (overlay ? high : colour).push_back(m);
      // The style is captured by value, as e lives for one loop pass only. The eyeOpen test inside
      // leaves out the winking side, so style 5 has one coloured iris.
      r.figure(m, [e, overlay](cairo_t* cr) {
        for (double s : {1.0, -1.0})
          if (eyeOpen(e, s)) drawIrisColour(cr, e, s * kEyeX, kEyeY, s, overlay);
      });
    }
  }
}

// Eyebrows are tinted by the hair colour (at alpha 190) and drawn over the
// front hair, so they are mid grey with a darker edge.
void addEyebrows(Registry& r) {
  auto& cat = r.catalogue("Eyebrows");
  for (int k = 0; k < 12; ++k) {
    std::string n = itemName("Eyebrows", k);
    cat.push_back(n);
    r.figure(n, [k](cairo_t* cr) {
      const Ink ink{hex(0x6e6c74), hex(0x66646c), hex(0x6e6c74), hex(0x4a4850)};
      mirrored(cr, [&](double) {
        double x = kEyeX, y = kBrowY;
        // The parameters inner and outer are y offsets of the two ends, where positive means
        // lower, and arch lifts the middle. In case 4 the inner end is 0.12 down and the outer end
        // 0.1 up, so the brow slants down towards the nose; case 3 does the reverse.
        auto brow = [&](double len, double thick, double inner, double outer, double arch) {
          piece(cr, [=](cairo_t* c) {
            cairo_move_to(c, x - len / 2, y + inner);
            cairo_curve_to(c, x - len / 4, y + inner - arch, x + len / 4, y + outer - arch,
                           x + len / 2, y + outer);
            // The lower edge runs back from the outer end, which therefore tapers to a point,
            // while the inner end stays half of thick high. The thickness is added below the upper
            // edge, so a larger value makes the brow grow downwards.
            cairo_curve_to(c, x + len / 4, y + outer - arch + thick * 0.8, x - len / 4,
                           y + inner - arch + thick, x - len / 2, y + inner + thick * 0.5);
            cairo_close_path(c);
          }, ink, 0.025, 0, false);
        };
        switch (k) {
          case 0: brow(0.62, 0.09, 0.02, 0.02, 0.1); break;
          case 1: brow(0.55, 0.06, 0.0, 0.03, 0.06); break;
          case 2: brow(0.6, 0.13, 0.0, 0.0, 0.08); break;
          case 3: brow(0.6, 0.09, -0.1, 0.1, 0.02); break;     // worried
          case 4: brow(0.6, 0.1, 0.12, -0.1, 0.02); break;      // determined
          case 5:  // round dots
            // Zero shade and no highlight reduce piece to a flat fill with an outline, as for the
            // other brows. That also makes them suitable for mirroring, because no light side gets
            // flipped.
            piece(cr, [=](cairo_t* c) { ellipsePath(c, x - 0.1, y, 0.14, 0.09); }, ink, 0.025, 0, false);
            break;
          case 6: brow(0.7, 0.07, 0.04, 0.0, 0.16); break;      // high arch
          case 7: brow(0.5, 0.11, 0.0, 0.0, 0.0); break;        // short straight
          case 8: brow(0.62, 0.08, -0.04, 0.12, 0.12); break;   // gentle droop
          case 9:  // two-stroke dashes
            piece(cr, [=](cairo_t* c) { roundRect(c, x - 0.3, y - 0.05, 0.24, 0.08, 0.04); }, ink, 0.02, 0, false);
            piece(cr, [=](cairo_t* c) { roundRect(c, x + 0.02, y - 0.07, 0.24, 0.08, 0.04); }, ink, 0.02, 0, false);
            break;
          case 10: brow(0.72, 0.14, 0.05, -0.02, 0.06); break;  // bold
          default: brow(0.56, 0.06, 0.06, -0.08, 0.14); break;  // lifted
        }
      });
    });
  }
}

void addMouths(Registry& r) {
  auto& cat = r.catalogue("Mouth");
  for (int k = 0; k < 15; ++k) {
    std::string n = itemName("Mouth", k);
    cat.push_back(n);
    r.figure(n, [k](cairo_t* cr) {
      // Mouths are centred on x = 0 and drawn once, without mirroring, so lopsided ones such as
      // case 6 and case 11 are possible. Offsets from y are positive downwards.
      const double y = kMouthY;
      // Uses kLip for the outline instead of the darkened base that inkOf would give.
      const Ink in{kMouthIn, darker(kMouthIn, 0.15), lighter(kMouthIn, 0.4), kLip};
      auto line = [&](const PathFn& p, double w = 0.05) { strokePath(cr, p, kLip, w); };
      switch (k) {
        case 0: line([&](cairo_t* c) { cairo_move_to(c, -0.15, y - 0.02); cairo_curve_to(c, -0.06, y + 0.07, 0.06, y + 0.07, 0.15, y - 0.02); }); break;
        case 1:  // open smile
          piece(cr, [&](cairo_t* c) { cairo_move_to(c, -0.2, y - 0.06); cairo_curve_to(c, -0.15, y + 0.22, 0.15, y + 0.22, 0.2, y - 0.06); cairo_close_path(c); }, in, 0.035, 0.03);
          // The tongue is painted after the mouth and without a clip, so its numbers alone keep it
          // in place: the curve bottoms out at y + 0.15, just where the tongue ends. Changing the
          // curve means moving the tongue too.
          fillPath(cr, [&](cairo_t* c) { ellipsePath(c, 0, y + 0.1, 0.09, 0.05); }, kTongue);
          break;
        case 2:  // cat mouth
          line([&](cairo_t* c) { cairo_move_to(c, -0.2, y - 0.02); cairo_curve_to(c, -0.15, y + 0.07, -0.03, y + 0.07, 0, y - 0.02); cairo_curve_to(c, 0.03, y + 0.07, 0.15, y + 0.07, 0.2, y - 0.02); });
          break;
        case 3: piece(cr, [&](cairo_t* c) { ellipsePath(c, 0, y + 0.03, 0.08, 0.1); }, in, 0.035, 0.02); break;
        case 4:  // big laugh
          piece(cr, [&](cairo_t* c) { cairo_move_to(c, -0.26, y - 0.08); cairo_curve_to(c, -0.2, y + 0.32, 0.2, y + 0.32, 0.26, y - 0.08); cairo_curve_to(c, 0.1, y - 0.03, -0.1, y - 0.03, -0.26, y - 0.08); cairo_close_path(c); }, in, 0.035, 0.03);
          // Same fit as in the open smile: both the mouth and the tongue end at y + 0.22.
          fillPath(cr, [&](cairo_t* c) { ellipsePath(c, 0, y + 0.16, 0.12, 0.06); }, kTongue);
          break;
        case 5: line([&](cairo_t* c) { cairo_move_to(c, -0.1, y + 0.02); cairo_line_to(c, 0.1, y + 0.02); }, 0.045); break;
        case 6:  // tongue out
          line([&](cairo_t* c) { cairo_move_to(c, -0.18, y); cairo_curve_to(c, -0.06, y + 0.06, 0.06, y + 0.06, 0.18, y); });
          // Painted after the line so that the tongue covers the part of it that it hangs from.
          piece(cr, [&](cairo_t* c) { cairo_move_to(c, 0.0, y + 0.04); cairo_curve_to(c, 0.0, y + 0.2, 0.16, y + 0.2, 0.15, y + 0.03); cairo_close_path(c); }, inkOf(kTongue), 0.03, 0.02);
          break;
        case 7:  // pout
          piece(cr, [&](cairo_t* c) { heartPath(c, 0, y + 0.02, 0.09); }, inkOf(hex(0xf47a8c)), 0.03, 0.02);
          break;
        case 8:  // grin with teeth
          piece(cr, [&](cairo_t* c) { cairo_move_to(c, -0.3, y - 0.06); cairo_curve_to(c, -0.2, y + 0.14, 0.2, y + 0.14, 0.3, y - 0.06); cairo_curve_to(c, 0.1, y - 0.02, -0.1, y - 0.02, -0.3, y - 0.06); cairo_close_path(c); }, inkOf(hex(0xffffff)), 0.035, 0.02);
          // The line between the teeth comes last, because the white piece would hide it.
          line([&](cairo_t* c) { cairo_move_to(c, -0.26, y + 0.0); cairo_curve_to(c, -0.1, y + 0.04, 0.1, y + 0.04, 0.26, y + 0.0); }, 0.025);
          break;
        case 9:  // wobbly
          line([&](cairo_t* c) { cairo_move_to(c, -0.2, y + 0.02); cairo_curve_to(c, -0.12, y - 0.06, -0.06, y + 0.08, 0, y); cairo_curve_to(c, 0.06, y - 0.06, 0.12, y + 0.08, 0.2, y - 0.01); });
          break;
        case 10:  // triangle open
          piece(cr, [&](cairo_t* c) { cairo_move_to(c, -0.14, y - 0.03); cairo_line_to(c, 0.14, y - 0.03); cairo_line_to(c, 0, y + 0.16); cairo_close_path(c); }, in, 0.035, 0.02);
          break;
        case 11:  // small side smile with a dimple
          line([&](cairo_t* c) { cairo_move_to(c, -0.12, y + 0.02); cairo_curve_to(c, -0.02, y + 0.08, 0.12, y + 0.05, 0.18, y - 0.04); });
          line([&](cairo_t* c) { cairo_move_to(c, 0.18, y - 0.08); cairo_line_to(c, 0.2, y - 0.01); }, 0.03);
          break;
        case 12:  // "w" mouth
          line([&](cairo_t* c) { cairo_move_to(c, -0.2, y - 0.03); cairo_line_to(c, -0.1, y + 0.06); cairo_line_to(c, 0, y - 0.01); cairo_line_to(c, 0.1, y + 0.06); cairo_line_to(c, 0.2, y - 0.03); });
          break;
        case 13:  // surprised
          piece(cr, [&](cairo_t* c) { ellipsePath(c, 0, y + 0.05, 0.12, 0.14); }, in, 0.035, 0.03);
          break;
        default:  // lipstick smile
          piece(cr, [&](cairo_t* c) { cairo_move_to(c, -0.2, y - 0.02); cairo_curve_to(c, -0.1, y - 0.08, -0.02, y - 0.03, 0, y - 0.05); cairo_curve_to(c, 0.02, y - 0.03, 0.1, y - 0.08, 0.2, y - 0.02); cairo_curve_to(c, 0.1, y + 0.13, -0.1, y + 0.13, -0.2, y - 0.02); cairo_close_path(c); }, inkOf(hex(0xe8506a)), 0.03, 0.03);
          break;
      }
    });
  }
}

// One blush drawing: mirrored cheeks unless the style is one-sided.
void drawBlush(cairo_t* cr, int k) {
  const double x = kCheekX, y = kCheekY;
  auto softOval = [&](double rx, double ry, RGB c, double a) {
    // The gradient is made round with radius rx and then squashed along with the circle, since the
    // source is set while the scaled matrix is active. Scaling between the two translates keeps
    // the centre fixed: 0.32 by 0.2 gives a vertical factor of 0.625. The radius rx must not be
    // zero, as it is the divisor.
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, rx);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, a);
    cairo_pattern_add_color_stop_rgba(g, 0.6, c.r, c.g, c.b, a * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, ry / rx);
    cairo_translate(cr, -x, -y);
    cairo_arc(cr, x, y, rx, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(g);
  };
  auto lines = [&](int n, double len) {
    for (int i = 0; i < n; ++i)
      strokePath(cr, [&, i](cairo_t* c) {
        // The strokes start at a fixed 0.16 inside the cheek centre and step outwards by 0.14, so
        // a higher n extends the row to the outer side instead of recentring it.
        double xx = x - 0.16 + i * 0.14;
        cairo_move_to(c, xx + 0.06, y - len / 2);
        cairo_line_to(c, xx - 0.04, y + len / 2);
      }, hex(0xf07a90), 0.035);
  };
  // Whatever goes through side appears on both cheeks. Drawing directly at x gives the right cheek
  // of the picture only, and at -x the left one.
  auto side = [&](const std::function<void()>& f) { mirrored(cr, [&](double) { f(); }); };
  switch (k) {
    case 0: side([&] { softOval(0.32, 0.2, kBlush, 0.55); }); break;
    case 1: side([&] { softOval(0.26, 0.16, kBlush, 0.45); lines(3, 0.3); }); break;
    case 2: side([&] { lines(4, 0.32); }); break;
    case 3: side([&] { softOval(0.26, 0.26, hex(0xff8a9a), 0.7); }); break;
    case 4: side([&] { piece(cr, [&](cairo_t* c) { heartPath(c, x, y, 0.13); }, inkOf(hex(0xff9fb4)), 0.025, 0.02); }); break;
    case 5: side([&] { piece(cr, [&](cairo_t* c) { starPath(c, x, y, 0.15, 0.07, 5); }, inkOf(hex(0xffe27a)), 0.025, 0.02); }); break;
    case 6:  // freckles
      side([&] {
        // Five freckles in two rows: i = 0 to 2 fill the upper one, and 3 and 4 the lower one,
        // which is shifted by 0.08 so that the dots do not line up.
        for (int i = 0; i < 5; ++i)
          fillPath(cr, [&, i](cairo_t* c) { ellipsePath(c, x - 0.2 + (i % 3) * 0.17 + (i / 3) * 0.08, y - 0.06 + (i / 3) * 0.14, 0.03, 0.028); }, hex(0xc98a6e), 0.8);
      });
      break;
    case 7: side([&] { softOval(0.4, 0.16, hex(0xffb0a0), 0.6); }); break;
    case 8: side([&] { strokePath(cr, [&](cairo_t* c) { ellipsePath(c, x, y, 0.17, 0.11); }, hex(0xff8fa3), 0.04); }); break;
    case 9: side([&] { softOval(0.3, 0.2, kBlush, 0.45); fillPath(cr, [&](cairo_t* c) { starPath(c, x + 0.14, y - 0.14, 0.08, 0.025, 4); }, hex(0xffffff)); }); break;
    case 10: side([&] { for (int i = 0; i < 3; ++i) fillPath(cr, [&, i](cairo_t* c) { ellipsePath(c, x - 0.14 + i * 0.14, y, 0.05, 0.05); }, hex(0xff8fa3), 0.8); }); break;
    case 11:  // a wide, low flush under the eyes
      side([&] {
        // softOval has no position argument, so the shift goes through the transform. Save and
        // restore are required here: mirrored does not wrap its first run, and the shift would
        // carry over into the second.
        cairo_save(cr);
        cairo_translate(cr, -0.12, 0.1);
        softOval(0.52, 0.13, hex(0xffa3c6), 0.6);
        cairo_restore(cr);
      });
      break;
    case 12:  // swirl
      // Two full turns in 40 straight steps, with the radius growing from 0.02 to 0.14 and the
      // height flattened to 0.8.
      side([&] { strokePath(cr, [&](cairo_t* c) { for (int i = 0; i <= 40; ++i) { double t = i / 40.0 * 4 * M_PI; double rr = 0.02 + 0.12 * t / (4 * M_PI); double px = x + rr * std::cos(t), py = y + rr * std::sin(t) * 0.8; if (i == 0) cairo_move_to(c, px, py); else cairo_line_to(c, px, py); } }, hex(0xff8fa3), 0.03); });
      break;
    case 13:  // one heart, one star
      piece(cr, [&](cairo_t* c) { heartPath(c, x, y, 0.13); }, inkOf(hex(0xff9fb4)), 0.025, 0.02);
      piece(cr, [&](cairo_t* c) { starPath(c, -x, y, 0.15, 0.07, 5); }, inkOf(hex(0xffe27a)), 0.025, 0.02);
      break;
    case 14:  // sweat drop
      // Called without side, so the flush is on the right cheek and the drop, at -x - 0.1, beside
      // the left one.
      softOval(0.3, 0.18, kBlush, 0.4);
      piece(cr, [&](cairo_t* c) { double px = -x - 0.1, py = y - 0.75; cairo_move_to(c, px, py); cairo_curve_to(c, px + 0.14, py + 0.18, px + 0.14, py + 0.34, px, py + 0.34); cairo_curve_to(c, px - 0.14, py + 0.34, px - 0.14, py + 0.18, px, py); cairo_close_path(c); }, inkOf(hex(0xaee4ff)), 0.025, 0.03);
      break;
    case 15:  // a peach streak swept up towards the temple
      side([&] {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // A negative angle turns anticlockwise on the screen, about 34 degrees, and so lifts the
        // outer end. The translates around it make the cheek centre the pivot instead of the
        // origin.
        cairo_rotate(cr, -0.6);
        cairo_translate(cr, -x, -y);
        softOval(0.42, 0.11, hex(0xffc08a), 0.65);
        cairo_restore(cr);
      });
      break;
    case 16: side([&] { for (int i = 0; i < 3; ++i) piece(cr, [&, i](cairo_t* c) { heartPath(c, x - 0.16 + i * 0.16, y + (i == 1 ? -0.06 : 0.03), 0.06); }, inkOf(hex(0xff8fa3)), 0.015, 0.0, false); }); break;
    case 17: side([&] { softOval(0.28, 0.18, kBlush, 0.5); lines(2, 0.12); }); break;
    case 18:  // flower
      side([&] { piece(cr, [&](cairo_t* c) { flowerPath(c, x, y, 0.12, 5); }, inkOf(hex(0xffc2d8)), 0.02, 0.02); fillPath(cr, [&](cairo_t* c) { ellipsePath(c, x, y, 0.04, 0.04); }, hex(0xffe27a)); });
      break;
    case 19:  // dizzy stars around one cheek
      // Steps of 2.1 radians are close to a third of a turn and spread the stars evenly on a flat
      // ellipse. The blush comes afterwards and tints them.
      for (int i = 0; i < 3; ++i) fillPath(cr, [&, i](cairo_t* c) { starPath(c, x + 0.2 * std::cos(i * 2.1), y + 0.12 * std::sin(i * 2.1), 0.07, 0.03, 4); }, hex(0xffd24a));
      side([&] { softOval(0.26, 0.16, kBlush, 0.4); });
      break;
    case 20: side([&] { softOval(0.44, 0.26, hex(0xff7e8e), 0.5); }); break;
    case 21:  // cross-hatched
      side([&] { lines(4, 0.18); strokePath(cr, [&](cairo_t* c) { cairo_move_to(c, x - 0.22, y); cairo_line_to(c, x + 0.26, y); }, hex(0xf07a90), 0.025); });
      break;
    case 22:  // teardrop under one eye
      side([&] { softOval(0.26, 0.16, kBlush, 0.35); });
      // Placed from the eye position, not the cheek, and on one side only. The offset is fixed, so
      // it does not follow the size of the chosen eye style.
      fillPath(cr, [&](cairo_t* c) { ellipsePath(c, kEyeX + 0.3, kEyeY + 0.62, 0.05, 0.06); }, hex(0x6b4a60), 0.8);
      break;
    case 23:  // soft heart-shaped blush
      side([&] { fillPath(cr, [&](cairo_t* c) { heartPath(c, x, y + 0.04, 0.26); }, hex(0xe8a0ff), 0.4); });
      break;
    case 24:  // face paint drawn over everything: a star and a heart
      piece(cr, [&](cairo_t* c) { starPath(c, x, y - 0.05, 0.26, 0.12, 5, 0.15); }, inkOf(hex(0xffd34d)), 0.035, 0.04);
      piece(cr, [&](cairo_t* c) { heartPath(c, -x + 0.05, y, 0.17); }, inkOf(hex(0xff6f9a)), 0.035, 0.03);
      fillPath(cr, [&](cairo_t* c) { starPath(c, x + 0.3, y - 0.3, 0.07, 0.02, 4); }, hex(0xffffff));
      break;
    case 25:  // a plaster on the cheek over everything
      cairo_save(cr);
      // With the origin moved to the cheek, the plaster, its pad and the dots can use coordinates
      // around zero and turn as one.
      cairo_translate(cr, x - 0.05, y - 0.05);
      cairo_rotate(cr, -0.5);
      piece(cr, [](cairo_t* c) { roundRect(c, -0.32, -0.11, 0.64, 0.22, 0.1); }, inkOf(hex(0xffd9b0)), 0.03, 0.03);
      piece(cr, [](cairo_t* c) { roundRect(c, -0.11, -0.09, 0.22, 0.18, 0.04); }, inkOf(hex(0xffc08a)), 0.02, 0.0, false);
      for (int i = 0; i < 4; ++i) fillPath(cr, [i](cairo_t* c) { ellipsePath(c, -0.05 + (i % 2) * 0.1, -0.04 + (i / 2) * 0.08, 0.015, 0.015); }, hex(0xd4915c));
      // Must come before the blush, which would otherwise be drawn shifted and tilted.
      cairo_restore(cr);
      side([&] { softOval(0.24, 0.15, kBlush, 0.35); });
      break;
    default: side([&] { softOval(0.3, 0.18, kBlush, 0.5); piece(cr, [&](cairo_t* c) { heartPath(c, x + 0.12, y - 0.2, 0.06); }, inkOf(hex(0xff6f9a)), 0.015, 0.0, false); }); break;
  }
}

void addBlushes(Registry& r) {
  auto& cat = r.catalogue("Blush");
  // The count has to match drawBlush, whose default branch draws style 26; a new case there stays
  // out of the catalogue until this limit is raised.
  for (int k = 0; k < 27; ++k) {
    std::string n = itemName("Blush", k);
    cat.push_back(n);
    r.figure(n, [k](cairo_t* cr) { drawBlush(cr, k); });
  }
}

}  // namespace

// Each helper fills catalogues of its own, so none depends on another having run. They append
// without checking for existing entries, so a second call on the same registry would add every
// name again.
void addFace(Registry& r) {
  addEyes(r);
  addEyebrows(r);
  addMouths(r);
  addBlushes(r);
}

}  // namespace artgen
