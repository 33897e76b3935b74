/*
 * Null-tolerant shortcuts: without an object, or without a Control instance, the call does
 * nothing.
 */
#include "game/Scripts/System/Helpers.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Control.h"

namespace lumi {

void show(eng::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

void playButtonSound() {
  if (Control::instance) Control::instance->PlayButtonSd();
}

}  // namespace lumi
