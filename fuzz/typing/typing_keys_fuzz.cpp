// The text-entry keyboard as a balloon uses it, on one engine with the UI systems and no
// renderer (so it runs thousands of inputs a second): arbitrary bytes become text, Backspace,
// Enter, Escape, presses on and off the bar and input-method compositions, one event a frame,
// and each event's effect is checked against what the keyboard promises:
//   - typing appends, never edits what is there: with no limit every byte but line breaks is
//     kept, an ASCII keyboard takes no byte of 0x80 and up, a limit is never passed;
//   - Backspace drops exactly one whole letter (as the limit counts them), none while an input
//     method composes;
//   - Enter puts the text on the balloon's label (through the game's TextInput), Escape and a
//     press off the bar leave the label alone, a press on the bar keeps typing;
//   - once closed, the keyboard takes nothing more, and the bar's letter count matches.
//
// Input: byte 0 chooses the keyboard (bit 0: ASCII only) and the limit (bits 1-6, 0: none);
// the bytes up to the first 0 are the balloon's starting text; after it, bytes 1-7 are events
// (1 Backspace, 2 Enter, 3 Escape, 4 press on the bar, 5 press off it, 6 the next piece of
// text is a composition, 7 reopen) and runs of other bytes are typed in pieces of up to seven.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Log.h"
#include "engine/render/Viewport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystems.h"
#include "game/Scripts/System/TextInput.h"

using namespace eng;

namespace {

struct World {
  Engine engine;
  GameObject* balloon = nullptr;
  Text* label = nullptr;
  TextInput* typing = nullptr;

  World() {
    Log::setStderr(false);
    Viewport::setWindowSize(540, 960);
    installUiSystems(engine);
    balloon = &engine.activeScene()->createRoot("Balloon");
    GameObject& text = balloon->addChild("Text");
    text.addComponent<RectTransform>();
    label = &text.addComponent<Text>();
    typing = &engine.activeScene()->createRoot("TextInput").addComponent<TextInput>();
    engine.frame();
  }
};

World& world() {
  static World* w = new World;  // never ended: the process ends with the run
  return *w;
}

// A broken promise: what broke, then a crash for the fuzzer to keep the input.
void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "typing: %s\n", what);
  __builtin_trap();
}

// The bar's letter counter, when it shows.
Text* barCount() {
  GameObject* bar = world().engine.persistentScene().rootByName("KeyboardBar");
  GameObject* count = bar ? bar->findChild("Bar/Count") : nullptr;
  return count && count->activeInHierarchy() ? count->getComponent<Text>() : nullptr;
}

void frameWith(InputEvent e) {
  Input::queue(std::move(e));
  world().engine.frame();
}

InputEvent textEvent(InputEvent::Kind kind, std::string text) {
  InputEvent e;
  e.kind = kind;
  e.text = std::move(text);
  return e;
}

