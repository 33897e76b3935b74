#pragma once
#include <memory>

#include "engine/input/TextInput.h"

namespace eng {

// SDL's text input, with the input method's window placed at the text. Safe without a video
// subsystem (then it does nothing).
std::unique_ptr<TextInput> makeSdlTextInput();

}  // namespace eng
