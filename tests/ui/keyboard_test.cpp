// The text-entry keyboard: typing, finishing, cancelling, losing focus, and the Back key.
#include "engine/input/Keyboard.h"

#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/Graphic.h"

using namespace eng;
using namespace eng::test;

namespace {

using Keyboard = UiFixture;
using Status = TouchScreenKeyboard::Status;

// Reads whether the game saw the Back key go down in any frame.
struct BackWatcher : Component {
  ENG_COMPONENT(BackWatcher)
 public:
  int backs = 0;
  void Update() override { backs += Input::GetKeyDown(KeyCode::Back); }
};

TEST_F(Keyboard, EnterFinishesEscapeCancelsAndAPressOutsideLosesFocus) {
  auto& watcher = engine.activeScene()->createRoot("Watcher").addComponent<BackWatcher>();
  engine.frame();

  auto kb = TouchScreenKeyboard::Open("text");
  type("-한글");
  key(KeyCode::Backspace);  // one whole syllable
  type("!");
  EXPECT_EQ(kb->status(), Status::Visible);
  EXPECT_EQ(kb->text, "text-한!");
  key(KeyCode::Return);
  EXPECT_EQ(kb->status(), Status::Done);
  EXPECT_FALSE(TouchScreenKeyboard::isOpen());
  type("late");
  EXPECT_EQ(kb->text, "text-한!");

  kb = TouchScreenKeyboard::Open("keep");
  key(KeyCode::Back);
  EXPECT_EQ(kb->status(), Status::Canceled);
  EXPECT_EQ(watcher.backs, 0);  // the Back key went to the keyboard
  key(KeyCode::Back);
  EXPECT_EQ(watcher.backs, 1);  // and to the game once it was closed

  kb = TouchScreenKeyboard::Open("");
  click({540, 75});  // on the bar
  EXPECT_EQ(kb->status(), Status::Visible);
  click({540, 1000});
  EXPECT_EQ(kb->status(), Status::LostFocus);
}

// A keyboard opened on a text to replace (a balloon's own words): the text is selected, and
// the first letter typed or composed takes its place; a press in the field keeps it.
TEST_F(Keyboard, ASelectedTextIsReplacedByTheFirstLetterTyped) {
  auto compose = [this](const std::string& part) {
    InputEvent e;
    e.kind = InputEvent::Kind::Composition;
    e.text = part;
    Input::queue(e);
    engine.frame();
  };
  struct Case {
    const char* what;
    bool select;
    std::function<void()> act;
    std::string text;
  };
  const Case cases[] = {
      {"typed", true, [&] { type("hi"); }, "hi"},
      {"typed twice", true,
       [&] {
         type("h");
         type("i");
       },
       "hi"},
      {"composed", true,
       [&] {
         compose("ㅎ");
         compose("하");
         type("하");
       },
       "하"},
      {"composing, then taken back", true,
       [&] {
         compose("ㅎ");
         compose("");
       },
       ""},
      {"backspace", true, [&] { key(KeyCode::Backspace); }, ""},
      {"backspace, then typed", true,
       [&] {
         key(KeyCode::Backspace);
         type("x");
       },
       "x"},
      {"a press in the field", true,
       [&] {
         click({540, 75});
         type("!");
       },
       "안녕!!"},
      {"nothing typed", true, [] {}, "안녕!"},
      {"not selected", false, [&] { type("!"); }, "안녕!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto kb = TouchScreenKeyboard::Open("안녕!");
    if (c.select) kb->selectAll();
    EXPECT_EQ(kb->textSelected(), c.select);
    c.act();
    key(KeyCode::Return);
    EXPECT_EQ(kb->status(), Status::Done);
    EXPECT_EQ(kb->text, c.text);
  }
  // Nothing to select in an empty field.
  auto kb = TouchScreenKeyboard::Open("");
  kb->selectAll();
  EXPECT_FALSE(kb->textSelected());
  kb->close();
}

TEST_F(Keyboard, BackspaceDropsOneLetterAsTheLimitCountsThem) {
  // Whole characters of one to four bytes, and stray bytes one at a time, never the letter
  // before a stray byte with it.
  struct Case {
    std::string text, left;
  } cases[] = {
      {"ab", "a"},
      {"a한", "a"},
      {"a\xF0\x9F\x98\x80", "a"},
      {"abc\x80", "abc"},
      {"a\xC3\x80\x80", "a\xC3\x80"},
      {"a\xE0\x80", "a"},
      {"a\xF0\x80\x80\x80\x80", "a\xF0\x80\x80\x80"},
      {"a\xFF", "a"},
      {"\x80", ""},
  };
  for (const Case& c : cases) {
    auto kb = TouchScreenKeyboard::Open(c.text);
    key(KeyCode::Backspace);
    EXPECT_EQ(kb->text, c.left) << testing::PrintToString(c.text);
    EXPECT_EQ(TouchScreenKeyboard::letterCount(kb->text) + 1,
              TouchScreenKeyboard::letterCount(c.text))
        << testing::PrintToString(c.text);
    kb->close();
  }
}

TEST_F(Keyboard, AsciiKeyboardsTakeOnlyAscii) {
  auto kb = TouchScreenKeyboard::Open("#", TouchScreenKeyboardType::ASCIICapable);
  type("ff한00\n11");
  EXPECT_EQ(kb->text, "#ff0011");
  // A second keyboard takes the focus from the first.
  auto second = TouchScreenKeyboard::Open("x");
  EXPECT_EQ(kb->status(), Status::LostFocus);
  EXPECT_EQ(TouchScreenKeyboard::visibleKeyboard(), second);
}

TEST_F(Keyboard, TheBarShowsTheTextBeingTypedAboveEverything) {
  auto kb = TouchScreenKeyboard::Open("안녕");
  engine.frame();
  GameObject* bar = engine.persistentScene().rootByName("KeyboardBar");
  ASSERT_NE(bar, nullptr);
  RecordingRenderer r;
  bar->getComponent<Canvas>()->render(r);
  ASSERT_FALSE(r.calls.empty());
  EXPECT_EQ(r.calls.back().text, "안녕|");
  EXPECT_GT(bar->getComponent<Canvas>()->renderOrder(), canvas->getComponent<Canvas>()->renderOrder());
  key(KeyCode::Return);
  r.calls.clear();
  bar->getComponent<Canvas>()->render(r);
  EXPECT_TRUE(r.calls.empty());
}

// A renderer whose letters are 40 pixels wide each; it counts the bytes it was asked to measure.
struct MeasuringRenderer : RecordingRenderer {
  size_t measured = 0;
  Vec2 measureText(const TextParams& p, float) override {
    measured += p.text.size();
    return {40.0f * static_cast<float>(TouchScreenKeyboard::letterCount(std::string(p.text))), 40};
  }
};

// The bar shows the end of the text that fits it, and what it draws and measures does not
// grow with what was typed before: the same for a short text and for a very long one.
TEST_F(Keyboard, TheBarsWorkDoesNotGrowWithTheText) {
  GameObject* bar = nullptr;
  std::string shownBefore;
  size_t measuredBefore = 0;
  for (int letters : {4000, 40000, 400000}) {
    SCOPED_TRACE(letters);
    std::string text;
    for (int i = 0; i < letters; ++i) text += i % 2 ? "가" : "b";
    text += "끝";
    auto kb = TouchScreenKeyboard::Open(text);
    engine.frame();
    bar = engine.persistentScene().rootByName("KeyboardBar");
    ASSERT_NE(bar, nullptr);
    MeasuringRenderer r;
    bar->getComponent<Canvas>()->render(r);
    std::string shown;
    for (auto& c : r.calls)
      if (c.what == "text" && c.text.find('|') != std::string::npos) shown = c.text;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.rfind("끝|"), shown.size() - std::string("끝|").size());
    EXPECT_EQ(shown.rfind("…", 0), 0u);  // the beginning is left out
    EXPECT_LT(r.measured, 4000u);
    if (!shownBefore.empty()) {
      EXPECT_EQ(shown, shownBefore);
      EXPECT_EQ(r.measured, measuredBefore);
    }
    shownBefore = shown;
    measuredBefore = r.measured;
    key(KeyCode::Return);
  }
}

}  // namespace
