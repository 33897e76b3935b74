#include "engine/render/Viewport.h"

#include <algorithm>

namespace eng {

Viewport::State& Viewport::s() {
  static State state;
  return state;
}

void Viewport::setWindowSize(int width, int height) {
  auto& st = s();
  st.w = std::max(1, width);
  st.h = std::max(1, height);
  st.scale = std::min(st.w / kCanvasWidth, st.h / kCanvasHeight);
  float cw = kCanvasWidth * st.scale, ch = kCanvasHeight * st.scale;
  st.canvas = {(st.w - cw) / 2, (st.h - ch) / 2, cw, ch};
}

Viewport::PictureView::PictureView(Rect world, int width, int height) {
  auto& st = s();
  saved_ = {st.w, st.h, st.scale, st.canvas};
  st.w = std::max(1, width);
  st.h = std::max(1, height);
  float pixelsPerUnit = world.w > 0 ? st.w / world.w : 1.0f;
  st.scale = pixelsPerUnit / kUnitsPerWorld;
  // The canvas's top-left corner (world (-5.4, 9.6)) lands where the world rectangle's
  // top-left corner is the picture's origin.
  float halfW = kCanvasWidth / 2 / kUnitsPerWorld, halfH = kCanvasHeight / 2 / kUnitsPerWorld;
  st.canvas = {-(world.x + halfW) * pixelsPerUnit, (world.y + world.h - halfH) * pixelsPerUnit,
               kCanvasWidth * st.scale, kCanvasHeight * st.scale};
}

Viewport::PictureView::~PictureView() {
  auto& st = s();
  st.w = saved_.w;
  st.h = saved_.h;
  st.scale = saved_.scale;
  st.canvas = saved_.canvas;
}

Vec2 Viewport::canvasToWindow(Vec2 c) {
  auto& st = s();
  return {st.canvas.x + c.x * st.scale, st.canvas.y + (kCanvasHeight - c.y) * st.scale};
}

Vec2 Viewport::windowToCanvas(Vec2 w) {
  auto& st = s();
  return {(w.x - st.canvas.x) / st.scale, kCanvasHeight - (w.y - st.canvas.y) / st.scale};
}

}  // namespace eng
