// Loaded into a program with LD_PRELOAD by start_bench.sh: the first time the program
// presents a frame, the wall-clock time (nanoseconds since the epoch, as `date +%s%N` gives
// it) is written to the file named by LUMI_FIRST_PRESENT_FILE. The present itself is SDL's,
// unchanged.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static bool noted = false;
  if (real) real(renderer);
  if (noted) return;
  noted = true;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const char* file = std::getenv("LUMI_FIRST_PRESENT_FILE");
  if (!file) return;
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%lld\n",
                              static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (write(fd, text, size_t(n)) != n) std::perror("first_present");
  close(fd);
}
