#pragma once
// The game scene built headless, with helpers to place stickers and balloons from their
// lists and to drag placed ones through the event system.
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/girl2.h"
#include "tests/shell/ShellFixture.h"

namespace lumi::test {

struct StickerTest : ShellTest {
  girl2* g = nullptr;

  void SetUp() override {
    ShellTest::SetUp();
    open("GameScene");
    g = eng::GameObject::Find("GameManager")->getComponent<girl2>();
    ASSERT_TRUE(g);
    log.clear();
  }

  eng::GameObject* stickers() { return g->stickerParent; }
  eng::GameObject* balloons() { return g->BalloonParent; }
  eng::GameObject* balloonGrid() {
    return find("Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid");
  }
  eng::SpriteRenderer* sticker(size_t k) {
    eng::GameObject* s = stickers()->child(k);
    return s ? s->getComponent<eng::SpriteRenderer>() : nullptr;
  }

  // What a press on a list button does: it becomes the selection, then it turns on.
  void press(eng::GameObject* grid, size_t k) {
    ASSERT_TRUE(grid && grid->child(k));
    auto* t = grid->child(k)->getComponent<eng::Toggle>();
    ASSERT_TRUE(t);
    eng::EventSystem::current()->SetSelectedGameObject(&t->gameObject());
    t->setIsOn(true);
  }
  // Opens a category panel through its menu toggle.
  void showMenu(size_t i) {
    ASSERT_LT(i, g->menuTgle.size());
    eng::EventSystem::current()->SetSelectedGameObject(&g->menuTgle[i]->gameObject());
    g->menuTgle[i]->setIsOn(true);
    app->frames(1);
  }
  void placeSticker(size_t k) { press(g->StickerGrid, k); }
  void placeBalloon(size_t k) { press(balloonGrid(), k); }

  // An item's place on the canvas (canvas units).
  static eng::Vec2 canvasAt(eng::GameObject& item) {
    eng::Vec3 p = item.transform().position();
    return eng::Viewport::worldToCanvas({p.x, p.y});
  }
  eng::Vec2 deleteBoxCentre() {
    eng::Canvas::layoutAll();
    return control().DeleteBoxOff->getComponent<eng::RectTransform>()->canvasRect().center();
  }

  // A drag through the event system: a press on the item, then moves. The contact steps
  // run at 50 Hz, so each move is followed by a few frames.
  eng::Vec2 pointer{};
  void grab(eng::GameObject& item) {
    pointer = canvasAt(item);
    app->pointerDown(pointer);
    app->frames(1);
  }
  void moveTo(eng::Vec2 canvas) {
    pointer = canvas;
    app->pointerMove(canvas);
    app->frames(3);
  }
  void release() {
    app->pointerUp(pointer);
    app->frames(1);
  }
  void dragTo(eng::GameObject& item, eng::Vec2 canvas) {
    grab(item);
    moveTo(canvas);
    release();
  }

  bool shownNow(eng::GameObject* o) { return o && o->activeInHierarchy(); }
};

}  // namespace lumi::test
