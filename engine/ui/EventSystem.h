#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"

namespace eng {

class Selectable;

// The state of the primary pointer's press, handed to the event handlers.
struct PointerEventData {
  Vec2 position{};       // window pixels, origin top-left
  Vec2 pressPosition{};  // where the press began
  Vec2 delta{};          // window pixels moved since the previous event
  float scrollDelta = 0; // wheel notches, positive up
  bool dragging = false;
  GameObject* pointerPress = nullptr;  // the object that took the press, if any
  GameObject* pointerDrag = nullptr;   // the object being dragged, if any

  // The pointer in canvas units (origin bottom-left, y up) and in world units.
  Vec2 canvasPosition() const;
  Vec2 worldPosition() const;
  // delta in canvas units.
  Vec2 canvasDelta() const;
};

// Handler interfaces. A component takes an event by deriving from the interface; the event
// goes to the first object, from the one under the pointer up through its parents, that has
// a component with that interface.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
// The object that takes drags is the first with an IDragHandler.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
  // False: the drag begins with the first movement (slider handles).
  virtual bool useDragThreshold() const { return true; }
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

// Turns the primary pointer's raw events into presses, clicks, drags and scrolls on the UI
// and on world objects that carry a trigger area.
//
//  - A press selects the pressed selectable (the first interactable Selectable from the
//    object under the pointer up through its parents; none when there is none) before any
//    handler runs, so every handler can read the selection.
//  - A release over the same click handler that took the press is a click, unless the
//    press became a drag: moving more than dragThreshold canvas units from the press point
//    while a drag handler is under the press begins a drag instead (a drag never clicks).
//  - What lies under the pointer: the topmost shown UI element with a raycast target
//    (canvases by render order, their elements in hierarchy order, within the clipping of
//    scroll views and masks), or a world object whose trigger area contains the pointer,
//    whichever is drawn higher: world objects by the render order of the renderable on
//    the same object (0 without one), then hierarchy order.
//  - Hiding or destroying the pressed or dragged object cancels the press or drag silently.
class EventSystem {
 public:
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* obj) { selected_ = Weak<GameObject>(obj); }

  float dragThreshold = 20;  // canvas units

  // Handles this frame's raw input events (the UiEvents phase).
  void process();
  // The object that takes pointer events at a window point; null over nothing.
  GameObject* raycast(Vec2 windowPos) const;
  bool isPressing() const { return pressing_; }
  bool isDragging() const { return data_.dragging; }

  // Installed by installUiSystems for the life of the engine's UI.
  static void install();
  static void uninstall();

 private:
  void press(Vec2 pos);
  void move(Vec2 pos);
  void release(Vec2 pos);
  void scroll(Vec2 pos, float amount);
  void dropStaleTargets();
  void syncData();

  Weak<GameObject> selected_;
  bool pressing_ = false;
  Weak<GameObject> pressTarget_, clickTarget_, dragTarget_;
  bool eligibleForClick_ = false;
  PointerEventData data_;
  Vec2 lastPos_{};
};

// The first object from obj up through its parents with a component of interface T, and
// that component; null when there is none.
template <class T>
T* findHandler(GameObject* obj, GameObject** owner = nullptr) {
  for (GameObject* o = obj; o; o = o->parent()) {
    for (auto& c : o->components())
      if (auto* h = dynamic_cast<T*>(c.get()); h && c->isActiveAndEnabled()) {
        if (owner) *owner = o;
        return h;
      }
  }
  return nullptr;
}

}  // namespace eng
