/*
 * Passes text input requests on to SDL, checking for the video subsystem anew at each call.
 */
#include "engine/backend/sdl/SdlTextInput.h"

#include <SDL.h>

namespace eng {
namespace {

class SdlTextInput final : public TextInput {
 public:
  void start(const Rect& where) override {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // SDL takes whole numbers, so the casts cut fractions toward zero: 10.7 becomes 10.
    SDL_Rect r{static_cast<int>(where.x), static_cast<int>(where.y), static_cast<int>(where.w),
               static_cast<int>(where.h)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  }
  void stop() override {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  }
};

}  // namespace

std::unique_ptr<TextInput> makeSdlTextInput() {
  return std::make_unique<SdlTextInput>();
}

}  // namespace eng
