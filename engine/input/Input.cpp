/*
 * Folds the events queued since the last frame into the state the getters read. Edges, wheel, text
 * and presses last one frame; held keys, pointer position and composition carry over until an
 * event or reset changes them.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

namespace eng {

Input::State& Input::s() {
  return Engine::current().services().get<State>();
}

void Input::beginFrame() {
  auto& st = s();
  st.keyDown.fill(false);
  st.keyUp.fill(false);
  st.pointerDown = st.pointerUp = false;
  st.wheel = 0;
  st.text.clear();
  st.presses.clear();
  st.applied = std::move(st.pending);
  st.pending.clear();
  for (auto& e : st.applied) {
    switch (e.kind) {
      case InputEvent::Kind::KeyDown:
        // A repeated KeyDown for a held key is no new press, though it stays in applied.
        if (!st.keyHeld[idx(e.key)]) {
          st.keyDown[idx(e.key)] = true;
          st.presses.push_back({e.key, st.keyHeld[idx(KeyCode::Control)], st.keyHeld[idx(KeyCode::Shift)]});
        }
        st.keyHeld[idx(e.key)] = true;
        break;
      case InputEvent::Kind::KeyUp:
        st.keyHeld[idx(e.key)] = false;
        // A tap within one frame leaves keyDown and keyUp both true, with keyHeld false.
        st.keyUp[idx(e.key)] = true;
        break;
      case InputEvent::Kind::PointerDown:
        st.pointer = e.position;
        st.pointerDown = st.pointerHeld = true;
        break;
      case InputEvent::Kind::PointerUp:
        st.pointer = e.position;
        st.pointerHeld = false;
        st.pointerUp = true;
        break;
      case InputEvent::Kind::PointerMove: st.pointer = e.position; break;
      case InputEvent::Kind::Wheel: st.wheel += e.wheel; break;
      case InputEvent::Kind::Text:
        st.text += e.text;
        // Committed text ends the composition.
        st.composition.clear();
        break;
      case InputEvent::Kind::Composition: st.composition = e.text; break;
    }
  }
}

// Also drops events still queued.
void Input::reset() { s() = State{}; }

}  // namespace eng
