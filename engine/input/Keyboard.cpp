#include "engine/input/Keyboard.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/render/Viewport.h"

namespace eng {
namespace {

// The current engine's open keyboard, and what the system's keyboard covers of the window.
struct OpenKeyboard {
  std::shared_ptr<TouchScreenKeyboard> keyboard;
  float covered = 0;
};
std::shared_ptr<TouchScreenKeyboard>& openKeyboard() {
  return Engine::current().services().get<OpenKeyboard>().keyboard;
}

Rect barInWindow() {
  Rect c = TouchScreenKeyboard::barRect();
  Vec2 tl = Viewport::canvasToWindow({c.x, c.y + c.h});
  float s = Viewport::scale();
  return {tl.x, tl.y, c.w * s, c.h * s};
}

OpenKeyboard& state() {
  return Engine::current().services().get<OpenKeyboard>();
}

TextInput& textInput() {
  return Engine::current().services().get<TextInput>();
}

}  // namespace

Rect TouchScreenKeyboard::barRect() {
  Rect bar{0, 0, Viewport::kCanvasWidth, 150};
  float covered = state().covered, scale = Viewport::scale();
  if (covered <= 0 || scale <= 0) return bar;
  // The covered part's top edge in canvas units; the bar never goes below the canvas.
  float windowBottom = Viewport::windowToCanvas({0, float(Viewport::windowHeight())}).y;
  bar.y = std::max(0.0f, windowBottom + covered / scale);
  // Never above the canvas's top either, whatever the page reports.
  bar.y = std::min(bar.y, Viewport::kCanvasHeight - bar.h);
  return bar;
}

void TouchScreenKeyboard::setCoveredHeight(float windowPixels) {
  state().covered = windowPixels > 0 && windowPixels < 1e6f ? windowPixels : 0;
}

float TouchScreenKeyboard::coveredHeight() { return state().covered; }

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string text, TouchScreenKeyboardType type) {
  if (auto& old = openKeyboard()) old->finish(Status::LostFocus);
  auto kb = std::make_shared<TouchScreenKeyboard>(type);
  kb->text = std::move(text);
  openKeyboard() = kb;
  textInput().start(barInWindow());
  return kb;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::visibleKeyboard() { return openKeyboard(); }

void TouchScreenKeyboard::finish(Status s) {
  if (status_ != Status::Visible) return;
  status_ = s;
  if (Engine::hasCurrent() && openKeyboard().get() == this) {
    openKeyboard().reset();
    textInput().stop();
  }
}

void TouchScreenKeyboard::close() { finish(Status::LostFocus); }

void TouchScreenKeyboard::reset() {
  if (openKeyboard()) textInput().stop();
  openKeyboard().reset();
}

namespace {
// The length of the UTF-8 character that starts at s[i]: a lead byte and the continuation
// bytes that follow it (at most three); anything else is a character of one byte.
size_t charLength(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t want = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (c >= 0xF8) want = 1;
  size_t n = 1;
  while (n < want && i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}
}  // namespace

int TouchScreenKeyboard::letterCount(std::string_view s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); i += charLength(s, i)) ++n;
  return n;
}

std::string_view TouchScreenKeyboard::lastLetters(std::string_view s, int n) {
  if (n <= 0) return s.substr(s.size());
  // Letters start where charLength says, reading from the front; keep the last n starts.
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i += charLength(s, i)) starts.push_back(i);
  if (static_cast<int>(starts.size()) <= n) return s;
  return s.substr(starts[starts.size() - static_cast<size_t>(n)]);
}

void TouchScreenKeyboard::replaceSelection() {
  if (!selected_) return;
  selected_ = false;
  text.clear();
}

void TouchScreenKeyboard::insert(const std::string& typed) {
  replaceSelection();
  int letters = characterLimit > 0 ? letterCount(text) : 0;
  for (size_t i = 0; i < typed.size();) {
    size_t n = charLength(typed, i);
    std::string_view ch(typed.data() + i, n);
    i += n;
    if (ch[0] == '\n' || ch[0] == '\r') continue;  // single line
    if (type_ == TouchScreenKeyboardType::ASCIICapable && static_cast<unsigned char>(ch[0]) >= 0x80) continue;
    if (characterLimit > 0 && letters >= characterLimit) break;
    text.append(ch);
    ++letters;
  }
}

void TouchScreenKeyboard::backspace() {
  if (textSelected()) {
    replaceSelection();
    return;
  }
  if (text.empty()) return;
  // Drop the last letter as the limit counts it: one whole UTF-8 character, or a stray byte
  // alone (not the letter before it too). A letter is at most four bytes, and where the last
  // one starts does not depend on what comes before them.
  std::string_view tail(text);
  tail.remove_prefix(tail.size() - std::min<size_t>(tail.size(), 4));
  text.erase(text.size() - lastLetters(tail, 1).size());
}

void TouchScreenKeyboard::processInput() {
  auto kb = openKeyboard();
  if (!kb) return;
  Rect bar = barInWindow();
  // A letter being composed (Korean) replaces the selection as a typed one does.
  if (kb->selected_ && !Input::compositionString().empty()) kb->replaceSelection();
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
          Input::consumeKeyDown(KeyCode::Escape);
        }
        break;
      case InputEvent::Kind::PointerDown:
        if (!bar.contains(e.position))
          kb->finish(Status::LostFocus);
        else
          kb->selected_ = false;  // a press in the field: typing goes on after the text
        break;
      default: break;
    }
  }
}

}  // namespace eng
