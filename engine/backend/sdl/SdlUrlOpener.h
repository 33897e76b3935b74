#pragma once
#include <memory>

#include "engine/platform/UrlOpener.h"

namespace eng {

// The system's URL handler through SDL_OpenURL (xdg-open on Linux).
std::unique_ptr<UrlOpener> makeSdlUrlOpener();

}  // namespace eng
