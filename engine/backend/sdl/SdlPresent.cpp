/*
 * Shows one plain frame using only the platform's SDL renderer.
 */
#include "engine/backend/sdl/SdlPresent.h"

#include <SDL.h>

#include "engine/backend/sdl/SdlPlatform.h"

namespace eng {
void presentBlank(SdlPlatform& platform) {
  SDL_SetRenderDrawColor(platform.renderer(), 250, 236, 240, 255);
  // SDL clears the whole target here, even when a clip rectangle is set.
  SDL_RenderClear(platform.renderer());
  SDL_RenderPresent(platform.renderer());
}
}  // namespace eng
