#include "engine/render/WindowBackdrop.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Atlas.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
namespace {
// The current engine's enabled backdrops.
struct Backdrops {
  std::vector<WindowBackdrop*> list;
};
std::vector<WindowBackdrop*>& backdrops() {
  return Engine::current().services().get<Backdrops>().list;
}
}  // namespace

void WindowBackdrop::OnEnable() { backdrops().push_back(this); }
void WindowBackdrop::OnDisable() { std::erase(backdrops(), this); }

void WindowBackdrop::remap(const CloneMap& map) {
  if (SpriteRenderer* f = follow.get()) follow = Weak<SpriteRenderer>(map(f));
}

WindowBackdrop* WindowBackdrop::current() { return backdrops().empty() ? nullptr : backdrops().back(); }

void WindowBackdrop::drawBars(Renderer2D& r, const Rect& canvas, int width, int height) const {
  const SpriteRenderer* f = follow.get();
  const Sprite* s = f ? f->sprite : sprite;
  Color c = f ? f->color : tint;
  if (!s || s->rect.w <= 0 || s->rect.h <= 0 || c.a <= 0) return;
  // The sprite's outermost row or column, as fractions of it (sampled at its middle).
  const float row = 1.0f / s->rect.h, column = 1.0f / s->rect.w;
  const float right = canvas.x + canvas.w, bottom = canvas.y + canvas.h;
  const Rect top{0, 0, 1, row}, low{0, 1 - row, 1, row}, left{0, 0, column, 1}, rightEdge{1 - column, 0, column, 1};
  // Each bar reaches a pixel past the window's edge and a pixel under the canvas (which draws
  // over it), so that no rounding of its edges leaves a line of the letterbox colour.
  const float w = float(width), h = float(height);
  if (canvas.y > 0) r.drawSprite(*s, {canvas.x, -1, canvas.w, canvas.y + 2}, c, &top);
  if (bottom < h) r.drawSprite(*s, {canvas.x, bottom - 1, canvas.w, h - bottom + 2}, c, &low);
  if (canvas.x > 0) r.drawSprite(*s, {-1, canvas.y, canvas.x + 2, canvas.h}, c, &left);
  if (right < w) r.drawSprite(*s, {right - 1, canvas.y, w - right + 2, canvas.h}, c, &rightEdge);
}

}  // namespace eng
