#include "game/Scripts/MouseDrag.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/System/ShowClickDate.h"

using namespace eng;

namespace deletebox {

void show(GameObject* box, bool on) {
  lumi::show(box, on);
}

void follow(GameObject& item, const PointerEventData& e) {
  Vec3 world = Camera::main().ScreenToWorldPoint(Vec3{e.position.x, e.position.y, 0});
  item.transform().setPosition({world.x, world.y, 0});
}

bool isBox(const TriggerArea& other) {
  return other.gameObject().CompareTag(kTag);
}

void entered(bool& isDelete) {
  isDelete = true;
  Log::info("엇 닿았다!");
}

void staying(bool& isDelete) {
  isDelete = true;
  if (Control::instance() && Control::instance()->DeleteBoxOn)
    Control::instance()->DeleteBoxOn->SetActive(true);
  Log::info("닿고있당");
}

void left(bool& isDelete) {
  isDelete = false;
  if (Control::instance() && Control::instance()->DeleteBoxOn)
    Control::instance()->DeleteBoxOn->SetActive(false);
  Log::info("떨어졌당");
}

}  // namespace deletebox

void MouseDrag::OnBeginDrag(PointerEventData&) {
  Control* c = Control::instance();
  if (!c) return;
  deletebox::show(c->DeleteBoxOff, true);
  if (auto* r = gameObject().getComponent<SpriteRenderer>()) r->sortingOrder = c->stickercount;
  ++c->stickercount;
  // Last among the placed stickers, so that a closet save stores it last.
  gameObject().setAsLastSibling();
}

void MouseDrag::OnDrag(PointerEventData& e) {
  deletebox::follow(gameObject(), e);
}

void MouseDrag::OnEndDrag(PointerEventData&) {
  Control* c = Control::instance();
  if (!c) return;
  if (isDelete) {
    GameObject::Destroy(&gameObject());
    --c->stickercount;
    Log::info(std::to_string(c->stickercount));
  }
  deletebox::show(c->DeleteBoxOff, false);
}

void MouseDrag::OnTriggerEnter2D(TriggerArea& other) {
  if (deletebox::isBox(other)) deletebox::entered(isDelete);
}

void MouseDrag::OnTriggerStay2D(TriggerArea& other) {
  if (deletebox::isBox(other)) deletebox::staying(isDelete);
}

void MouseDrag::OnTriggerExit2D(TriggerArea& other) {
  if (deletebox::isBox(other)) deletebox::left(isDelete);
}

std::string_view MouseDrag::contactTag() const {
  return deletebox::kTag;
}
