#pragma once
#include "engine/core/Math.h"

namespace eng::sdl {

// Text entry for the on-screen keyboard: starts and stops SDL's text input (which brings up
// the system's input method, so Korean composition works) and tells the input method where
// the text is shown (window pixels). Safe to call without a video subsystem.
void startTextInput(const Rect& where);
void stopTextInput();

}  // namespace eng::sdl
