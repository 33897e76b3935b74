/*
 * Flattens the live scenes into a draw order and records one frame from it. collect() gathers the
 * active scene and then the persistent one, sorting the result if it is out of order. record()
 * sets the window size before it asks for the canvas rectangle, then layers bars, background and
 * renderables into the list. The working vectors are thread-local, so later frames reuse their
 * capacity.
 */
#include "engine/render/FrameRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderable.h"
#include "engine/render/Viewport.h"
#include "engine/render/WindowBackdrop.h"

namespace eng {
namespace {

// Does not test whether obj itself is active; an inactive child is skipped with its whole subtree.
// An object's own components come before its children's, so at equal order children paint over
// their parent.
void gather(const GameObject& obj, std::vector<Renderable*>& out) {
  for (auto& c : obj.components())
    if (c->isActiveAndEnabled())
      if (auto* r = dynamic_cast<Renderable*>(c.get())) out.push_back(r);
  for (auto& ch : obj.children())
    if (ch->activeSelf()) gather(*ch, out);
}

}  // namespace

void FrameRenderer::collect(Engine& engine, std::vector<Renderable*>& out) {
  out.clear();
  if (Scene* s = engine.activeScene()) gather(s->container(), out);
  gather(engine.persistentScene().container(), out);
  // Each order asked once; the index keeps hierarchy order for ties.
  static thread_local std::vector<std::pair<int, size_t>> keys;
  keys.clear();
  bool sorted = true;
  for (size_t i = 0; i < out.size(); ++i) {
    keys.emplace_back(out[i]->renderOrder(), i);
    if (i > 0 && keys[i].first < keys[i - 1].first) sorted = false;
  }
  if (sorted) return;
  // Pairs compare by order, then by index, so ties stay in place although std::sort is not stable:
  // orders 5, 0, 5 sort to (0,1), (5,0), (5,2).
  std::sort(keys.begin(), keys.end());
  static thread_local std::vector<Renderable*> ordered;
  ordered.clear();
  for (auto& k : keys) ordered.push_back(out[k.second]);
  out.swap(ordered);
}

void FrameRenderer::record(Engine& engine, DrawList& list, int width, int height,
                           Renderer2D* measurer) {
  Viewport::setWindowSize(width, height);
  list.reset(width, height, measurer);
  const Camera& cam = Camera::main();
  Rect canvas = Viewport::canvasRectInWindow();
  if (canvas.w < width || canvas.h < height) {
    list.fillRect({0, 0, float(width), float(height)}, cam.letterboxColor);
    if (const WindowBackdrop* backdrop = WindowBackdrop::current()) backdrop->drawBars(list, canvas, width, height);
  }
  list.fillRect(canvas, cam.backgroundColor);
  static thread_local std::vector<Renderable*> renderables;
  collect(engine, renderables);
  bool clipped = false;
  for (Renderable* r : renderables) {
    bool clip = !r->clipsToCanvasItself();
    // The clip changes only when the need for it does, so neighbours with the same need share one
    // push.
    if (clip != clipped) {
      if (clip)
        list.pushClip(canvas);
      else
        list.popClip();
      clipped = clip;
    }
    r->render(list);
  }
  if (clipped) list.popClip();
}

}  // namespace eng
