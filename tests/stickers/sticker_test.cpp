// Placing stickers from the sticker list, dragging them, and dropping them on the delete box,
// in the real game scene built headless.
#include <lumidoll/art/figure_layout.h>

#include "engine/audio/AudioSource.h"
#include "game/Scripts/MouseDrag.h"
#include "tests/stickers/StickerFixture.h"

using namespace eng;

namespace {

using lumi::test::StickerTest;

// Places stickers through the list's toggles, drags them with grab, moveTo and release, and checks
// sprites, order, the counter and the delete box. Placing raises stickercount and uses the new
// value as the sticker's sortingOrder. Starting a drag raises the counter again, makes the sticker
// the last child and shows the box. Touching the box sets isDelete, leaving it clears the flag,
// and a release on the box removes the dragged sticker and lowers the counter by one.
TEST_F(StickerTest, StickersTakeTheCounterAsTheirOrderAndADragBringsOneToTheTop) {
  // The picks are out of sequence, so a sprite chosen by placing order instead of button index
  // would not match.
  const size_t picks[] = {3, 0, 7};
  for (size_t k : picks) placeSticker(k);
  ASSERT_EQ(stickers()->childCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sticker(i)->sprite, g->Sticker[picks[i]]);
    EXPECT_EQ(sticker(i)->sortingOrder, static_cast<int>(i) + 1);
    EXPECT_EQ(stickers()->child(i)->transform().position(), (Vec3{0, 0, 0}));
  }
  EXPECT_EQ(control().stickercount, 3);
  EXPECT_TRUE(control().sounds->isPlaying());

  // Spreads the stickers to x = -2, 0 and 2, so the press reaches the first one and not a sticker
  // stacked over it.
  for (size_t i = 0; i < 3; ++i)
    stickers()->child(i)->transform().setPosition({-2.0f + 2.0f * static_cast<float>(i), 3, 0});
  GameObject* first = stickers()->child(0);
  grab(*first);
  moveTo(pointer + Vec2{150, 250});
  // The drag hands out the counter's value from before its own raise: with three placed, the order
  // is 3 and the counter becomes 4. The third sticker also got order 3 when it was placed, so the
  // place among the children is checked as well.
  EXPECT_EQ(first->getComponent<SpriteRenderer>()->sortingOrder, 3);
  EXPECT_EQ(control().stickercount, 4);
  EXPECT_EQ(stickers()->child(2), first) << "the dragged sticker is stored last";
  EXPECT_TRUE(shownNow(control().DeleteBoxOff));
  EXPECT_EQ(EventSystem::current()->raycast(Viewport::canvasToWindow(pointer)), first)
      << "the dragged sticker is the one on top";
  release();
  EXPECT_FALSE(shownNow(control().DeleteBoxOff));
  Vec2 dropped = Viewport::canvasToWorld(pointer);
  EXPECT_NEAR(first->transform().position().x, dropped.x, 1e-3f);
  EXPECT_NEAR(first->transform().position().y, dropped.y, 1e-3f);
  EXPECT_EQ(first->transform().position().z, 0.0f);
}

TEST_F(StickerTest, StickersDrawOverTheWholeFigure) {
  placeSticker(0);
  // Starting from 0 means the sticker must draw above 0 even if every part of the figure had a
  // negative order.
  int figureTop = 0;
  for (auto* r : GameObject::Find("Girl2")->getComponentsInChildren<SpriteRenderer>(true))
    figureTop = std::max(figureTop, r->renderOrder());
  EXPECT_GT(sticker(0)->renderOrder(), figureTop);
  // The event system must agree with the drawing order: a press at the sticker's place finds the
  // sticker, not the figure under it.
  EXPECT_EQ(
      EventSystem::current()->raycast(Viewport::canvasToWindow(canvasAt(*stickers()->child(0)))),
      stickers()->child(0));
}

