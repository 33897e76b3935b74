/*
 * Works out an element's rectangle from its anchors, pivot, anchored position and size, asking
 * each parent in turn for its own. Every setter folds in a move made directly on the Transform,
 * changes its fields, then writes the new pivot point back through syncTransform. The canvas and
 * window rectangles start from the Transform's world position instead, so they are only as fresh
 * as the last sync of the element and its ancestors.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Viewport.h"

namespace eng {

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject().parent();
  return p ? p->getComponent<RectTransform>() : nullptr;
}

// The stored position plus however far the Transform has moved since the last write. With 10
// stored, 50 written and the Transform now at 65, the result is 25. Before the first sync there is
// nothing to compare with, so the Transform is ignored.
Vec2 RectTransform::anchoredPosition() const {
  Vec2 a = anchoredPosition_;
  if (hasWritten_) {
    const Vec3& l = gameObject().transform().localPosition;
    a = a + (Vec2{l.x, l.y} - written_);
  }
  return a;
}

Vec2 RectTransform::offsetMin() const {
  Vec2 a = anchoredPosition();
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  Vec2 a = anchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

// Must run before a setter changes a field: otherwise changed() would add the outside move on top
// of the new value. Moving written_ up as well keeps the move from being counted twice.
void RectTransform::absorbExternalMove() {
  anchoredPosition_ = anchoredPosition();
  if (hasWritten_) {
    const Vec3& l = gameObject().transform().localPosition;
    written_ = {l.x, l.y};
  }
}

void RectTransform::changed() {
  syncTransform();
}

void RectTransform::setAnchorMin(Vec2 v) {
  absorbExternalMove();
  anchorMin_ = v;
  changed();
}
void RectTransform::setAnchorMax(Vec2 v) {
  absorbExternalMove();
  anchorMax_ = v;
  changed();
}
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  absorbExternalMove();
  anchorMin_ = min;
  anchorMax_ = max;
  changed();
}
void RectTransform::setPivot(Vec2 v) {
  absorbExternalMove();
  pivot_ = v;
  changed();
}
void RectTransform::setAnchoredPosition(Vec2 v) {
  absorbExternalMove();
  anchoredPosition_ = v;
  changed();
}
void RectTransform::setSizeDelta(Vec2 v) {
  absorbExternalMove();
  sizeDelta_ = v;
  changed();
}

// Moving one corner keeps the other where it is.
void RectTransform::setOffsetMin(Vec2 v) {
  absorbExternalMove();
  // With pivot 0.5, size 100 and position 0, the corner is at -50. Asking for -70 gives d = -20,
  // size 120 and position -10, so the opposite corner stays at 50.
  Vec2 d = v - offsetMin();
  sizeDelta_ = sizeDelta_ - d;
  anchoredPosition_ = anchoredPosition_ + Vec2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
  changed();
}
void RectTransform::setOffsetMax(Vec2 v) {
  absorbExternalMove();
  Vec2 d = v - offsetMax();
  sizeDelta_ = sizeDelta_ + d;
  anchoredPosition_ = anchoredPosition_ + Vec2{d.x * pivot_.x, d.y * pivot_.y};
  changed();
}
void RectTransform::setOffsets(float left, float top, float right, float bottom) {
  setOffsetMin({left, bottom});
  setOffsetMax({-right, -top});
}
void RectTransform::stretchToParent() {
  absorbExternalMove();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
  changed();
}
void RectTransform::place(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivotAt) {
  absorbExternalMove();
  // With both anchors at one point their span is zero, so the size does not depend on the
  // parent's.
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivotAt;
  anchoredPosition_ = anchoredPos;
  sizeDelta_ = size;
  changed();
}

void RectTransform::drive(Vec2 amin, Vec2 amax, Vec2 pos, Vec2 size) {
  absorbExternalMove();
  // The comparison comes after the outside move is absorbed, so a child moved by hand counts as
  // different and is put back. An early return leaves the Transform unwritten.
  if (amin == anchorMin_ && amax == anchorMax_ && pos == anchoredPosition_ && size == sizeDelta_) return;
  anchorMin_ = amin;
  anchorMax_ = amax;
  anchoredPosition_ = pos;
  sizeDelta_ = size;
  changed();
}

Rect RectTransform::rect() const {
  Rect p = parentRect() ? parentRect()->rect() : Rect{};
  // Anchors 0 and 1 in a parent 400 wide with a size delta of -20 give a width of 380; pivot 0.5
  // then puts x at -190.
  Vec2 size{(anchorMax_.x - anchorMin_.x) * p.w + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * p.h + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::localPivotPoint() const {
  Rect p = parentRect() ? parentRect()->rect() : Rect{};
  Vec2 amin{p.x + anchorMin_.x * p.w, p.y + anchorMin_.y * p.h};
  Vec2 amax{p.x + anchorMax_.x * p.w, p.y + anchorMax_.y * p.h};
  // The reference point divides the anchors' span as the pivot divides the element. For anchors at
  // -200 and 200 and pivot 0.25 it is -100.
  Vec2 ref{lerp(amin.x, amax.x, pivot_.x), lerp(amin.y, amax.y, pivot_.y)};
  return ref + anchoredPosition();
}

void RectTransform::syncTransform() {
  Vec2 lp = localPivotPoint();
  Vec3& l = gameObject().transform().localPosition;
  // Must come before l is overwritten, since anchoredPosition() reads the outside move from it.
  // Setting written_ to lp afterwards brings that difference back to zero.
  anchoredPosition_ = anchoredPosition();
  l.x = lp.x;
  l.y = lp.y;
  written_ = lp;
  hasWritten_ = true;
}

Rect RectTransform::canvasRect() const {
  const Transform& t = gameObject().transform();
  Vec3 pos = t.position();
  Vec3 s = t.lossyScale();
  Rect r = rect();
  Vec2 c = Viewport::worldToCanvas({pos.x, pos.y});
  float k = Viewport::kUnitsPerWorld;
  // Absolute scales keep width and height positive for a mirrored object.
  float sx = std::fabs(s.x) * k, sy = std::fabs(s.y) * k;
  return {c.x + r.x * sx, c.y + r.y * sy, r.w * sx, r.h * sy};
}

Rect RectTransform::windowRect() const {
  Rect c = canvasRect();
  // Canvas y points up, so the top edge is y + h.
  Vec2 tl = Viewport::canvasToWindow({c.x, c.y + c.h});
  float s = Viewport::scale();
  return {tl.x, tl.y, c.w * s, c.h * s};
}

void RectTransform::dump(nlohmann::json& out) const {
  Rect r = canvasRect();
  out["rect"] = {r.x, r.y, r.w, r.h};
}

}  // namespace eng
