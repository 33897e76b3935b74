// What any program that shows the game's art must do for its first frame: start SDL with a
// hidden 1080 x 1920 window and the software renderer, as the game's headless runs do, decode
// the pages that frame draws from one after another into SDL surfaces (PNG pages with
// SDL_image, the desktop's LZ4 pages, .lz4page, with liblz4), all held at once as a frame
// drawn from them holds them, and present one cleared frame. Usage: start_floor PAGE...
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/lzpage/LzPage.h"

namespace {

// A page's LZ4 form into a surface of its own, as SDL_image makes one for a PNG.
SDL_Surface* loadLz4Page(const char* file) {
  int w = 0, h = 0;
  std::string error;
  if (!eng::lzpage::readSize(file, w, h, &error)) {
    SDL_SetError("%s", error.c_str());
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (s && !eng::lzpage::readInto(file, false, static_cast<uint8_t*>(s->pixels), s->pitch, w, h,
                                  &error)) {
    SDL_FreeSurface(s);
    SDL_SetError("%s", error.c_str());
    return nullptr;
  }
  return s;
}

bool endsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) return 1;
  std::vector<SDL_Surface*> pages;
  for (int i = 1; i < argc; ++i) {
    SDL_Surface* s =
        endsWith(argv[i], eng::lzpage::kSuffix) ? loadLz4Page(argv[i]) : IMG_Load(argv[i]);
    if (!s) {
      std::fprintf(stderr, "start_floor: %s: %s\n", argv[i], SDL_GetError());
      return 1;
    }
    pages.push_back(s);
  }
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  for (SDL_Surface* s : pages) SDL_FreeSurface(s);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