TEST_F(StickerTest, EveryPressOfAListButtonPlacesOneMore) {
  // The panel has to be open before its button can be clicked by path.
  showMenu(19);
  // Clicks the same button twice, since the second press must add a sticker too, although this
  // button was already the last one chosen.
  for (int i = 0; i < 2; ++i)
    click("Canvas/GirlList2/itemList/panel19/stickerList/StickerGrid/item4");
  ASSERT_EQ(stickers()->childCount(), 2u);
  EXPECT_EQ(sticker(1)->sprite, g->Sticker[4]);
  EXPECT_EQ(sticker(1)->sortingOrder, 2);
}

TEST_F(StickerTest, GrantedStickersArePlacedFromTheirNewButtons) {
  g->Christmas_ItemGet(4);
  ASSERT_EQ(g->Sticker.size(), 18u);
  placeSticker(12);
  ASSERT_EQ(stickers()->childCount(), 1u);
  EXPECT_EQ(sticker(0)->sprite, g->Sticker[12]);
  // Two null sprites would also pass the comparison above, so the sprite itself must exist.
  EXPECT_NE(sticker(0)->sprite, nullptr);
}

TEST_F(StickerTest, APressThatDoesNotBecomeADragLeavesTheStickerAlone) {
  placeSticker(2);
  GameObject* s = stickers()->child(0);
  grab(*s);
  // This move is about 12.8 units long (8 and 10 across the axes), while the 30 units used in
  // other tests do start a drag.
  moveTo(pointer + Vec2{8, 10});  // under the drag threshold
  EXPECT_FALSE(shownNow(control().DeleteBoxOff));
  release();
  EXPECT_EQ(s->transform().position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(sticker(0)->sortingOrder, 1);
  // A drag would have raised the counter to 2.
  EXPECT_EQ(control().stickercount, 1);
}

TEST_F(StickerTest, AStickerDroppedOnTheDeleteBoxIsRemovedAndTheCounterLowered) {
  placeSticker(1);
  placeSticker(5);
  GameObject* second = stickers()->child(1);
  grab(*second);
  moveTo(pointer + Vec2{0, 30});  // just past the drag threshold
  EXPECT_FALSE(second->getComponent<MouseDrag>()->isDelete)
      << "where stickers appear is clear of the box";
  EXPECT_FALSE(shownNow(control().DeleteBoxOn));
  moveTo(deleteBoxCentre());
  EXPECT_TRUE(second->getComponent<MouseDrag>()->isDelete);
  EXPECT_TRUE(shownNow(control().DeleteBoxOn));
  EXPECT_TRUE(log.contains("엇 닿았다!"));
  EXPECT_TRUE(log.contains("닿고있당"));
  // Drops the messages of the drag, so the "2" looked for below can only come from the release.
  log.clear();
  release();
  ASSERT_EQ(stickers()->childCount(), 1u);
  EXPECT_EQ(sticker(0)->sprite, g->Sticker[1]);
  EXPECT_EQ(control().stickercount, 2);  // 2 placed, 3 with the drag, 2 after the removal
  EXPECT_TRUE(log.contains("2"));
  EXPECT_FALSE(shownNow(control().DeleteBoxOff));
  EXPECT_FALSE(shownNow(control().DeleteBoxOn));
}

TEST_F(StickerTest, TheBoxTakesStickersDroppedOnItsPictureOnly) {
  struct Case {
    Vec2 fromCentre;  // canvas units; the picture is 220 units wide
    bool removed;
  };
  // Half the picture's width is 110 units, so an offset of 100 to the side is still on it and 230
  // is past its edge.
  const Case cases[] = {{{0, 0}, true},    {{0, 100}, true},  {{0, -100}, true}, {{100, 0}, true},
                        {{-100, 0}, true}, {{0, 220}, false}, {{230, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fromCentre.x << ", " << c.fromCentre.y);
    placeSticker(1);
    // A weak reference tells whether the release destroyed the sticker without touching a deleted
    // object.
    Weak<GameObject> s(stickers()->child(stickers()->childCount() - 1));
    grab(*s.get());
    moveTo(pointer + Vec2{0, 30});
    moveTo(deleteBoxCentre() + c.fromCentre);
    release();
    EXPECT_EQ(s.get() == nullptr, c.removed);
    // A kept sticker is cleared away, so that it cannot take part in the next case.
    if (s.get()) GameObject::Destroy(s.get());
    app->frames(1);
  }
}

TEST_F(StickerTest, AStickerTakenOffTheBoxAgainIsKept) {
  placeSticker(1);
  GameObject* s = stickers()->child(0);
  grab(*s);
  // A single move both passes the drag threshold and reaches the box.
  moveTo(deleteBoxCentre());
  ASSERT_TRUE(s->getComponent<MouseDrag>()->isDelete);
  moveTo({300, 1500});
  EXPECT_FALSE(s->getComponent<MouseDrag>()->isDelete);
  EXPECT_FALSE(shownNow(control().DeleteBoxOn));
  EXPECT_TRUE(log.contains("떨어졌당"));
  release();
  ASSERT_EQ(stickers()->childCount(), 1u);
  // One for the placing and one for the drag; a release away from the box does not lower it.
  EXPECT_EQ(control().stickercount, 2);
}

TEST_F(StickerTest, AStickerLyingUnderTheBoxIsNotRemovedByAnotherOnesDrag) {
  placeSticker(1);
  placeSticker(2);
  GameObject* lying = stickers()->child(0);
  lying->transform().setPosition({0, -1.5f, 0});  // where the box appears
  GameObject* other = stickers()->child(1);
  grab(*other);
  moveTo({300, 1500});
  // The flag records contact with the box, whichever sticker is being dragged. Removal must
  // therefore depend on the release of the dragged sticker and not on this flag alone.
  EXPECT_TRUE(lying->getComponent<MouseDrag>()->isDelete);
  release();
  EXPECT_EQ(stickers()->childCount(), 2u);
  EXPECT_FALSE(lying->getComponent<MouseDrag>()->isDelete) << "hiding the box ends the contact";
  EXPECT_FALSE(shownNow(control().DeleteBoxOn));
}

TEST_F(StickerTest, TheStickerResetRemovesEveryStickerAndTheNextOneStartsAtOrderOne) {
  for (size_t k : {0, 1, 2}) placeSticker(k);
  placeBalloon(0);
  control().BGResetBtn_Click();
  // The count is read after a frame, once the removal has taken effect.
  app->frames(1);
  EXPECT_EQ(stickers()->childCount(), 0u);
  EXPECT_EQ(control().stickercount, 0);
  EXPECT_EQ(balloons()->childCount(), 1u) << "balloons are not stickers";
  placeSticker(6);
  ASSERT_EQ(stickers()->childCount(), 1u);
  // With the counter back at 0, the next placing raises it to 1 and takes that as its order.
  EXPECT_EQ(sticker(0)->sortingOrder, 1);
}

TEST_F(StickerTest, AMenuButtonSelectionPlacesNothing) {
  struct Case {
    const char* name;
    void (*place)(girl2&);
  };
  const Case cases[] = {{"sticker", [](girl2& room) { room.StickerOn(); }},
                        {"balloon", [](girl2& room) { room.BalloonOn(); }}};
  app->seconds(1);  // the start's sounds are over
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The selected object is a menu toggle and not a list button, so the direct calls below find
    // no item to place.
    EventSystem::current()->SetSelectedGameObject(&g->menuTgle[19]->gameObject());
    c.place(*g);
    // Child counts cannot be negative, so a sum of zero means that both parents are empty.
    EXPECT_EQ(stickers()->childCount() + balloons()->childCount(), 0u);
    EXPECT_EQ(control().stickercount + control().balloncount, 0);
    EXPECT_FALSE(control().sounds->isPlaying());
  }
}

}  // namespace
