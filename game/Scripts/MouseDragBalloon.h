#pragma once
// Dragging a placed speech balloon over the picture, and dropping it on the delete box.
#include "game/Scripts/MouseDrag.h"

// On every placed balloon (with its trigger area). A drag lets the balloon follow the
// pointer, with the delete box shown for the length of the drag; a balloon let go while it
// touches the box is removed. Unlike stickers, balloons keep their drawing order.
class MouseDragBalloon : public DeleteBoxDrag {
  ENG_COMPONENT(MouseDragBalloon)
 public:
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;
};
