#pragma once
#include "engine/core/Component.h"

class girl2;

// Scene arrangement of the dressing room's start: the palette lists are shown while the
// dressing room collects their swatches at start-up, and closed right after, so that the
// player first sees the item lists.
class DressingRoomStart : public eng::Component {
  ENG_COMPONENT(DressingRoomStart)
 public:
  girl2* room = nullptr;
  void Start() override;
};
