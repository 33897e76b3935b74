#pragma once
// Dragging a placed speech balloon over the picture, and dropping it on the delete box.
#include "engine/core/Component.h"
#include "engine/physics/TriggerArea.h"
#include "engine/ui/EventSystem.h"

// On every placed balloon (with its trigger area). A drag lets the balloon follow the
// pointer, with the delete box shown for the length of the drag; a balloon let go while it
// touches the box is removed. Unlike stickers, balloons keep their drawing order.
class MouseDragBalloon : public eng::Component,
                         public eng::IBeginDragHandler,
                         public eng::IDragHandler,
                         public eng::IEndDragHandler,
                         public eng::TriggerHandler {
  ENG_COMPONENT(MouseDragBalloon)
 public:
  // True while the balloon touches the delete box.
  bool isDelete = false;

  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;
  void OnTriggerEnter2D(eng::TriggerArea& other) override;
  void OnTriggerStay2D(eng::TriggerArea& other) override;
  void OnTriggerExit2D(eng::TriggerArea& other) override;
  // Only the delete box matters (see MouseDrag).
  std::string_view contactTag() const override;
};
