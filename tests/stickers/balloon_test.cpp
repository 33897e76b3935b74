// Speech balloons: placing them from the balloon list, typing their text, dragging them and
// dropping them on the delete box, in the real game scene built headless.
#include "engine/audio/AudioSource.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Graphic.h"
#include "game/Scripts/MouseDragBalloon.h"
#include "game/Scripts/System/TextInput.h"
#include "tests/stickers/StickerFixture.h"

using namespace eng;

namespace {

// Places balloons through the list's toggles, works them with taps, keys and drags, and reads the
// outcome from label texts, the counter and the delete box. A tap opens the on-screen keyboard
// with the balloon's text, Return puts the typed letters on that balloon's label, and Escape
// leaves the label as it was. Balloons are found by their place under the balloon parent, so the
// newest is at childCount() - 1. They all appear at the origin, so tests with two of them move one
// aside before aiming a tap or a drag.
struct BalloonTest : lumi::test::StickerTest {
  GameObject* balloon(size_t k) { return balloons()->child(k); }
  // A balloon without a label yields a marker text, so comparing it with real text fails readably
  // instead of dereferencing null.
  std::string textOf(GameObject* b) {
    Text* label = TextInput::labelOf(b);
    return label ? label->text() : "<no label>";
  }
  // Taps a balloon through the event system.
  void tap(GameObject* b) {
    ASSERT_TRUE(b);
    app->click(canvasAt(*b));
  }
  // Empties the open keyboard the way the player would, one character at a time.
  void eraseTyped() {
    auto kb = TouchScreenKeyboard::visibleKeyboard();
    ASSERT_TRUE(kb);
    // The bound ends the loop if Backspace stops removing letters. It also means that a text of
    // more than 100 letters would not be emptied completely.
    for (int guard = 0; !kb->text.empty() && guard < 100; ++guard) app->key(KeyCode::Backspace);
  }
};

TEST_F(BalloonTest, ABalloonIsACopyOfItsKindAtTheOriginAtScaleOne) {
  placeBalloon(2);
  ASSERT_EQ(balloons()->childCount(), 1u);
  GameObject* b = balloon(0);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_EQ(b->transform().position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(b->transform().localScale, (Vec3{1, 1, 1}));
  EXPECT_EQ(b->getComponent<SpriteRenderer>()->sprite,
            g->BalloonPrefabs[2]->getComponent<SpriteRenderer>()->sprite);
  // Kind 0 has a different sprite, so the match above shows that the pressed index chose the
  // prefab.
  EXPECT_NE(b->getComponent<SpriteRenderer>()->sprite,
            g->BalloonPrefabs[0]->getComponent<SpriteRenderer>()->sprite);
  EXPECT_TRUE(b->getComponent<MouseDragBalloon>());
  EXPECT_EQ(textOf(b), textOf(g->BalloonPrefabs[2]));
  EXPECT_EQ(control().balloncount, 1);
  EXPECT_TRUE(control().sounds->isPlaying());
}

TEST_F(BalloonTest, TappingABalloonTypesItsTextAndCancellingKeepsIt) {
  placeBalloon(0);
  GameObject* b = balloon(0);
  const std::string before = textOf(b);
  tap(b);
  EXPECT_TRUE(log.contains("말풍선 클릭"));
  auto kb = TouchScreenKeyboard::visibleKeyboard();
  ASSERT_TRUE(kb);
  EXPECT_EQ(kb->text, before);
  eraseTyped();
  app->type("hello");
  EXPECT_EQ(textOf(b), before) << "nothing shows before the player confirms";
  app->key(KeyCode::Return);
  EXPECT_EQ(textOf(b), "hello");

  tap(b);
  // The first keyboard was confirmed with Return, so the one opened by the second tap has to be
  // fetched anew.
  kb = TouchScreenKeyboard::visibleKeyboard();
  ASSERT_TRUE(kb);
  EXPECT_EQ(kb->text, "hello");
  app->type(" and more");
  app->key(KeyCode::Escape);
  app->frames(2);
  EXPECT_EQ(textOf(b), "hello");
}

TEST_F(BalloonTest, TypedTextGoesOnTheTappedBalloonOnly) {
  placeBalloon(1);
  placeBalloon(3);
  // Apart from each other, a tap at the centre of one balloon cannot land on the other.
  balloon(0)->transform().setPosition({-2.5f, 4, 0});
  balloon(1)->transform().setPosition({2.5f, 1, 0});
  tap(balloon(1));
  eraseTyped();
  app->type("<b>안녕</b>");
  app->key(KeyCode::Return);
  EXPECT_EQ(textOf(balloon(1)), "<b>안녕</b>");
  // The other balloon must still carry the text of its prefab, kind 1, the one it was placed from.
  EXPECT_EQ(textOf(balloon(0)), textOf(g->BalloonPrefabs[1]));
}

TEST_F(BalloonTest, ALongTextGetsSmallerLettersToStayInsideItsBalloon) {
  placeBalloon(0);
  GameObject* b = balloon(0);
  app->frames(1);
  const float shortSize = TextInput::labelOf(b)->fontSize;
  tap(b);
  app->type(" 오늘은 크리스마스 파티에 가요! 정말 정말 신나요");
  app->key(KeyCode::Return);
  app->frames(1);
  EXPECT_LT(TextInput::labelOf(b)->fontSize, shortSize);
  // The letters may shrink only moderately: from a size of 40, the fitted size must lie strictly
  // between 20 and 40.
  EXPECT_GT(TextInput::labelOf(b)->fontSize, shortSize / 2);
}

TEST_F(BalloonTest, WhateverIsTypedShowsAsPlainTextWithoutHarm) {
  // The cases cover markup, bytes that are not valid UTF-8 (including a three-byte letter cut
  // after two), a very long run without a break, and Hangul around a long run of dots.
  const std::string cases[] = {
      "<color=#ff0000><b>big</b>",
      "\xff\xfe\x80 broken \xe3\x85",
      std::string(3000, 'w'),
      "한글 " + std::string(400, '.') + " 말풍선",
  };
  for (const std::string& typed : cases) {
    SCOPED_TRACE(typed.substr(0, 20));
    placeBalloon(0);
    GameObject* b = balloon(balloons()->childCount() - 1);
    tap(b);
    eraseTyped();
    // The limit is read while the keyboard is open, before Return confirms the text.
    const int limit = TouchScreenKeyboard::visibleKeyboard()->characterLimit;
    app->type(typed);
    app->key(KeyCode::Return);
    app->frames(2);  // drawn
    EXPECT_FALSE(TextInput::labelOf(b)->richText);
    // As typed, up to the balloon's letter limit.
    int over = TouchScreenKeyboard::letterCount(typed) - limit;
    // Cuts the surplus letters off the end by their byte length. With a limit of 40, the 3000
    // one-byte letters give over = 2960 and keep the first 40 bytes. A text within the limit gives
    // zero or less, and is expected whole.
    std::string kept = typed.substr(0, typed.size() - TouchScreenKeyboard::lastLetters(typed, over).size());
    EXPECT_EQ(textOf(b), kept);
    GameObject::Destroy(b);
    app->frames(1);
  }
}

TEST_F(BalloonTest, ABalloonDroppedOnTheDeleteBoxIsRemovedAndItsTextGoesNowhere) {
  placeBalloon(0);
  placeBalloon(3);
  balloon(0)->transform().setPosition({-2.5f, 4, 0});
  GameObject* b = balloon(1);
  tap(b);
  app->type("!");
  app->key(KeyCode::Return);
  ASSERT_EQ(textOf(b), "!");  // in place of the balloon's own text

  grab(*b);
  moveTo(pointer + Vec2{0, 30});  // just past the drag threshold
  EXPECT_FALSE(b->getComponent<MouseDragBalloon>()->isDelete)
      << "where balloons appear is clear of the box";
  EXPECT_FALSE(TouchScreenKeyboard::isOpen()) << "a drag is not a tap";
  moveTo(deleteBoxCentre());
  EXPECT_TRUE(b->getComponent<MouseDragBalloon>()->isDelete);
  EXPECT_TRUE(shownNow(control().DeleteBoxOn));
  // Only the release is to be judged: one balloon will be left, so a logged count would read "1".
  log.clear();
  release();
  app->frames(2);  // the confirmed keyboard is still polled
  ASSERT_EQ(balloons()->childCount(), 1u);
  // Two were placed and one removed. Unlike a sticker's drag, a balloon's drag does not raise its
  // counter.
  EXPECT_EQ(control().balloncount, 1);
  EXPECT_FALSE(log.contains("1")) << "balloons log no count";
  EXPECT_FALSE(shownNow(control().DeleteBoxOff));
  EXPECT_FALSE(shownNow(control().DeleteBoxOn));
  // The remaining balloon has moved to no new text: the "!" confirmed for the removed one must not
  // reach it.
  EXPECT_EQ(textOf(balloon(0)), textOf(g->BalloonPrefabs[0]));
}

TEST_F(BalloonTest, ADraggedBalloonFollowsThePointerAndKeepsItsPlaceAmongTheBalloons) {
  placeBalloon(0);
  placeBalloon(1);
  balloon(1)->transform().setPosition({2.5f, 4, 0});
  GameObject* first = balloon(0);
  dragTo(*first, {300, 1500});
  // A dragged sticker becomes the last child, but a balloon stays at its index.
  EXPECT_EQ(balloon(0), first);
  Vec2 dropped = Viewport::canvasToWorld({300, 1500});
  EXPECT_NEAR(first->transform().position().x, dropped.x, 1e-3f);
  EXPECT_NEAR(first->transform().position().y, dropped.y, 1e-3f);
  EXPECT_EQ(control().balloncount, 2);
}

}  // namespace

// Typing far more than fits, of the widest letters, into every kind of balloon at two window
// sizes: the keyboard stops at the balloon's limit, says so in its bar, and the drawn text
// stays inside the balloon's text box.
TEST_F(BalloonTest, TypedTextNeverSpillsOutOfItsBalloon) {
  const std::string widest[] = {"가", "W", "@", "W가m", "\xff"};
  for (int width : {540, 1080}) {
    // The height keeps the window at 9 to 16: 540 gives 960 and 1080 gives 1920, both without a
    // remainder.
    restartAt(width, width * 16 / 9);
    open("GameScene");
    // The restart and reopening build a new scene, so the pointer taken in SetUp must be replaced
    // before use.
    g = GameObject::Find("GameManager")->getComponent<girl2>();
    auto& renderer = SdlFrame::current()->renderer2D();
    if (!renderer.hasFont()) GTEST_SKIP() << "the build's font is missing";
    for (size_t kind = 0; kind < g->BalloonPrefabs.size(); ++kind)
      for (const std::string& letters : widest) {
        SCOPED_TRACE("window " + std::to_string(width) + ", kind " + std::to_string(kind) + ", " + letters);
        placeBalloon(kind);
        app->frames(1);
        GameObject* b = balloon(balloons()->childCount() - 1);
        tap(b);
        eraseTyped();
        std::string many;
        // A hundred copies must exceed the limit for the checks below to hold; "W가m" gives 300
        // letters.
        for (int i = 0; i < 100; ++i) many += letters;
        app->type(many);
        app->frames(1);
        auto kb = TouchScreenKeyboard::visibleKeyboard();
        ASSERT_TRUE(kb);
        ASSERT_GT(kb->characterLimit, 20);
        EXPECT_EQ(TouchScreenKeyboard::letterCount(kb->text), kb->characterLimit);
        GameObject* count = app->engine().persistentScene().rootByName("KeyboardBar")->findChild("Bar/Count");
        ASSERT_TRUE(count && count->activeInHierarchy());
        // A full keyboard shows the limit on both sides, for example "60 / 60".
        EXPECT_EQ(count->getComponent<Text>()->text(),
                  std::to_string(kb->characterLimit) + " / " + std::to_string(kb->characterLimit));
        app->key(KeyCode::Return);
        app->frames(2);  // fitted and drawn
        Text* label = TextInput::labelOf(b);
        auto* rt = label->gameObject().getComponent<RectTransform>();
        Rect box = rt->windowRect();
        TextParams p;
        p.text = label->text();
        // Converts the label's font size to window pixels by the ratio of the box's drawn width to
        // its own width. A box 300 units wide drawn 150 pixels wide turns size 40 into 20, which
        // matches the pixel width passed to measureText.
        p.fontSize = label->drawnFontSize() * box.w / rt->sizeDelta().x;
        p.richText = false;
        Vec2 need = renderer.measureText(p, box.w);
        // Half a pixel of slack allows for rounding in the measurement.
        EXPECT_LE(need.x, box.w + 0.5f);
        EXPECT_LE(need.y, box.h + 0.5f);
        GameObject::Destroy(b);
        app->frames(1);
      }
  }
}
