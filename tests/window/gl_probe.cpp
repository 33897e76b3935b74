// Whether SDL can draw a window with its OpenGL renderer on this display: exits 0 when it can,
// 77 (the tests' "skipped") when it cannot, saying why. SDL quietly falls back to another
// renderer when the one asked for fails, so the name of the one it made is what counts.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
    return 77;
  }
  int status = 77;
  SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0)
    std::fprintf(stderr, "no OpenGL renderer: %s\n", SDL_GetError());
  else if (std::strcmp(info.name, "opengl") != 0)
    std::fprintf(stderr, "SDL made its %s renderer instead of the OpenGL one\n", info.name);
  else
    status = 0;
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