std::string withoutLineBreaks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '\n' && c != '\r') out.push_back(c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  if (size == 0) return 0;
  const bool ascii = data[0] & 1;
  const int limit = (data[0] >> 1) & 63;
  size_t i = 1;
  std::string start;
  while (i < size && data[i] != 0) start.push_back(static_cast<char>(data[i++]));
  ++i;

  w.label->setText(start);
  // The balloon's tap, as the game binds it: the balloon is the selection, then its text opens.
  auto open = [&] {
    EventSystem::current()->SetSelectedGameObject(w.balloon);
    w.typing->characterLimit = limit;
    w.typing->BallonClick();
    if (ascii) {
      // The game's balloons take any letters; the hex code's keyboard takes ASCII only.
      w.typing->keyboard =
          TouchScreenKeyboard::Open(w.label->text(), TouchScreenKeyboardType::ASCIICapable);
      w.typing->keyboard->characterLimit = limit;
    }
    check(w.typing->keyboard->text == w.label->text(),
          "the keyboard opens without the balloon's text");
    w.engine.frame();  // the bar shows from the next frame
  };
  open();

  const Rect bar = TouchScreenKeyboard::barRect();
  bool nextIsComposition = false;
  for (; i < size;) {
    auto kb = w.typing->keyboard;
    const std::string before = kb->text, labelBefore = w.label->text();
    const bool wasOpen = kb->active();
    const bool composing = !Input::compositionString().empty();
    const uint8_t b = data[i];
    if (b >= 1 && b <= 7) {
      ++i;
      switch (b) {
        case 1:
          frameWith(InputEvent::keyEvent(InputEvent::Kind::KeyDown, KeyCode::Backspace));
          frameWith(InputEvent::keyEvent(InputEvent::Kind::KeyUp, KeyCode::Backspace));
          if (!wasOpen || before.empty() || composing) {
            check(kb->text == before, "Backspace changed a text it had no business with");
          } else {
            // One whole letter off the end, and only that.
            check(kb->text.size() < before.size() &&
                      before.compare(0, kb->text.size(), kb->text) == 0,
                  "Backspace did not cut the end off");
            check(TouchScreenKeyboard::letterCount(
                      std::string_view(before).substr(kb->text.size())) == 1,
                  "Backspace took other than one letter");
          }
          break;
        case 2:
          frameWith(InputEvent::keyEvent(InputEvent::Kind::KeyDown, KeyCode::Return));
          frameWith(InputEvent::keyEvent(InputEvent::Kind::KeyUp, KeyCode::Return));
          if (wasOpen) {
            check(
                kb->status() == TouchScreenKeyboard::Status::Done && !TouchScreenKeyboard::isOpen(),
                "Enter did not finish");
            check(w.label->text() == kb->text, "the typed text is not on the balloon");
          }
          break;
        case 3:
        case 5: {
          if (b == 3) {
            frameWith(InputEvent::keyEvent(InputEvent::Kind::KeyDown, KeyCode::Escape));
            frameWith(InputEvent::keyEvent(InputEvent::Kind::KeyUp, KeyCode::Escape));
          } else {
            Vec2 off = Viewport::canvasToWindow({540, 1000});
            frameWith(InputEvent::pointerEvent(InputEvent::Kind::PointerDown, off));
            frameWith(InputEvent::pointerEvent(InputEvent::Kind::PointerUp, off));
          }
          check(!wasOpen || kb->status() == (b == 3 ? TouchScreenKeyboard::Status::Canceled
                                                    : TouchScreenKeyboard::Status::LostFocus),
                "Escape or a press off the bar did not close the keyboard");
          check(w.label->text() == labelBefore && kb->text == before,
                "a keyboard closed without Enter changed the text");
          break;
        }
        case 4: {
          Vec2 on = Viewport::canvasToWindow({bar.x + bar.w / 2, bar.y + bar.h / 2});
          frameWith(InputEvent::pointerEvent(InputEvent::Kind::PointerDown, on));
          frameWith(InputEvent::pointerEvent(InputEvent::Kind::PointerUp, on));
          check(kb->active() == wasOpen && kb->text == before,
                "a press on the bar changed the keyboard");
          break;
        }
        case 6:
          nextIsComposition = true;
          break;
        case 7:
          if (!wasOpen) open();
          break;
      }
    } else {
      std::string piece;
      while (i < size && piece.size() < 7 && (data[i] == 0 || data[i] > 7))
        piece.push_back(static_cast<char>(data[i++]));
      if (nextIsComposition) {
        nextIsComposition = false;
        frameWith(textEvent(InputEvent::Kind::Composition, piece));
        check(kb->text == before, "a composition was typed before it was done");
        continue;
      }
      frameWith(textEvent(InputEvent::Kind::Text, piece));
      if (!wasOpen) {
        check(kb->text == before, "a closed keyboard took text");
        continue;
      }
      // Typing appends and never edits what is there.
      check(kb->text.size() >= before.size() && kb->text.compare(0, before.size(), before) == 0,
            "typing changed the text before it");
      std::string_view added = std::string_view(kb->text).substr(before.size());
      for (char c : added) {
        check(c != '\n' && c != '\r', "a line break in a one-line text");
        check(!ascii || static_cast<unsigned char>(c) < 0x80,
              "an ASCII keyboard took another byte");
      }
      const int letters = TouchScreenKeyboard::letterCount(kb->text);
      check(limit == 0 || letters <= std::max(limit, TouchScreenKeyboard::letterCount(before)),
            "typing passed the limit");
      check(limit > 0 || ascii || added == withoutLineBreaks(piece), "typed bytes were lost");
    }
    // The bar counts the letters against the limit while it is open.
    if (kb->active() && limit > 0) {
      Text* count = barCount();
      check(count && count->text() == std::to_string(TouchScreenKeyboard::letterCount(kb->text)) +
                                          " / " + std::to_string(limit),
            "the bar's count is not the letters against the limit");
    }
    // The end of the text the bar shows holds the last letters, whatever bytes they are.
    for (int n : {0, 1, 3, 48}) {
      std::string_view end = TouchScreenKeyboard::lastLetters(kb->text, n);
      int have = TouchScreenKeyboard::letterCount(kb->text);
      check(kb->text.compare(kb->text.size() - end.size(), end.size(), end) == 0,
            "the bar's end is not the end of the text");
      check(TouchScreenKeyboard::letterCount(end) == std::min(n, have),
            "the bar's end has the wrong letters");
    }
  }

  // Leave nothing open for the next input.
  if (auto kb = TouchScreenKeyboard::visibleKeyboard()) kb->close();
  if (!Input::compositionString().empty()) frameWith(textEvent(InputEvent::Kind::Composition, ""));
  w.engine.frame();
  return 0;
}
