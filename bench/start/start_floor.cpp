// What any program that shows the game's art must do before its first frame: start SDL with
// a hidden 1080 x 1920 window and the software renderer, as the game's headless runs do, and
// decode the atlas pages one after another with SDL_image. Usage: start_floor PAGE.png...
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) return 1;
  for (int i = 1; i < argc; ++i) {
    SDL_Surface* s = IMG_Load(argv[i]);
    if (!s) {
      std::fprintf(stderr, "start_floor: %s: %s\n", argv[i], IMG_GetError());
      return 1;
    }
    SDL_FreeSurface(s);
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
