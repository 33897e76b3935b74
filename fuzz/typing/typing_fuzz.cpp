// Types arbitrary bytes into a speech balloon and draws it with the real font: the balloons
// as the dressing room builds them, on a scene of their own (the whole game scene, which the
// engine walks twice a frame, made every input ten times slower and adds nothing to the text
// path), in one headless app of the tests' size for the whole run. Checked on every frame and
// for every input:
//   - nothing crashes or reads out of bounds, whatever the bytes;
//   - the keyboard never holds more letters than the balloon's limit;
//   - the bar shows the end of the text (after "…" when the beginning is left out), then the
//     composition and the caret;
//   - Enter puts the text on the balloon, whose letters stay between the fitting's smallest
//     and largest sizes, and the balloon's state still dumps as JSON.
//
// Input: byte 0 chooses the balloon; after it byte 1 is a Backspace, byte 2 an Enter that
// confirms and taps the balloon again, byte 3 makes the next piece a composition, and other
// bytes are typed in pieces of up to seven, as an input method hands them over; a frame runs
// every 64 bytes and at every Enter.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/backend/sdl/SdlFrame.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Log.h"
#include "engine/render/Viewport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/System/TextInput.h"
#include "game/Scripts/girl2.h"
#include "game/scenes/StickerContent.h"
#include "tests/support/HeadlessApp.h"

using namespace eng;

namespace {

struct World {
  test::HeadlessApp app;  // 540 x 960: letters drawn large enough to measure as played
  girl2* room = nullptr;
  TextInput* typing = nullptr;

  World() {
    app.loadScene("Balloons", [this](Scene& scene) {
      // The dressing room's controllers only hold what the builder fills in: on an object
      // that stays hidden, their own start never runs.
      GameObject& holder = scene.createRoot("Dressing");
      holder.SetActive(false);
      room = &holder.addComponent<girl2>();
      Control& control = holder.addComponent<Control>();
      GameObject& panel = scene.createRoot("BalloonPanel");
      lumi::buildStickerContent(scene, *room, control, panel);
      typing = scene.rootByName("TextInput")->getComponent<TextInput>();
    });
    app.frames(2);
  }
};

World& world() {
  static World* w = [] {
    Log::setStderr(false);
    return new World;  // never ended: the process ends with the run
  }();
  return *w;
}

// A broken promise: what broke, then a crash for the fuzzer to keep the input.
void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "typing: %s\n", what);
  __builtin_trap();
}

void queueText(InputEvent::Kind kind, const std::string& text) {
  InputEvent e;
  e.kind = kind;
  e.text = text;
  Input::queue(std::move(e));
}

void queueKey(KeyCode k) {
  Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyDown, k));
  Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyUp, k));
}

// The bar's label as last drawn.
const Text* barLabel() {
  GameObject* bar = world().app.engine().persistentScene().rootByName("KeyboardBar");
  GameObject* label = bar ? bar->findChild("Bar/Text") : nullptr;
  return label ? label->getComponent<Text>() : nullptr;
}

void checkBar(const TouchScreenKeyboard& kb) {
  const Text* label = barLabel();
  check(label != nullptr, "no bar while the keyboard is open");
  std::string_view shown = label->text();
  const std::string tail = Input::compositionString() + "|";
  check(shown.size() >= tail.size() && shown.substr(shown.size() - tail.size()) == tail,
        "the bar does not end with the composition and the caret");
  shown.remove_suffix(tail.size());
  constexpr std::string_view kEllipsis = "…";
  const bool cut = shown.substr(0, kEllipsis.size()) == kEllipsis;
  if (cut) shown.remove_prefix(kEllipsis.size());
  check(shown.size() <= kb.text.size() &&
            std::string_view(kb.text).substr(kb.text.size() - shown.size()) == shown,
        "the bar shows other than the end of the text");
  check(cut == (shown.size() < kb.text.size()), "the bar's \"…\" does not match what is left out");
}

