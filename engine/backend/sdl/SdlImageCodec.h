#pragma once
#include <memory>

#include "engine/render/ImageCodec.h"

namespace eng {

// PNG coding through libpng and SDL_image.
std::unique_ptr<ImageCodec> makeSdlImageCodec();
// The frame renderer's off-screen target (a target texture); draws while a frame renderer lives.
std::unique_ptr<OffscreenTarget> makeSdlOffscreen();

}  // namespace eng
