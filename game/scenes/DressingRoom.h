#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

class girl2;
class Control;

namespace lumi {

// The dressing room's content: the catalogues, the figure's part fields, the category menu,
// the 22 item panels with their toggle grids, the background patterns, the top-layer
// toggle and the event items, all in panel, the dressing panel of set-up 2 ("GirlList2").
void buildDressingRoom(eng::Scene& scene, eng::GameObject& panel, girl2& g, Control& c);

// On a tinted category's item list: shows its icons in the colour the figure wears the
// category in (the colour of `source`, fully opaque), following every colour change.
class ListTint : public eng::Component {
 public:
  const eng::SpriteRenderer* source = nullptr;
  std::vector<eng::Image*> icons;
  void Update() override;
  const char* typeName() const override { return "ListTint"; }

 private:
  eng::Color shown_{-1, -1, -1, -1};
};

}  // namespace lumi
