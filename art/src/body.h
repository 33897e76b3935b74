// The figure's shape, shared by the body and everything that is worn on it.
// World units, figure origin between the soles, y growing downward here.
#pragma once

#include <cairo.h>

#include "draw.h"

namespace artgen::body {

inline constexpr RGB kSkin = hex(0xffeadf);
inline constexpr RGB kSkinShade = hex(0xf8d0c3);
inline constexpr RGB kSkinLine = hex(0xc98f84);
inline const Ink kSkinInk{kSkin, kSkinShade, hex(0xfff7f2), kSkinLine};
inline constexpr double kLine = 0.05;  // outline width of large pieces
inline constexpr double kThin = 0.032;

// Key heights.
// The head sits this much lower than first sketched: a short chibi neck.
inline constexpr double kHeadDrop = 0.22;
inline constexpr double kChinY = -6.16 + kHeadDrop;
inline constexpr double kNeckBaseY = -5.78;
inline constexpr double kShoulderY = -5.5;
inline constexpr double kChestY = -5.0;
inline constexpr double kWaistY = -4.35;
inline constexpr double kHipY = -3.6;
inline constexpr double kCrotchY = -3.15;
inline constexpr double kKneeY = -1.9;
inline constexpr double kAnkleY = -0.48;
inline constexpr double kHeadCY = -8.0 + kHeadDrop;
inline constexpr double kHeadTopY = -9.92 + kHeadDrop;
inline constexpr double kEyeX = 0.76, kEyeY = -7.45 + kHeadDrop;
inline constexpr double kMouthY = -6.74 + kHeadDrop;
inline constexpr double kCheekX = 1.12, kCheekY = -6.98 + kHeadDrop;
inline constexpr double kBrowY = -8.3 + kHeadDrop;

// Half width of the torso at height y (skin), between the shoulders and the crotch.
double torsoHalf(double y);
// Torso outline between y0 and y1 (y0 < y1), grown by `grow` on each side.
void torsoPath(cairo_t* cr, double y0, double y1, double grow);
// One arm (side +1 right, -1 left) from t0 to t1 along shoulder (0) .. wrist (1),
// grown by `grow`; `flare` widens the end at t1 (bell sleeves).
void armPath(cairo_t* cr, double side, double t0, double t1, double grow, double flare = 0);
// Point on the arm's centre line.
void armPoint(double t, double side, double& x, double& y);
// One leg (side +1 / -1) between y0 and y1, grown by `grow`.
void legPath(cairo_t* cr, double side, double y0, double y1, double grow);
double legCenter(double y);
double legHalf(double y);
// Skirt-like shape from y0 (at the waist) to the hem at y1, hem half width
// `hem`; `wave` > 0 gives a scalloped hem of that many bumps.
void skirtPath(cairo_t* cr, double y0, double y1, double top, double hem, int wave = 0,
               double waveDepth = 0.12);
// The face outline.
void facePath(cairo_t* cr);
// The foot (side +1 right, -1 left) under the ankle, seen from the front: narrow at the
// ankle, widening to rounded toes, flat underneath; grown by `grow`. Shoes cover it.
void footPath(cairo_t* cr, double side, double grow);
// The hand hanging at the wrist (side +1 right, -1 left): a palm with the thumb on the
// side towards the body, the fingers' ends rounded.
void handPath(cairo_t* cr, double side);
// The lines on the hand: the thumb's edge and a parting between the fingers.
void handLines(cairo_t* cr, double side);

}  // namespace artgen::body
