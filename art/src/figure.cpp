// The figure's fixed pictures: body, head, the plain slip and the under-top.
#include <cmath>

#include "body.h"
#include "lumidoll/art/figure_layout.h"
#include "registry.h"

namespace artgen {
using namespace body;

static void drawBody(cairo_t* cr) {
  // Legs with small feet, then the torso, then the arms over its sides.
  mirrored(cr, [&](double) {
    piece(cr, [](cairo_t* c) { legPath(c, 1, kHipY, kAnkleY + 0.05, 0); }, kSkinInk, kLine, 0.09);
    piece(cr, [](cairo_t* c) { footPath(c, 1, 0); }, kSkinInk, kLine, 0.06);
  });
  piece(cr, [](cairo_t* c) { torsoPath(c, kNeckBaseY + 0.02, kCrotchY + 0.05, 0); }, kSkinInk,
        kLine, 0.1);
  // The crotch seam between the legs.
  strokePath(cr, [](cairo_t* c) {
    cairo_move_to(c, 0, kCrotchY - 0.25);
    cairo_line_to(c, 0, kCrotchY + 0.05);
  }, kSkinLine, kThin);
  mirrored(cr, [&](double) {
    piece(cr, [](cairo_t* c) { armPath(c, 1, 0.05, 1.0, 0); }, kSkinInk, kLine, 0.08);
    piece(cr, [](cairo_t* c) { handPath(c, 1); }, kSkinInk, kLine, 0.06);
    strokePath(cr, [](cairo_t* c) { handLines(c, 1); }, kSkinLine, kThin);
    // The wrist runs on into the hand: no outline across the joint.
    fillPath(cr, [](cairo_t* c) { armPath(c, 1, 0.86, 0.995, -0.035); }, kSkin);
  });
}

static void drawHead(cairo_t* cr) {
  // Neck with the chin's shadow, the ears, the face.
  piece(cr, [](cairo_t* c) { roundRect(c, -0.27, -6.5, 0.54, 0.85, 0.1); }, kSkinInk, kLine, 0.06);
  fillPath(cr, [](cairo_t* c) { ellipsePath(c, 0, kChinY + 0.02, 0.3, 0.14); }, kSkinShade);

  mirrored(cr, [&](double) {
    piece(cr, [](cairo_t* c) { ellipsePath(c, 1.8, -7.62 + kHeadDrop, 0.24, 0.34); }, kSkinInk, kLine, 0.05);
    strokePath(cr, [](cairo_t* c) { cairo_arc(c, 1.83, -7.62 + kHeadDrop, 0.12, -1.2, 1.2); }, kSkinLine, kThin);
  });
  piece(cr, facePath, kSkinInk, kLine, 0.12);
  // A soft shade under the hairline keeps the face from looking flat.
  cairo_save(cr);
  cairo_new_path(cr);
  facePath(cr);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -9.6 + kHeadDrop, 0, -8.3 + kHeadDrop);
  cairo_pattern_add_color_stop_rgba(g, 0, kSkinShade.r, kSkinShade.g, kSkinShade.b, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, kSkinShade.r, kSkinShade.g, kSkinShade.b, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  // Nose: a tiny dot of shade.
  fillPath(cr, [](cairo_t* c) { ellipsePath(c, 0.02, -7.08 + kHeadDrop, 0.05, 0.035); }, kSkinLine, 0.7);
}

static void drawDressbody(cairo_t* cr) {
  // A plain cream slip with thin straps and a scalloped lace hem.
  const Ink slip = inkOf(hex(0xfff6ec));
  mirrored(cr, [&](double) {
    strokePath(cr, [](cairo_t* c) {
      cairo_move_to(c, 0.5, -5.25);
      cairo_curve_to(c, 0.52, -5.5, 0.56, -5.62, 0.62, -5.68);
    }, slip.line, 0.11);
    strokePath(cr, [](cairo_t* c) {
      cairo_move_to(c, 0.5, -5.25);
      cairo_curve_to(c, 0.52, -5.5, 0.56, -5.62, 0.62, -5.68);
    }, slip.fill, 0.06);
  });
  auto shape = [](cairo_t* c) {
    cairo_move_to(c, -0.84, -5.2);
    cairo_curve_to(c, -0.4, -5.05, 0.4, -5.05, 0.84, -5.2);
    cairo_curve_to(c, 0.8, -4.7, 0.68, -4.45, 0.74, -4.2);
    cairo_curve_to(c, 0.9, -3.7, 1.02, -3.2, 1.08, -2.8);
    for (int i = 0; i < 8; ++i) {
      double xa = 1.08 - i * 0.27, xb = xa - 0.27;
      cairo_curve_to(c, xa - 0.03, -2.62, xb + 0.03, -2.62, xb, -2.8);
    }
    cairo_curve_to(c, -1.02, -3.2, -0.9, -3.7, -0.74, -4.2);
    cairo_curve_to(c, -0.68, -4.45, -0.8, -4.7, -0.84, -5.2);
    cairo_close_path(c);
  };
  piece(cr, shape, slip, kLine, 0.1);
  // A small bow at the chest and lace dots along the hem.
  piece(cr, [](cairo_t* c) { heartPath(c, 0, -5.0, 0.09); }, inkOf(hex(0xffb8c8)), kThin, 0.02);
  for (int i = 0; i < 8; ++i)
    fillPath(cr, [i](cairo_t* c) { ellipsePath(c, 0.945 - i * 0.27, -2.82, 0.035, 0.035); },
             slip.line, 0.6);
}

static void drawShirtbody(cairo_t* cr) {
  // A cream under-top: shows in necklines and under short tops.
  const Ink tee = inkOf(hex(0xfff3ea));
  piece(cr, [](cairo_t* c) {
    cairo_move_to(c, -0.5, -5.74);
    cairo_curve_to(c, -0.2, -5.56, 0.2, -5.56, 0.5, -5.74);
    cairo_line_to(c, 0.86, -5.5);
    cairo_curve_to(c, 0.85, -5.0, 0.7, -4.6, 0.72, -4.3);
    cairo_line_to(c, -0.72, -4.3);
    cairo_curve_to(c, -0.7, -4.6, -0.85, -5.0, -0.86, -5.5);
    cairo_close_path(c);
  }, tee, kLine, 0.08);
}

void addFigureBody(Registry& r) {
  r.figure(lumi::art::kSpriteBody, drawBody);
  r.figure(lumi::art::kSpriteHead, drawHead);
  r.figure(lumi::art::kSpriteDressbody, drawDressbody);
  r.figure(lumi::art::kSpriteShirtbody, drawShirtbody);
}

}  // namespace artgen
