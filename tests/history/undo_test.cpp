// Undo and redo on the real game scene: every kind of change is one step, and walking the
// steps back and forth gives back each look exactly.
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "tests/history/HistoryFixture.h"

namespace lumi::test {
namespace {

using eng::Input;
using eng::InputEvent;
using eng::KeyCode;

// Helpers shared by the undo tests. Looks are compared as whole strings from look(), so a change
// counts as undone only when the entire text matches the earlier one again.
struct UndoTest : HistoryTest {
  // A key chord through the normal input path (modifiers first), then a frame.
  void chord(std::initializer_list<KeyCode> keys) {
    // The keys go down in one frame and come up in the next, so the chord is held across a frame
    // boundary. The lambda quick, further down, covers the case where both fall in one frame.
    for (KeyCode k : keys) Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyDown, k));
    app->frames(1);
    for (KeyCode k : keys) Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyUp, k));
    app->frames(1);
  }
  bool active(const std::string& path) {
    return find(path)->getComponent<eng::Button>()->interactable();
  }
  // Blanks the first swatch line from its marker up to, but not including, the newline, so the
  // number of lines stays the same. On a last line without a newline, find gives npos and the huge
  // count makes erase run to the end. A look without the marker comes back unchanged.
  static std::string withoutSwatches(std::string look) {
    size_t at = look.find("colorlist toggles on:");
    return at == std::string::npos ? look : look.erase(at, look.find('\n', at) - at);
  }
  // Each palette list has exactly the swatch of its colour index on (none for a custom colour).
  bool swatchesMatchColours() {
    // A swatch is identified by its object's name, which is its index in decimal: with
    // shirtColorint at 5, the toggle named "5" must be on and the others in that list off. The
    // search passes true to take in inactive toggles as well, and the first mismatch is reported
    // and ends the check.
    const std::pair<eng::GameObject*, int> lists[] = {
        {g->haircolorList, g->hairColorint},   {g->shirtcolorList, g->shirtColorint},
        {g->skirtcolorList, g->skirtColorint}, {g->eyescolorList, g->eyesColorint},
        {g->outercolorList, g->outerColorint}, {g->backgroundcolorList, g->backgroundColorint}};
    for (auto [list, index] : lists)
      for (eng::Toggle* t : list->getComponentsInChildren<eng::Toggle>(true))
        if (t->isOn() != (t->gameObject().name() == std::to_string(index))) {
          ADD_FAILURE() << list->name() << " swatch " << t->gameObject().name() << " with colour "
                        << index;
          return false;
        }
    return true;
  }
  // Appends to a balloon's text the way a player would: tap it, type, confirm with Return. The
  // assertion leaves only this helper when it fails, so the caller carries on.
  void typeIntoBalloon(eng::GameObject* b, const std::string& more) {
    app->click(canvasAt(*b));
    ASSERT_TRUE(eng::TouchScreenKeyboard::isOpen());
    app->type(more);
    app->key(KeyCode::Return);
  }
};

