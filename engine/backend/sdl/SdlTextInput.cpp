#include "engine/backend/sdl/SdlTextInput.h"

#include <SDL.h>

namespace eng::sdl {

void startTextInput(const Rect& where) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Rect r{static_cast<int>(where.x), static_cast<int>(where.y), static_cast<int>(where.w),
             static_cast<int>(where.h)};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
}

void stopTextInput() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_StopTextInput();
}

}  // namespace eng::sdl
