/*
 * Shows the delete box when a balloon drag begins, and lowers Control's balloon count when
 * dropped() reports a removal.
 */
#include "game/Scripts/MouseDragBalloon.h"

#include "game/Scripts/Control.h"

using namespace eng;

void MouseDragBalloon::OnBeginDrag(PointerEventData&) {
  showBox();
}

void MouseDragBalloon::OnEndDrag(PointerEventData&) {
  Control* c = Control::instance();
  if (c && dropped()) --c->balloncount;
}
