#pragma once
#include "engine/ui/EventSystem.h"

namespace eng {

class RectTransform;

// A scroll view: dragging or the mouse wheel moves its content within the viewport (its own
// rectangle unless viewport is set), which clips the content. The content stays inside the
// viewport's edges; after a drag it glides on and slows down (inertia).
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  ENG_COMPONENT(ScrollRect)
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 60;     // canvas units per wheel notch

  Vec2 velocity() const { return velocity_; }
  // 0 at the bottom of the content, 1 at the top.
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float t);

  // Scrolls (at once, within the content's bounds) so that target lies inside the viewport.
  void reveal(const RectTransform& target);
  // As a player would before pressing it: scrolls every scroll view that holds obj, innermost
  // first, until obj is in view.
  static void revealInView(GameObject& obj);

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;
  void remap(const CloneMap& map) override;

 private:
  RectTransform* view() const;
  // Moves the content by d canvas units, kept within bounds; returns how far it moved.
  Vec2 moveContent(Vec2 d);
  bool dragging_ = false;
  Vec2 velocity_{};
};

}  // namespace eng
