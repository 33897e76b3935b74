/*
 * Converts the pointer's screen position through the main camera into a world position for this
 * object's transform.
 */
#include "game/Scripts/UIController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

void UIController::Start() { rectTransform = gameObject().getComponent<RectTransform>(); }

void UIController::Update() {
  if (!Input::GetMouseButtonDown(0) && !Input::GetMouseButton(0)) return;
  Vec3 world = Camera::main().ScreenToWorldPoint(Input::mousePosition());
  // Keeps the object on the z = 0 plane whatever depth the conversion returns.
  world.z = 0;
  transform().setPosition(world);
}
