/*
 * Keeps a per-engine list of enabled canvases and walks their object trees for layout, drawing and
 * hit tests. layout() must come before visitGraphics(), which reads the rectangles as they stand
 * and passes a clip down the tree, narrowed at each mask. render() turns that clip into pushes and
 * pops on the renderer.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace eng {
namespace {

// The enabled canvases of the current engine.
struct CanvasRegistry {
  // Plain pointers that own nothing; OnDisable() takes a canvas out again.
  std::vector<Canvas*> canvases;
};
std::vector<Canvas*>& registry() {
  return Engine::current().services().get<CanvasRegistry>().canvases;
}

// Sibling indices from the root down. Compared as vectors, {0, 2} comes before {0, 2, 1}, so a
// parent precedes its children.
std::vector<int> hierarchyPath(const GameObject& o) {
  std::vector<int> path;
  for (const GameObject* a = &o; a; a = a->parent()) path.push_back(a->siblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// Rectangles that don't meet give a size of 0, never a negative one: {0, 0, 10, 10} with {20, 0,
// 5, 5} gives {20, 0, 0, 5}.
Rect intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The rectangle an object clips its descendants to, if it clips.
const RectTransform* clipRectOf(const GameObject& obj) {
  auto* rt = obj.getComponent<RectTransform>();
  if (!rt) return nullptr;
  // An enabled mask wins over a ScrollRect on the same object.
  if (auto* m = obj.getComponent<RectMask2D>(); m && m->enabled) return rt;
  if (auto* s = obj.getComponent<ScrollRect>(); s && s->enabled) return s->viewport ? s->viewport : rt;
  return nullptr;
}

float pixelsPerUnitOf(const GameObject& obj) {
  // On a screen canvas the scale set by makeScreen() cancels kUnitsPerWorld, leaving
  // Viewport::scale() when nothing else scales it. fabs keeps a flipped object's value positive.
  return Viewport::scale() * std::fabs(obj.transform().lossyScale().y) * Viewport::kUnitsPerWorld;
}

// Checking activeSelf() is enough below the start, because the walk never enters an inactive
// parent. The clip is passed by value, so one child's mask can't affect its siblings.
void visitNode(const GameObject& obj, Rect clip, bool clipLeavesCanvas, const Canvas::GraphicVisitor& fn) {
  if (!obj.activeSelf()) return;
  if (auto* rt = obj.getComponent<RectTransform>()) {
    Rect wr = rt->windowRect();
    float ppu = pixelsPerUnitOf(obj);
    // Uses the clip from above; the object's own mask applies further down, to its children only.
    for (auto& c : obj.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled) fn(*g, wr, clip, ppu, clipLeavesCanvas);
  }
  if (const RectTransform* clipper = clipRectOf(obj)) {
    Rect r = clipper->windowRect();
    auto* mask = obj.getComponent<RectMask2D>();
    if (mask && mask->enabled && mask->bleed) {
      const float none[4] = {0, 0, 0, 0};
      Rect out = bleedToWindow(r, mask->bleed, none);
      // Set only if bleeding really moved an edge; a plain mask further down resets it.
      clipLeavesCanvas = !(out == r);
      r = out;
    } else {
      clipLeavesCanvas = false;
    }
    clip = intersect(clip, r);
  }
  for (auto& ch : obj.children()) visitNode(*ch, clip, clipLeavesCanvas, fn);
}

}  // namespace

bool hierarchyBefore(const GameObject& a, const GameObject& b) {
  if (a.scene() != b.scene() && Engine::hasCurrent()) {
    Scene* persistent = &Engine::current().persistentScene();
    // With one of the two in the persistent scene, a comes first exactly when b is the persistent
    // one.
    if (a.scene() == persistent || b.scene() == persistent) return b.scene() == persistent;
  }
  return hierarchyPath(a) < hierarchyPath(b);
}

Canvas& Canvas::makeScreen(GameObject& obj, int order) {
  auto* rt = obj.getComponent<RectTransform>();
  if (!rt) rt = &obj.addComponent<RectTransform>();
  rt->place({0.5f, 0.5f}, {0, 0}, {Viewport::kCanvasWidth, Viewport::kCanvasHeight});
  obj.transform().localScale = {1 / Viewport::kUnitsPerWorld, 1 / Viewport::kUnitsPerWorld, 1};
  auto& c = obj.addComponent<Canvas>();
  c.sortingOrder = order;
  return c;
}

void Canvas::OnEnable() { registry().push_back(this); }
void Canvas::OnDisable() { std::erase(registry(), this); }

std::vector<Canvas*> Canvas::shownCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : registry())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // Lowest order first, which is back to front: later canvases are drawn over earlier ones.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return hierarchyBefore(a->gameObject(), b->gameObject());
  });
  return out;
}

void Canvas::layoutAll() {
  for (Canvas* c : shownCanvases()) c->layout();
}

void Canvas::layout() { layoutNode(gameObject()); }

void Canvas::layoutNode(GameObject& obj) {
  if (!obj.activeSelf()) return;
  // The grid runs before the walk goes down, so the children's syncTransform() picks up the places
  // it gave them.
  if (auto* grid = obj.getComponent<GridLayoutGroup>(); grid && grid->enabled) grid->apply();
  if (auto* rt = obj.getComponent<RectTransform>()) rt->syncTransform();
  for (auto& ch : obj.children()) layoutNode(*ch);
}

void Canvas::visitGraphics(const GraphicVisitor& fn) const {
  Rect all{0, 0, static_cast<float>(Viewport::windowWidth()), static_cast<float>(Viewport::windowHeight())};
  visitNode(gameObject(), all, false, fn);
}

void Canvas::render(Renderer2D& r) {
  layout();
  // No real clip has a negative size, so the first one needed always differs from this.
  Rect current{-1, -1, -1, -1};
  bool clipped = false;
  Rect all{0, 0, static_cast<float>(r.width()), static_cast<float>(r.height())};
  const bool ownClip = clipsToCanvasItself();
  const Rect canvas = Viewport::canvasRectInWindow();
  visitGraphics([&](Graphic& g, const Rect& wr, const Rect& maskClip, float ppu, bool maskLeavesCanvas) {
    // Only a graphic that bleeds, or one held by a mask that does, may reach past the canvas
    // into the bars.
    const Rect clip = ownClip && !g.bleeds() && !maskLeavesCanvas ? intersect(maskClip, canvas) : maskClip;
    // A clip that covers the whole window needs no push: {-10, -10, 900, 700} covers an 800 x 600
    // window.
    bool needClip = !(clip == all) && !(clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= all.w && clip.y + clip.h >= all.h);
    // Neighbouring graphics with the same clip share one push. The old clip is popped before a new
    // one goes on, so at most one from here is on the stack.
    if (needClip != clipped || (needClip && !(clip == current))) {
      if (clipped) r.popClip();
      if (needClip) r.pushClip(clip);
      clipped = needClip;
      current = clip;
    }
    if (needClip && (clip.w <= 0 || clip.h <= 0)) return;
    g.draw(r, wr, ppu);
  });
  if (clipped) r.popClip();
}

}  // namespace eng
