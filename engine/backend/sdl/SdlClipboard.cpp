/*
 * Copies and pastes text through SDL. Both calls do their work before they return, so the futures
 * only carry an outcome already known.
 */
#include "engine/backend/sdl/SdlClipboard.h"

#include <SDL.h>

#include "engine/platform/Log.h"

namespace eng {
namespace {

class SdlClipboard : public Clipboard {
 public:
  std::shared_future<bool> copy(const std::string& text) override {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
      Log::error(std::string("the clipboard could not take the text: ") + SDL_GetError());
      return ready(false);
    }
    return ready(true);
  }

  std::shared_future<std::optional<std::string>> paste() override {
    if (!SDL_HasClipboardText()) return ready<std::optional<std::string>>(std::nullopt);
    char* text = SDL_GetClipboardText();  // "" and an error when it cannot be read
    std::optional<std::string> out;
    // Empty text gives nullopt too, so callers cannot tell it from a failed read. The string takes
    // its own copy because SDL's buffer is freed next.
    if (text && *text) out = std::string(text);
    SDL_free(text);
    return ready(out);
  }
};

}  // namespace

std::unique_ptr<Clipboard> makeSdlClipboard() {
  return std::make_unique<SdlClipboard>();
}

}  // namespace eng
