#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

class girl2;
class Control;

namespace lumi {

// The dressing room's content: the catalogues, the figure's part fields, the category menu,
// the 22 item panels with their toggle grids, the background patterns, the top-layer
// toggle and the event items, all in panel, the dressing panel of set-up 2 ("GirlList2").
void buildDressingRoom(eng::Scene& scene, eng::GameObject& panel, girl2& g, Control& c);

}  // namespace lumi
