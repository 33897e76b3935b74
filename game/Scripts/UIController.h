#pragma once
#include "engine/core/Component.h"

namespace eng {
class RectTransform;
}

// Makes a UI element follow the primary pointer while it is pressed.
class UIController : public eng::Component {
  ENG_COMPONENT(UIController)
 public:
  eng::RectTransform* rectTransform = nullptr;
  void Start() override;
  void Update() override;
};
