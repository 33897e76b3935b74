#include "engine/backend/sdl/SdlTextInput.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebPlatform.h"
#endif

namespace eng::sdl {

void startTextInput(const Rect& where) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
#ifdef __EMSCRIPTEN__
  // SDL's browser backend sends no composition events: a hidden text field takes the typing.
  web::startTextInput(where);
#else
  SDL_Rect r{static_cast<int>(where.x), static_cast<int>(where.y), static_cast<int>(where.w),
             static_cast<int>(where.h)};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
#endif
}

void stopTextInput() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
#ifdef __EMSCRIPTEN__
  web::stopTextInput();
#else
  SDL_StopTextInput();
#endif
}

}  // namespace eng::sdl
