#pragma once
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

// Escape and the phone's Back key are one key. Control and Shift stand for either key of
// their pair (left or right); Z and Y are the letter keys of the editing shortcuts.
enum class KeyCode {
  Escape, Back = Escape, Return, Backspace, Tab, Space, Left, Right, Up, Down,
  Control, Shift, Z, Y, Count
};

// Raw input, queued by the backend (or the script runner) and applied at the start of a frame.
struct InputEvent {
  // Composition: the text an input method is still composing (a Korean syllable being
  // typed), replacing the previous one; empty when it is committed or dropped.
  enum class Kind { KeyDown, KeyUp, PointerDown, PointerUp, PointerMove, Wheel, Text, Composition };
  Kind kind = Kind::PointerMove;
  KeyCode key = KeyCode::Escape;
  Vec2 position{};    // pointer events: window pixels, origin top-left
  float wheel = 0;    // Wheel: positive scrolls up
  std::string text;   // Text: UTF-8

  static InputEvent keyEvent(Kind kind, KeyCode key) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    return e;
  }
  static InputEvent pointerEvent(Kind kind, Vec2 position) {
    InputEvent e;
    e.kind = kind;
    e.position = position;
    return e;
  }
};

// Keys and the primary pointer (the first mouse button or the first touch), as of this frame.
// The state is the current engine's: each engine starts with no key or button held.
class Input {
 public:
  static bool GetKeyDown(KeyCode k) { return s().keyDown[idx(k)]; }
  static bool GetKey(KeyCode k) { return s().keyHeld[idx(k)]; }
  static bool GetKeyUp(KeyCode k) { return s().keyUp[idx(k)]; }
  // Only button 0 (the primary pointer) is tracked.
  static bool GetMouseButtonDown(int b) { return b == 0 && s().pointerDown; }
  static bool GetMouseButton(int b) { return b == 0 && s().pointerHeld; }
  static bool GetMouseButtonUp(int b) { return b == 0 && s().pointerUp; }
  // Window pixels, origin top-left.
  static Vec2 mousePosition() { return s().pointer; }
  static float mouseScrollDelta() { return s().wheel; }
  // The keys pressed this frame, in order, each with the modifiers held at that moment: a
  // chord typed faster than a frame (Ctrl down, Z down, Z up, Ctrl up) is still a Ctrl+Z.
  struct KeyPress {
    KeyCode key;
    bool control = false, shift = false;
  };
  static const std::vector<KeyPress>& keyPresses() { return s().presses; }
  // Text typed this frame (UTF-8).
  static const std::string& inputString() { return s().text; }
  // The text an input method is composing now (not yet typed).
  static const std::string& compositionString() { return s().composition; }

  static void queue(InputEvent e) { s().pending.push_back(std::move(e)); }
  // Applies the queued events; called once at the start of every frame.
  static void beginFrame();
  // The events applied this frame, in order (the UI event system reads presses from here).
  static const std::vector<InputEvent>& frameEvents() { return s().applied; }
  // A key press this frame went to something else (the text-entry keyboard took the Back
  // key): GetKeyDown no longer reports it.
  static void consumeKeyDown(KeyCode k) { s().keyDown[idx(k)] = false; }
  static void reset();

 private:
  struct State {
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keyDown{}, keyHeld{}, keyUp{};
    bool pointerDown = false, pointerHeld = false, pointerUp = false;
    Vec2 pointer{};
    float wheel = 0;
    std::string text;
    std::string composition;
    std::vector<InputEvent> pending, applied;
    std::vector<KeyPress> presses;
  };
  static State& s();
  static size_t idx(KeyCode k) { return static_cast<size_t>(k); }
};

}  // namespace eng
