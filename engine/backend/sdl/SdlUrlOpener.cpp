/*
 * Hands an address to SDL and turns its status code into a bool, logging failures.
 */
#include "engine/backend/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/platform/Log.h"

namespace eng {
namespace {
class SystemUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override {
    if (SDL_OpenURL(url.c_str()) != 0) {
      Log::error(std::string("the address could not be opened: ") + SDL_GetError());
      return false;
    }
    // SDL accepted the request; whether a page really loaded stays unknown.
    return true;
  }
};
}  // namespace

std::unique_ptr<UrlOpener> makeSdlUrlOpener() {
  return std::make_unique<SystemUrlOpener>();
}
}  // namespace eng