// The balloon's text, measured with the real font at the size it was drawn at, is no wider
// than its box: a word longer than a line is broken, not left to run past the balloon's
// sides. (Its height is not checked: at the smallest size, words of wide letters can take a
// line more than the box holds, which the letter limit does not rule out.)
void checkFits(const Text& label) {
  const GameObject& o = label.gameObject();
  const Rect box = o.getComponent<RectTransform>()->windowRect();
  TextParams p;
  p.text = label.text();
  p.fontSize = label.drawnFontSize() * Viewport::scale() * std::fabs(o.transform().lossyScale().y) *
               Viewport::kUnitsPerWorld;
  p.wrap = label.wrap;
  p.richText = label.richText;
  p.lineSpacing = label.lineSpacing;
  p.align = label.alignment;
  p.box = box;
  const Vec2 need = SdlFrame::current()->renderer2D().measureText(p, box.w);
  check(need.x <= box.w + 0.5f, "the balloon's text runs past its sides");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  test::HeadlessApp& a = w.app;
  if (size == 0 || w.room->BalloonPrefabs.empty()) return 0;

  // A new balloon of the chosen kind, placed as its list places it.
  GameObject* prefab = w.room->BalloonPrefabs[data[0] % w.room->BalloonPrefabs.size()];
  GameObject& balloon = GameObject::Instantiate(*prefab, w.room->BalloonParent);
  balloon.transform().setPosition({0, 0, 0});
  balloon.transform().localScale = {1, 1, 1};
  balloon.SetActive(true);
  a.frames(1);
  Text* label = TextInput::labelOf(&balloon);
  auto* fit = label ? label->gameObject().getComponent<lumi::BalloonTextFit>() : nullptr;
  check(label && fit, "a balloon without its label");

  // The balloon's tap, as it is bound: the balloon is the selection, then its text opens.
  auto tap = [&] {
    EventSystem::current()->SetSelectedGameObject(&balloon);
    PointerEventData press;
    press.pointerPress = &balloon;
    balloon.getComponent<Button>()->OnPointerClick(press);
    check(w.typing->keyboard && w.typing->keyboard->text == label->text(),
          "the keyboard opens without the balloon's text");
  };
  tap();
  const int limit = w.typing->keyboard->characterLimit;
  check(limit > 0, "a balloon's keyboard without a limit");

  std::string chunk;
  size_t sinceFrame = 0;
  bool composition = false;
  auto flush = [&] {
    if (!chunk.empty() || composition)
      queueText(composition ? InputEvent::Kind::Composition : InputEvent::Kind::Text, chunk);
    chunk.clear();
    composition = false;
  };
  auto frame = [&] {
    flush();
    a.frames(1);
    sinceFrame = 0;
    if (auto kb = TouchScreenKeyboard::visibleKeyboard()) {
      check(TouchScreenKeyboard::letterCount(kb->text) <= limit, "more letters than the limit");
      checkBar(*kb);
    }
  };
  auto confirm = [&] {
    auto kb = w.typing->keyboard;
    flush();
    queueKey(KeyCode::Return);
    frame();
    a.frames(1);  // the balloon takes the text, and is fitted and drawn with it
    check(label->text() == kb->text, "the typed text is not on the balloon");
    check(label->fontSize >= fit->smallest && label->fontSize <= fit->largest,
          "the balloon's letters are outside the fitting's sizes");
    check(label->drawnFontSize() >= label->minFontSize && label->drawnFontSize() <= label->fontSize,
          "the balloon's letters were drawn outside their sizes");
    checkFits(*label);
  };
  for (size_t i = 1; i < size; ++i) {
    const uint8_t b = data[i];
    if (b == 1) {
      flush();
      queueKey(KeyCode::Backspace);
    } else if (b == 2) {
      confirm();
      tap();
    } else if (b == 3) {
      flush();
      composition = true;
    } else {
      chunk.push_back(static_cast<char>(b));
      if (chunk.size() >= 7 && !composition) flush();
    }
    if (++sinceFrame >= 64) frame();
  }
  if (!Input::compositionString().empty()) queueText(InputEvent::Kind::Text, "");
  confirm();

  nlohmann::json doc;
  for (auto& c : label->gameObject().components()) {
    nlohmann::json cj;
    c->dump(cj);
    doc.push_back(std::move(cj));
  }
  // Any bytes may be typed: the dump replaces what is not UTF-8, and must read back.
  std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  check(!nlohmann::json::parse(text, nullptr, false).is_discarded(), "the dump is not JSON");

  GameObject::Destroy(&balloon);
  a.frames(1);
  return 0;
}
