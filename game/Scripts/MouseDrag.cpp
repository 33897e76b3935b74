/*
 * Lets the player drag a placed item over the picture and remove it by letting go on the delete
 * box. Trigger callbacks keep isDelete current during the drag, and dropped() acts on it at the
 * end. The sticker version also uses Control's shared stickercount as a rising sorting order.
 */
#include "game/Scripts/MouseDrag.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/System/ShowClickDate.h"

using namespace eng;

namespace {

bool isBox(const TriggerArea& other) {
  return other.gameObject().CompareTag(deletebox::kTag);
}

// The delete box's lit look, shown while an item lies on it.
void lightBox(bool on) {
  if (Control::instance() && Control::instance()->DeleteBoxOn)
    Control::instance()->DeleteBoxOn->SetActive(on);
}

}  // namespace

void DeleteBoxDrag::showBox() {
  if (Control::instance()) lumi::show(Control::instance()->DeleteBoxOff, true);
}

bool DeleteBoxDrag::dropped() {
  Control* c = Control::instance();
  if (!c) return false;
  const bool removed = isDelete;
  if (removed) GameObject::Destroy(&gameObject());
  lumi::show(c->DeleteBoxOff, false);
  return removed;
}

void DeleteBoxDrag::OnDrag(PointerEventData& e) {
  Vec3 world = Camera::main().ScreenToWorldPoint(Vec3{e.position.x, e.position.y, 0});
  // z is set to 0 whatever depth the camera conversion yields, so dragging moves the item only
  // within the picture's plane.
  gameObject().transform().setPosition({world.x, world.y, 0});
}

void DeleteBoxDrag::OnTriggerEnter2D(TriggerArea& other) {
  if (!isBox(other)) return;
  isDelete = true;
  Log::info("엇 닿았다!");
}

void DeleteBoxDrag::OnTriggerStay2D(TriggerArea& other) {
  if (!isBox(other)) return;
  isDelete = true;
  lightBox(true);
  Log::info("닿고있당");
}

void DeleteBoxDrag::OnTriggerExit2D(TriggerArea& other) {
  if (!isBox(other)) return;
  isDelete = false;
  lightBox(false);
  Log::info("떨어졌당");
}

std::string_view DeleteBoxDrag::contactTag() const {
  return deletebox::kTag;
}

void MouseDrag::OnBeginDrag(PointerEventData&) {
  Control* c = Control::instance();
  if (!c) return;
  showBox();
  // With the count at 5 this sticker gets order 5 and the count becomes 6, so the next one dragged
  // is sorted above it.
  if (auto* r = gameObject().getComponent<SpriteRenderer>()) r->sortingOrder = c->stickercount;
  ++c->stickercount;
  // Last among the placed stickers, so that a closet save stores it last.
  gameObject().setAsLastSibling();
}

void MouseDrag::OnEndDrag(PointerEventData&) {
  Control* c = Control::instance();
  if (!c || !dropped()) return;
  // Takes back the increment made when this drag began; a sticker that stays leaves the count
  // raised.
  --c->stickercount;
  Log::info(std::to_string(c->stickercount));
}
