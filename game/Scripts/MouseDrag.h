#pragma once
// Dragging a placed sticker over the picture, and dropping it on the delete box.
#include "engine/core/Component.h"
#include "engine/physics/TriggerArea.h"
#include "engine/ui/EventSystem.h"

namespace eng {
class GameObject;
}

// On every placed sticker (with its sprite renderer and trigger area). A drag brings the
// sticker to the top and lets it follow the pointer; the delete box is shown for the length
// of the drag, and a sticker let go while it touches the box is removed.
class MouseDrag : public eng::Component,
                  public eng::IBeginDragHandler,
                  public eng::IDragHandler,
                  public eng::IEndDragHandler,
                  public eng::TriggerHandler {
  ENG_COMPONENT(MouseDrag)
 public:
  // True while the sticker touches the delete box.
  bool isDelete = false;

  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;
  void OnTriggerEnter2D(eng::TriggerArea& other) override;
  void OnTriggerStay2D(eng::TriggerArea& other) override;
  void OnTriggerExit2D(eng::TriggerArea& other) override;
  // Only the delete box matters: the contacts between stickers lying on one another are
  // never reported to it.
  std::string_view contactTag() const override;
};

// What stickers and balloons share about the delete box.
namespace deletebox {

// The tag of the delete box's object, which carries the trigger area items touch.
inline constexpr const char* kTag = "deletebox";

// Shows or hides a look of the delete box (none in a scene without one).
void show(eng::GameObject* box, bool on);

// The item's world position follows the pointer (z 0).
void follow(eng::GameObject& item, const eng::PointerEventData& e);

// The contact reports: true for a contact with the delete box (other contacts are ignored).
bool isBox(const eng::TriggerArea& other);
void entered(bool& isDelete);
void staying(bool& isDelete);
void left(bool& isDelete);

}  // namespace deletebox
