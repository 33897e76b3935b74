#pragma once
#include <memory>

#include "engine/platform/Clipboard.h"

namespace eng {

// The desktop's clipboard through SDL (SDL_SetClipboardText, SDL_GetClipboardText). Needs
// SDL's video started.
std::unique_ptr<Clipboard> makeSdlClipboard();

}  // namespace eng
