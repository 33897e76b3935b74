#pragma once
// The game scene with its dressing room, for the palette tests: the real "GameScene", built
// headless and driven through the event system.
#include <array>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/Scripts/girl2.h"
#include "tests/shell/ShellFixture.h"

namespace lumi::test {

// A colour as its four 0-255 channels, the way the palette is written down.
using Bytes = std::array<int, 4>;
inline Bytes bytes(eng::Color c) {
  using eng::Color;
  return {Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), Color::toByte(c.a)};
}

struct PaletteTest : ShellTest {
  girl2* g = nullptr;

  // Opens the game scene and runs its first frame, the dressing room's start-up.
  void openRoom() {
    open("GameScene");
    eng::GameObject* manager = eng::GameObject::Find("GameManager");
    g = manager ? manager->getComponent<girl2>() : nullptr;
    ASSERT_TRUE(g);
  }

  eng::SpriteRenderer* part(const std::string& name) {
    eng::GameObject* o = find("Girl2/" + name);
    return o ? o->getComponent<eng::SpriteRenderer>() : nullptr;
  }
  Bytes partColor(const std::string& name) {
    eng::SpriteRenderer* r = part(name);
    EXPECT_TRUE(r) << name;
    return r ? bytes(r->color) : Bytes{};
  }
  Bytes backgroundColor() {
    return bytes(find("Background")->getComponent<eng::SpriteRenderer>()->color);
  }

  // The swatch of a palette index in a list.
  eng::Toggle* swatch(eng::GameObject* list, int index) {
    eng::GameObject* s =
        list ? list->findChild("Viewport/Swatches/" + std::to_string(index)) : nullptr;
    EXPECT_TRUE(s) << index;
    return s ? s->getComponent<eng::Toggle>() : nullptr;
  }
  // A real press on a swatch: its list is opened and scrolled to it first.
  void clickSwatch(eng::GameObject* list, int index) {
    ASSERT_TRUE(list);
    list->SetActive(true);
    app->frames(1);
    eng::GameObject* s = list->findChild("Viewport/Swatches/" + std::to_string(index));
    ASSERT_TRUE(s);
    auto* scroll = list->findChild("Viewport")->getComponent<eng::ScrollRect>();
    ASSERT_TRUE(scroll);
    // Rows from the top: the first rows show at the top, the last ones at the bottom.
    scroll->setVerticalNormalizedPosition(s->siblingIndex() < 18 ? 1.0f : 0.0f);
    app->frames(1);
    app->click(s->getComponent<eng::RectTransform>()->canvasRect().center());
  }
};

}  // namespace lumi::test
