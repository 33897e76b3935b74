#pragma once
// Dragging a placed sticker or speech balloon over the picture, and dropping it on the
// delete box.
#include "engine/core/Component.h"
#include "engine/physics/TriggerArea.h"
#include "engine/ui/EventSystem.h"

namespace deletebox {
// The tag of the delete box's object, which carries the trigger area items touch.
inline constexpr const char* kTag = "deletebox";
}  // namespace deletebox

// What a placed sticker and a placed balloon share: while dragged the item follows the
// pointer with the delete box shown, and it knows whether it touches the box. Only the
// delete box matters: contacts between items lying on one another are never reported.
class DeleteBoxDrag : public eng::Component,
                      public eng::IBeginDragHandler,
                      public eng::IDragHandler,
                      public eng::IEndDragHandler,
                      public eng::TriggerHandler {
 public:
  // True while the item touches the delete box.
  bool isDelete = false;

  void OnDrag(eng::PointerEventData& e) override;
  void OnTriggerEnter2D(eng::TriggerArea& other) override;
  void OnTriggerStay2D(eng::TriggerArea& other) override;
  void OnTriggerExit2D(eng::TriggerArea& other) override;
  std::string_view contactTag() const override;

 protected:
  // The start of a drag: the delete box is shown.
  void showBox();
  // The end of a drag: an item let go on the box is removed, and the box hidden.
  // True when the item was removed.
  bool dropped();
};

// On every placed sticker (with its sprite renderer and trigger area). A drag brings the
// sticker to the top and lets it follow the pointer; a sticker let go while it touches the
// box is removed.
class MouseDrag : public DeleteBoxDrag {
  ENG_COMPONENT(MouseDrag)
 public:
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;
};
