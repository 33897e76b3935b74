/*
 * Turns a frame's pointer and wheel events into handler calls on UI and world objects. press()
 * picks the targets by raycast(), and move() and release() keep addressing those targets until the
 * pointer goes up. Handlers may hide or destroy objects, so targets are held as Weak references
 * and dropStaleTargets() runs between calls. data_ carries the state of the press to the handlers,
 * with syncData() copying the targets into it.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/TriggerArea.h"
#include "engine/render/Renderable.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace eng {
namespace {

// Covers objects that still exist but are inactive or about to be destroyed, which a Weak alone
// would not reveal.
bool gone(const Weak<GameObject>& w) {
  GameObject* o = w.get();
  return !o || o->pendingDestroy() || !o->activeInHierarchy();
}

// Runs fn on the handler of interface T on obj (if it still has one that takes part).
template <class T, class F>
void send(const Weak<GameObject>& target, F&& fn) {
  GameObject* o = target.get();
  if (!o) return;
  for (auto& c : o->components())
    if (auto* h = dynamic_cast<T*>(c.get()); h && c->isActiveAndEnabled()) {
      fn(*h);
      // One handler per call. Leaving at once also matters because the handler may have changed
      // the component list being walked.
      return;
    }
}

// A Selectable that is disabled or not interactable is passed over, and the search goes on with
// the parents.
Selectable* selectableOf(GameObject* obj) {
  for (GameObject* o = obj; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled() && s->interactable())
        return s;
  return nullptr;
}

// The first active Renderable decides; an area without one counts as order 0.
int worldOrderOf(const GameObject& obj) {
  for (auto& c : obj.components())
    if (auto* r = dynamic_cast<Renderable*>(c.get()); r && r->isActiveAndEnabled()) return r->renderOrder();
  return 0;
}

}  // namespace

Vec2 PointerEventData::canvasPosition() const { return Viewport::windowToCanvas(position); }
Vec2 PointerEventData::worldPosition() const { return Viewport::windowToWorld(position); }
Vec2 PointerEventData::canvasDelta() const {
  float s = Viewport::scale();
  // Window y runs down and canvas y runs up, hence the sign. At scale 0.5 a move of {10, 20}
  // pixels is {20, -40} canvas units.
  return s > 0 ? Vec2{delta.x / s, -delta.y / s} : Vec2{};
}

EventSystem* EventSystem::current() {
  return Engine::hasCurrent() ? Engine::current().services().find<EventSystem>() : nullptr;
}
void EventSystem::install() {
  Engine::current().services().set(std::make_unique<EventSystem>());
}
void EventSystem::uninstall() {
  if (Engine::hasCurrent()) Engine::current().services().reset<EventSystem>();
}

// Finds the topmost object under a window point. Canvases and trigger areas compete by render
// order, so a canvas at 1000 beats an area at 5; on a tie the one later in the hierarchy wins.
GameObject* EventSystem::raycast(Vec2 p) const {
  struct Hit {
    GameObject* obj;
    int order;
    GameObject* orderObj;  // whose hierarchy place breaks ties of order
  };
  std::optional<Hit> best;
  auto better = [](const Hit& h, const std::optional<Hit>& b) {
    if (!b) return true;
    if (h.order != b->order) return h.order > b->order;
    if (h.orderObj == b->orderObj) return true;  // later in drawing order within one canvas
    return hierarchyBefore(*b->orderObj, *h.orderObj);
  };
  for (Canvas* c : Canvas::shownCanvases()) {
    GameObject* top = nullptr;
    // Brings the rectangles up to date, since the tree may have changed since it was last drawn.
    c->layout();
    c->visitGraphics([&](Graphic& g, const Rect& wr, const Rect& clip, float, bool) {
      // Graphics come in drawing order, so the last match is the one on top. The clip test keeps
      // parts cut off by a mask from taking presses.
      if (g.raycastTarget && wr.contains(p) && clip.contains(p)) top = &g.gameObject();
    });
    if (top) {
      Hit h{top, c->renderOrder(), &c->gameObject()};
      if (better(h, best)) best = h;
    }
  }
  Vec2 w = Viewport::windowToWorld(p);
  for (TriggerArea* a : TriggerArea::all()) {
    if (!a->isActiveAndEnabled() || !a->containsPoint(w)) continue;
    Hit h{&a->gameObject(), worldOrderOf(a->gameObject()), &a->gameObject()};
    if (better(h, best)) best = h;
  }
  return best ? best->obj : nullptr;
}

// data_ holds plain pointers, so this must follow a change of the Weak targets before a handler
// reads them.
void EventSystem::syncData() {
  data_.pointerPress = pressTarget_.get();
  data_.pointerDrag = dragTarget_.get();
}

// A drag target lost here clears dragging as well, so it gets no OnEndDrag on release.
void EventSystem::dropStaleTargets() {
  if (!pressing_) return;
  if (pressTarget_.get() && gone(pressTarget_)) pressTarget_ = {};
  if (clickTarget_.get() && gone(clickTarget_)) {
    clickTarget_ = {};
    eligibleForClick_ = false;
  }
  if (dragTarget_.get() && gone(dragTarget_)) {
    dragTarget_ = {};
    data_.dragging = false;
  }
  syncData();
}

void EventSystem::press(Vec2 pos) {
  GameObject* hit = raycast(pos);
  data_ = PointerEventData{};
  data_.position = data_.pressPosition = pos;
  lastPos_ = pos;
  pressing_ = true;
  eligibleForClick_ = true;

  GameObject *down = nullptr, *click = nullptr, *drag = nullptr;
  findHandler<IPointerDownHandler>(hit, &down);
  findHandler<IPointerClickHandler>(hit, &click);
  findHandler<IDragHandler>(hit, &drag);
  // With no down handler, the object that takes the click counts as pressed, so it can still get
  // OnPointerUp.
  pressTarget_ = Weak<GameObject>(down ? down : click);
  clickTarget_ = Weak<GameObject>(click);
  dragTarget_ = Weak<GameObject>(drag);
  syncData();

  // The selection comes first, so every handler of this press can read it.
  Selectable* sel = selectableOf(hit);
  // A press on something that can't be selected clears the selection.
  SetSelectedGameObject(sel ? &sel->gameObject() : nullptr);

  send<IPointerDownHandler>(pressTarget_, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  dropStaleTargets();
  // Controls without a drag threshold follow from the first movement; a handle grabbed and
  // not yet moved is already being dragged.
}

void EventSystem::move(Vec2 pos) {
  if (!pressing_) return;
  data_.delta = pos - lastPos_;
  data_.position = pos;
  lastPos_ = pos;
  dropStaleTargets();
  if (!data_.dragging && dragTarget_.get()) {
    auto* dh = findHandler<IDragHandler>(dragTarget_.get());
    // Measured from the press point, not the last move, so slow movement adds up. Canvas units
    // make the threshold independent of the window's size.
    Vec2 d = Viewport::windowToCanvas(pos) - Viewport::windowToCanvas(data_.pressPosition);
    bool past = std::sqrt(d.x * d.x + d.y * d.y) >= dragThreshold;
    if (dh && (past || !dh->useDragThreshold())) {
      data_.dragging = true;
      // Once a drag has begun, this press can no longer end in a click.
      eligibleForClick_ = false;
      // The press ends for a pressed object that is not the one dragged.
      if (pressTarget_.get() && pressTarget_.get() != dragTarget_.get()) {
        send<IPointerUpHandler>(pressTarget_, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        pressTarget_ = {};
      }
      // OnBeginDrag must already see the cleared press target.
      syncData();
      send<IBeginDragHandler>(dragTarget_, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
      dropStaleTargets();
    }
  }
  // Tested again because OnBeginDrag may have removed the target. Otherwise the first OnDrag
  // follows within the same move.
  if (data_.dragging && dragTarget_.get()) {
    send<IDragHandler>(dragTarget_, [&](IDragHandler& h) { h.OnDrag(data_); });
    dropStaleTargets();
  }
}

void EventSystem::release(Vec2 pos) {
  if (!pressing_) return;
  // A release at a new place counts as a move first, so a drag can begin or get its last OnDrag
  // before it ends.
  if (pos.x != lastPos_.x || pos.y != lastPos_.y) move(pos);
  data_.position = pos;
  dropStaleTargets();
  send<IPointerUpHandler>(pressTarget_, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  dropStaleTargets();
  if (eligibleForClick_ && clickTarget_.get()) {
    GameObject* click = nullptr;
    // Casts again at the release point: sliding off a button before letting go gives no click,
    // even below the drag threshold.
    findHandler<IPointerClickHandler>(raycast(pos), &click);
    if (click == clickTarget_.get())
      send<IPointerClickHandler>(clickTarget_, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  dropStaleTargets();
  // Sent after up and click, and before the reset below, so the handler still sees dragging as
  // true.
  if (data_.dragging && dragTarget_.get())
    send<IEndDragHandler>(dragTarget_, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  pressing_ = false;
  data_.dragging = false;
  pressTarget_ = clickTarget_ = dragTarget_ = {};
  syncData();
}

void EventSystem::scroll(Vec2 pos, float amount) {
  GameObject* target = nullptr;
  findHandler<IScrollHandler>(raycast(pos), &target);
  if (!target) return;
  // A separate event, so scrolling during a press leaves data_ untouched.
  PointerEventData e;
  e.position = pos;
  e.scrollDelta = amount;
  send<IScrollHandler>(Weak<GameObject>(target), [&](IScrollHandler& h) { h.OnScroll(e); });
}

void EventSystem::process() {
  // The tree may have changed since the last frame's events.
  dropStaleTargets();
  // Handlers may queue input or change the tree; work on this frame's copy.
  auto events = Input::frameEvents();
  for (auto& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        // A second press while one is held ends the first at its last position, so its handlers
        // get their up call before the targets are replaced.
        if (pressing_) release(lastPos_);
        press(e.position);
        break;
      case InputEvent::Kind::PointerMove: move(e.position); break;
      case InputEvent::Kind::PointerUp: release(e.position); break;
      case InputEvent::Kind::Wheel: scroll(Input::mousePosition(), e.wheel); break;
      default: break;
    }
  }
}

}  // namespace eng