TEST_F(UndoTest, EveryKindOfChangeIsOneStepThatUndoAndRedoWalkExactly) {
  EXPECT_FALSE(active("Canvas/GirlList2/undoBtn"));
  EXPECT_FALSE(active("Canvas/GirlList2/redoBtn"));
  g->SaveClosetSlot(2);  // the starting look, loaded back near the end

  // looks[k] is the look after k changes, with looks[0] the start. So changes[k] leads from
  // looks[k] to looks[k + 1], and both walks below rely on that pairing.
  std::vector<std::string> looks{look()};
  // The entries run in this order and build on each other: the accessory reset needs the custom
  // colour set just before it, the drags need a sticker or balloon already placed, and the closet
  // load reads the slot saved above. Moving one can leave a later entry with nothing to change.
  std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"dress", [&] { pressItem(g->dressList, 3); }},
      {"hair swatch",
       [&] {
         g->HairColorPaletteShow();
         pressSwatch(g->haircolorList, 5);
         g->HairColorPaletteShow();
       }},
      {"custom shirt colour",
       [&] {
         confirmCustom(1, eng::Color{0.2f, 0.6f, 0.9f, 1}, &girl2::customeShirtColorChangeOn);
       }},
      {"custom hair accessory",
       [&] {
         confirmCustom(5, eng::Color{0.9f, 0.3f, 0.4f, 1}, &girl2::customeHairAccColorChangeOn);
       }},
      {"accessory reset", [&] { g->hairAccColorReset(); }},
      {"eye colour",
       [&] {
         // The palette call after the press sits in the next entry, so these two entries belong
         // together.
         g->EyesColorPaletteShow();
         pressSwatch(g->eyescolorList, 35);
       }},
      {"no eye colour",
       [&] {
         pressSwatch(g->eyescolorList, 99);
         g->EyesColorPaletteShow();
       }},
      {"skirt over the top", [&] { g->TopLayerChangeToggle->setIsOn(true); }},
      {"back hair in front", [&] { pressItem(g->hair_B_List, 22); }},
      {"hat behind the head", [&] { pressItem(g->hatList, 24); }},
      {"pattern", [&] { pressItem(g->BGcList, 4); }},
      {"sticker", [&] { placeSticker(3); }},
      {"second sticker", [&] { placeSticker(5); }},
      {"sticker dragged",
       [&] {
         dragTo(*stickers()->child(0), {300, 1500});
       }},
      {"balloon", [&] { placeBalloon(1); }},
      {"balloon dragged",
       [&] {
         dragTo(*balloons()->child(0), {760, 1450});
       }},
      {"balloon retyped", [&] { typeIntoBalloon(balloons()->child(0), " 안녕"); }},
      {"sticker deleted", [&] { dragTo(*stickers()->child(0), deleteBoxCentre()); }},
      {"dice", [&] { dice->RandomLook(); }},
      {"closet load",
       [&] {
         g->loadSlotint = 2;
         g->slotLoad_ok();
       }},
  };
  for (auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    size_t before = history->steps().undoCount();
    change();
    app->frames(2);
    // Both checks are fatal because the walks need exactly one step and one distinct look for each
    // change. An extra or missing step would shift every later comparison.
    ASSERT_EQ(history->steps().undoCount(), before + 1) << what << " is one step";
    ASSERT_NE(look(), looks.back()) << what << " changed nothing";
    looks.push_back(look());
  }
  EXPECT_TRUE(active("Canvas/GirlList2/undoBtn"));

  // Back, one step at a time: the button, then Ctrl+Z.
  for (size_t k = looks.size() - 1; k-- > 0;) {
    // k is the look to arrive at, and changes[k] is the change being undone. The loop tests k
    // before decrementing it, so the unsigned counter still visits 0: with 20 changes it runs from
    // 19 down to 0. Odd k uses the button and even k the chord.
    SCOPED_TRACE(changes[k].first);
    if (k % 2)
      click("Canvas/GirlList2/undoBtn");
    else
      chord({KeyCode::Control, KeyCode::Z});
    app->frames(1);
    // Comparing inside ASSERT_TRUE keeps a failure message to the diff instead of printing both
    // looks in full.
    ASSERT_TRUE(look() == looks[k]) << diff(look(), looks[k]) << "undoing " << changes[k].first;
    EXPECT_TRUE(swatchesMatchColours()) << "undoing " << changes[k].first;
  }
  EXPECT_FALSE(active("Canvas/GirlList2/undoBtn"));
  EXPECT_TRUE(active("Canvas/GirlList2/redoBtn"));
  // And forward again: the button, Ctrl+Shift+Z and Ctrl+Y in turn.
  for (size_t k = 1; k < looks.size(); ++k) {
    // Redoing changes[k - 1] must arrive at looks[k]. The first pass, k = 1, uses Ctrl+Shift+Z, k
    // = 2 uses Ctrl+Y and k = 3 the button.
    SCOPED_TRACE(changes[k - 1].first);
    if (k % 3 == 0)
      click("Canvas/GirlList2/redoBtn");
    else if (k % 3 == 1)
      chord({KeyCode::Control, KeyCode::Shift, KeyCode::Z});
    else
      chord({KeyCode::Control, KeyCode::Y});
    app->frames(1);
    if (std::string(changes[k - 1].first) == "closet load") {
      // A closet load by hand leaves the palette swatches as they were (and may leave two on
      // in one list); a redo marks the swatch of each colour worn. Everything else is equal.
      ASSERT_TRUE(withoutSwatches(look()) == withoutSwatches(looks[k])) << diff(look(), looks[k]);
      EXPECT_TRUE(swatchesMatchColours());
      continue;
    }
    ASSERT_TRUE(look() == looks[k]) << diff(look(), looks[k]) << "redoing " << changes[k - 1].first;
  }
  EXPECT_FALSE(active("Canvas/GirlList2/redoBtn"));
  // Redo hands every step back to the undo side, so the count ends where it stood before the walk.
  EXPECT_EQ(history->steps().undoCount(), changes.size());
}

