/*
 * Moves a content rectangle behind a viewport. Dragging, the wheel, the glide, reveal and the
 * normalized position all go through moveContent, which holds the content within its bounds and
 * reports the distance really covered. Dragging also measures a velocity, which Update spends as a
 * glide once the drag ends. Distances are in canvas units taken from canvasRect, so the layout has
 * to be current.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Viewport.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* ScrollRect::view() const {
  return viewport ? viewport : gameObject().getComponent<RectTransform>();
}

void ScrollRect::revealInView(GameObject& obj) {
  auto* target = obj.getComponent<RectTransform>();
  if (!target) return;
  Canvas::layoutAll();
  // Starts at the parent, so a ScrollRect on obj itself is not scrolled. The layout after each
  // reveal lets the next outer view measure where the target has ended up.
  for (GameObject* up = obj.parent(); up; up = up->parent())
    if (auto* scroll = up->getComponent<ScrollRect>()) {
      scroll->reveal(*target);
      Canvas::layoutAll();
    }
}

void ScrollRect::reveal(const RectTransform& target) {
  RectTransform* v = view();
  if (!content || !v) return;
  Rect t = target.canvasRect(), vr = v->canvasRect();
  // The shift along one axis. In a view from 0 to 100, a target from 120 to 150 moves by -50. One
  // from 120 to 270 cannot fit, so it moves by -120 and its start meets the view's start.
  auto into = [](float start, float size, float vStart, float vSize) {
    if (start < vStart) return vStart - start;
    if (start + size > vStart + vSize) return std::max(vStart - start, vStart + vSize - (start + size));
    return 0.0f;
  };
  moveContent({into(t.x, t.w, vr.x, vr.w), into(t.y, t.h, vr.y, vr.h)});
  // A glide still running would carry the target away again.
  velocity_ = {};
}

Vec2 ScrollRect::moveContent(Vec2 d) {
  RectTransform* v = view();
  if (!content || !v) return {};
  // A locked axis still passes through bound with a zero delta, so content lying out of range
  // there is pulled back in.
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  Rect c = content->canvasRect(), vr = v->canvasRect();
  // Keep the content covering the viewport: its top no lower than the viewport's top and its
  // bottom no higher than the viewport's bottom (top-aligned when it is shorter).
  auto bound = [](float start, float size, float vStart, float vSize, float delta, bool fromEnd) {
    float lo, hi;  // allowed range of the content's start after the move
    if (size <= vSize) {
      lo = hi = fromEnd ? vStart + vSize - size : vStart;
    } else {
      // For content 300 high in a view from 0 to 100, the start may lie from -200 (top showing) to
      // 0 (bottom showing).
      lo = vStart + vSize - size;
      hi = vStart;
    }
    float next = std::clamp(start + delta, lo, hi);
    return next - start;
  };
  Vec2 moved{bound(c.x, c.w, vr.x, vr.w, d.x, false), bound(c.y, c.h, vr.y, vr.h, d.y, true)};
  if (moved.x == 0 && moved.y == 0) return moved;
  // Canvas units to the content's anchored units (its parent's local space).
  Vec3 ps{1, 1, 1};
  if (GameObject* p = content->gameObject().parent()) ps = p->transform().lossyScale();
  // Canvas units per unit of the parent's local space: with a factor of 2, a move of 30 adds 15 to
  // the anchored position. A zero scale adds nothing instead of dividing by zero.
  float kx = std::fabs(ps.x) * Viewport::kUnitsPerWorld, ky = std::fabs(ps.y) * Viewport::kUnitsPerWorld;
  Vec2 a = content->anchoredPosition();
  content->setAnchoredPosition({a.x + (kx > 0 ? moved.x / kx : 0), a.y + (ky > 0 ? moved.y / ky : 0)});
  return moved;
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* v = view();
  if (!content || !v) return 0;
  Rect c = content->canvasRect(), vr = v->canvasRect();
  if (c.h <= vr.h) return 1;
  // Content 300 high starting at -50 under a view 100 high at 0 gives 50 / 200 = 0.25.
  return clamp01((vr.y - c.y) / (c.h - vr.h));
}

void ScrollRect::setVerticalNormalizedPosition(float t) {
  RectTransform* v = view();
  if (!content || !v) return;
  Rect c = content->canvasRect(), vr = v->canvasRect();
  if (c.h <= vr.h) return;
  float wantY = vr.y - clamp01(t) * (c.h - vr.h);
  moveContent({0, wantY - c.y});
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
  velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_) return;
  Vec2 d = e.canvasDelta();
  moveContent(d);
  float dt = Time::unscaledDeltaTime();
  if (dt > 0) {
    Vec2 v = d * (1 / dt);
    // Blends in the newest speed by frame time, so one uneven frame does not decide the glide:
    // 0.02 s counts for a fifth, 0.1 s or more replaces the old speed.
    float k = std::min(1.0f, dt * 10);
    velocity_ = {lerp(velocity_.x, v.x, k), lerp(velocity_.y, v.y, k)};
  }
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  velocity_ = {};
  moveContent({0, -e.scrollDelta * scrollSensitivity});
}

void ScrollRect::Update() {
  if (dragging_ || !inertia) {
    if (!inertia) velocity_ = {};
    return;
  }
  if (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1) {
    velocity_ = {};
    return;
  }
  float dt = Time::unscaledDeltaTime();
  Vec2 want = velocity_ * dt;
  // Falls short of want at an edge and on a locked axis; that shortfall is what ends the speed
  // below.
  Vec2 moved = moveContent(want);
  // Raising the rate to dt makes the slowdown independent of frame rate: two half-second steps
  // keep as much as one full second.
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
  // Hitting an edge stops the glide along that axis.
  if (std::fabs(moved.x - want.x) > 0.01f) velocity_.x = 0;
  if (std::fabs(moved.y - want.y) > 0.01f) velocity_.y = 0;
}

void ScrollRect::OnDisable() {
  // Left set, this would keep Update from ever gliding until another drag had ended.
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::remap(const CloneMap& map) {
  content = map(content);
  viewport = map(viewport);
}

}  // namespace eng
