#include "engine/input/Keyboard.h"

#include "engine/backend/sdl/SdlTextInput.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Viewport.h"

namespace eng {
namespace {

std::shared_ptr<TouchScreenKeyboard>& openKeyboard() {
  static std::shared_ptr<TouchScreenKeyboard> kb;
  return kb;
}

Rect barInWindow() {
  Rect c = TouchScreenKeyboard::barRect();
  Vec2 tl = Viewport::canvasToWindow({c.x, c.y + c.h});
  float s = Viewport::scale();
  return {tl.x, tl.y, c.w * s, c.h * s};
}

void changed() {
  if (Engine::hasCurrent()) Engine::current().markChanged();
}

}  // namespace

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string text, TouchScreenKeyboardType type) {
  if (auto& old = openKeyboard()) old->finish(Status::LostFocus);
  auto kb = std::make_shared<TouchScreenKeyboard>(type);
  kb->text = std::move(text);
  openKeyboard() = kb;
  sdl::startTextInput(barInWindow());
  changed();
  return kb;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::visibleKeyboard() { return openKeyboard(); }

void TouchScreenKeyboard::finish(Status s) {
  if (status_ != Status::Visible) return;
  status_ = s;
  if (openKeyboard().get() == this) {
    openKeyboard().reset();
    sdl::stopTextInput();
  }
  changed();
}

void TouchScreenKeyboard::close() { finish(Status::LostFocus); }

void TouchScreenKeyboard::reset() {
  if (openKeyboard()) sdl::stopTextInput();
  openKeyboard().reset();
}

void TouchScreenKeyboard::insert(const std::string& typed) {
  for (unsigned char ch : typed) {
    if (ch == '\n' || ch == '\r') continue;  // single line
    if (type_ == TouchScreenKeyboardType::ASCIICapable && ch >= 0x80) continue;
    text.push_back(static_cast<char>(ch));
  }
  changed();
}

void TouchScreenKeyboard::backspace() {
  if (text.empty()) return;
  // Drop one whole UTF-8 character.
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
  changed();
}

void TouchScreenKeyboard::processInput() {
  auto kb = openKeyboard();
  if (!kb) return;
  auto& st = Input::s();
  Rect bar = barInWindow();
  for (auto& e : Input::frameEvents()) {
    if (!kb->active()) break;
    switch (e.kind) {
      case InputEvent::Kind::Text: kb->insert(e.text); break;
      case InputEvent::Kind::KeyDown:
        // While an input method composes, Backspace edits the composition, not the text.
        if (e.key == KeyCode::Backspace) {
          if (Input::compositionString().empty()) kb->backspace();
        }
        else if (e.key == KeyCode::Return) kb->finish(Status::Done);
        else if (e.key == KeyCode::Escape) {
          kb->finish(Status::Canceled);
          // The Back key went to the keyboard, not to the game.
          st.keyDown[static_cast<size_t>(KeyCode::Escape)] = false;
        }
        break;
      case InputEvent::Kind::PointerDown:
        if (!bar.contains(e.position)) kb->finish(Status::LostFocus);
        break;
      default: break;
    }
  }
}

}  // namespace eng