TEST_F(UndoTest, ADragIsOneStepAndAChangeAfterUndoDropsRedo) {
  placeSticker(2);
  app->frames(1);
  const std::string placed = look();
  size_t steps = history->steps().undoCount();
  eng::GameObject* s = stickers()->child(0);
  grab(*s);
  // Twelve moves, from (520, 990) to (300, 1320), any of which could wrongly be recorded as a step
  // of its own.
  for (int i = 1; i <= 12; ++i) moveTo({540.0f - 20 * i, 960.0f + 30 * i});
  EXPECT_EQ(history->steps().undoCount(), steps) << "no step while the sticker is held";
  release();
  app->frames(1);
  EXPECT_EQ(history->steps().undoCount(), steps + 1);

  click("Canvas/GirlList2/undoBtn");
  // One undo takes back the whole drag but not the placing: the sticker is where it was first put.
  EXPECT_TRUE(look() == placed) << diff(look(), placed);
  EXPECT_TRUE(history->steps().canRedo());
  pressItem(g->shirtList, 2);
  app->frames(1);
  EXPECT_FALSE(history->steps().canRedo());
  EXPECT_FALSE(find("Canvas/GirlList2/redoBtn")->getComponent<eng::Button>()->interactable());
  click("Canvas/GirlList2/redoBtn");  // greyed: nothing happens
  EXPECT_EQ(g->shirtint, 2);
}

TEST_F(UndoTest, KeepsTheLastHundredSteps) {
  std::vector<std::string> looks{look()};
  for (int i = 0; i < 120; ++i) {
    // Alternating items 1 and 2 makes each press differ from the one before, so each one is a real
    // change.
    pressItem(g->mouthList, static_cast<size_t>(1 + i % 2));  // two items in turn
    app->frames(1);
    looks.push_back(look());
  }
  EXPECT_EQ(history->steps().undoCount(), 100u);
  // 120 changes with 100 kept leave looks[20] as the oldest reachable look. The first 100 chords
  // get there and the last five must do nothing.
  for (int i = 0; i < 105; ++i) chord({KeyCode::Control, KeyCode::Z});
  EXPECT_TRUE(look() == looks[20])
      << diff(look(), looks[20]) << "the hundredth step back is as far as undo goes";
  EXPECT_FALSE(history->steps().canUndo());
}

TEST_F(UndoTest, AChordTypedWithinOneFrameCounts) {
  pressItem(g->dressList, 2);
  app->frames(1);
  // By the end of the frame no key is held any more, so a shortcut that only looked at the keys
  // held at that point would miss the chord.
  auto quick = [&](std::initializer_list<KeyCode> keys) {  // all down and up before one frame
    for (KeyCode k : keys) Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyDown, k));
    for (KeyCode k : keys) Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyUp, k));
    app->frames(1);
  };
  quick({KeyCode::Control, KeyCode::Z});
  EXPECT_EQ(g->dressint, 0);
  quick({KeyCode::Control, KeyCode::Shift, KeyCode::Z});
  EXPECT_EQ(g->dressint, 2);
  quick({KeyCode::Z});  // without Control: nothing
  EXPECT_EQ(g->dressint, 2);
}

TEST_F(UndoTest, ShortcutsWaitWhileTextIsTyped) {
  placeBalloon(0);
  app->frames(1);
  // The dress is the newest step, so dressint shows directly whether Ctrl+Z reached the history.
  pressItem(g->dressList, 2);
  app->frames(1);
  app->click(canvasAt(*balloons()->child(0)));
  ASSERT_TRUE(eng::TouchScreenKeyboard::isOpen());
  chord({KeyCode::Control, KeyCode::Z});
  EXPECT_EQ(g->dressint, 2) << "Ctrl+Z belongs to the text being typed";
  app->key(KeyCode::Escape);
  chord({KeyCode::Control, KeyCode::Z});
  // The first undo after Escape takes off the dress, which also shows that the abandoned typing
  // added no step on top of it.
  EXPECT_EQ(g->dressint, 0);
}

}  // namespace
}  // namespace lumi::test
