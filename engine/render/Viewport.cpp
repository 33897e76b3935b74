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

Vec2 Viewport::canvasToWindow(Vec2 c) {
  auto& st = s();
  return {st.canvas.x + c.x * st.scale, st.canvas.y + (kCanvasHeight - c.y) * st.scale};
}

Vec2 Viewport::windowToCanvas(Vec2 w) {
  auto& st = s();
  return {(w.x - st.canvas.x) / st.scale, kCanvasHeight - (w.y - st.canvas.y) / st.scale};
}

}  // namespace eng
