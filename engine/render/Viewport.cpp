#include "engine/render/Viewport.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

Viewport::State& Viewport::s() {
  return Engine::current().services().get<State>();
}

void Viewport::setWindowSize(int width, int height) {
  auto& st = s();
  st.w = std::max(1, width);
  st.h = std::max(1, height);
  st.scale = std::min(st.w / kCanvasWidth, st.h / kCanvasHeight);
  float cw = kCanvasWidth * st.scale, ch = kCanvasHeight * st.scale;
  st.canvas = {(st.w - cw) / 2, (st.h - ch) / 2, cw, ch};
}

Viewport::PictureView::PictureView(Rect area, int width, int height) {
  auto& st = s();
  saved_ = {st.w, st.h, st.scale, st.canvas};
  st.w = std::max(1, width);
  st.h = std::max(1, height);
  st.scale = area.w > 0 ? st.w / area.w : 1.0f;
  // The area's top-left corner is the picture's origin. Whole canvas units at a whole scale
  // keep every sprite on the same pixel grid as on a window of the canvas's size.
  st.canvas = {-area.x * st.scale, (area.y + area.h - kCanvasHeight) * st.scale,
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
