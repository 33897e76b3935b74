#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

class girl2;
class Control;

namespace eng {
struct Sprite;
}

namespace lumi {

// The card the Christmas board shows when a gift box is opened: the gift's picture, its name,
// the tab it is found in, and a way to put it on at once ("WearBtn": the board closes, the
// tab opens and the item is chosen as if pressed) or to go on opening boxes ("CloseBtn").
class GiftCard : public eng::Component {
  ENG_COMPONENT(GiftCard)
 public:
  girl2* room = nullptr;
  Control* control = nullptr;
  // What grant `grant` gives, said on the card.
  struct Gift {
    const char* name;
    const char* where;   // the tab or tabs it is found in
    const char* action;  // the wear button's caption
    size_t panel;        // the tab the wear button opens
    int icon;            // the event toggle it chooses there (-1: the tab alone)
  };
  static const Gift* gift(int grant);
  void show(int grant, const eng::Sprite* picture);
  void wear();
  void close();

 private:
  int grant_ = -1;
};

// On a background pattern object: carries its tiles on past the canvas into the window's
// bars (a tall or wide window), on the same grid as the tiles the object holds, so that the
// pattern covers the whole window without a plain band. Draws only outside the canvas.
class PatternBars : public eng::Renderable {
  ENG_COMPONENT(PatternBars)
 public:
  const eng::Sprite* tile = nullptr;
  int renderOrder() const override;
  bool clipsToCanvasItself() const override { return true; }
  void render(eng::Renderer2D& r) override;
};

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
