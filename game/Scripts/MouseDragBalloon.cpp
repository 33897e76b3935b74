#include "game/Scripts/MouseDragBalloon.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/MouseDrag.h"

using namespace eng;

void MouseDragBalloon::OnBeginDrag(PointerEventData&) {
  if (Control::instance()) deletebox::show(Control::instance()->DeleteBoxOff, true);
}

void MouseDragBalloon::OnDrag(PointerEventData& e) {
  deletebox::follow(gameObject(), e);
}

void MouseDragBalloon::OnEndDrag(PointerEventData&) {
  Control* c = Control::instance();
  if (!c) return;
  if (isDelete) {
    GameObject::Destroy(&gameObject());
    --c->balloncount;
  }
  deletebox::show(c->DeleteBoxOff, false);
}

void MouseDragBalloon::OnTriggerEnter2D(TriggerArea& other) {
  if (deletebox::isBox(other)) deletebox::entered(isDelete);
}

void MouseDragBalloon::OnTriggerStay2D(TriggerArea& other) {
  if (deletebox::isBox(other)) deletebox::staying(isDelete);
}

void MouseDragBalloon::OnTriggerExit2D(TriggerArea& other) {
  if (deletebox::isBox(other)) deletebox::left(isDelete);
}

std::string_view MouseDragBalloon::contactTag() const {
  return deletebox::kTag;
}
