#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/backend/sdl/SdlClipboard.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlTextInput.h"
#include "engine/backend/sdl/SdlUrlOpener.h"
#include "engine/backend/sdl/TextureMemory.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {
SdlPlatform* g_platform = nullptr;

bool mapKey(SDL_Keycode k, KeyCode& out) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = KeyCode::Escape; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = KeyCode::Return; return true;
    case SDLK_BACKSPACE: out = KeyCode::Backspace; return true;
    case SDLK_TAB: out = KeyCode::Tab; return true;
    case SDLK_SPACE: out = KeyCode::Space; return true;
    case SDLK_LEFT: out = KeyCode::Left; return true;
    case SDLK_RIGHT: out = KeyCode::Right; return true;
    case SDLK_UP: out = KeyCode::Up; return true;
    case SDLK_DOWN: out = KeyCode::Down; return true;
    case SDLK_LCTRL:
    case SDLK_RCTRL: out = KeyCode::Control; return true;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: out = KeyCode::Shift; return true;
    case SDLK_z: out = KeyCode::Z; return true;
    case SDLK_y: out = KeyCode::Y; return true;
    default: return false;
  }
}
// Whether this machine has a graphics device that OpenGL could draw on. Without one (a virtual
// display such as Xvfb, a machine without a GPU), SDL's accelerated renderer runs on a software
// rasteriser that costs more memory (about 130 MiB of driver code and texture copies) and draws
// no faster than SDL's own software renderer, which also redraws only the parts that changed.
bool hasGraphicsDevice() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return fs::exists("/dev/nvidia0", ec);
#else
  return true;
#endif
}
}  // namespace

SdlPlatform* SdlPlatform::current() { return g_platform; }

SdlPlatform::SdlPlatform(Engine& engine, const WindowOptions& options)
    : engine_(engine), headless_(options.headless) {
  useHugePagesForSdlTextures();  // before SDL allocates anything
  if (headless_) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  // Without a graphics device the window is drawn in software (an SDL_RENDER_DRIVER set in the
  // environment still chooses otherwise).
  const bool softwareWindow = !headless_ && !std::getenv("SDL_RENDER_DRIVER") && !hasGraphicsDevice();
  if (softwareWindow) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the application handles SIGINT/SIGTERM
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
  // The 2D renderer never tests depth: a WebGL context without a depth buffer is made sooner
  // and holds a screen's worth less memory.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // A window for OpenGL from the start: SDL's OpenGL ES renderer would otherwise make the
  // window a second time (and size the canvas twice more) to get one.
  if (!headless_) flags |= SDL_WINDOW_OPENGL;
#endif
  if (headless_) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    std::string why = SDL_GetError();
    SDL_Quit();
    throw std::runtime_error("the window could not be created: " + why);
  }
  Uint32 rflags = headless_ || softwareWindow ? SDL_RENDERER_SOFTWARE
                                               : (SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (softwareWindow) Log::info("no graphics device found: the window is drawn in software");
  renderer_ = SDL_CreateRenderer(window_, -1, rflags);
  if (!renderer_ && !headless_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_Quit();
    throw std::runtime_error("the renderer could not be created: " + why);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (!headless_ && !options.icon.empty()) setIcon(options.icon);
  g_platform = this;
  engine_.services().set<ImageCodec>(makeSdlImageCodec());
  engine_.services().set<TextInput>(makeSdlTextInput());
  // Headless runs never start a browser or a file manager: they log the address instead.
  // Nor do they touch the desktop's clipboard: what they would copy goes to the log.
  if (headless_) {
    engine_.services().set<UrlOpener>(std::make_unique<LoggingUrlOpener>());
    engine_.services().set<Clipboard>(std::make_unique<LoggingClipboard>());
  } else {
    engine_.services().set<UrlOpener>(makeSdlUrlOpener());
    engine_.services().set<Clipboard>(makeSdlClipboard());
  }
  pollSystem_ = engine_.addSystem(Phase::PollEvents, [this] { pumpEvents(); });
  // An event of our own, pushed from any thread, ends an idle wait; the frame then ignores it.
  const Uint32 wake = SDL_RegisterEvents(1);
  if (wake != Uint32(-1))
    Engine::setMainLoopWaker([wake] {
      SDL_Event e{};
      e.type = wake;
      SDL_PushEvent(&e);
    });
}

void SdlPlatform::waitForEvent(double seconds) {
  if (!(seconds > 0)) return;
  int ms = seconds >= INT_MAX / 1000.0 ? -1 : int(std::ceil(seconds * 1000.0));
  if (ms < 0)
    SDL_WaitEvent(nullptr);
  else
    SDL_WaitEventTimeout(nullptr, ms);
}

// The task bar and window switcher show it where the desktop does not match the window
// to the game's desktop entry.
void SdlPlatform::setIcon(const std::filesystem::path& file) {
  SDL_Surface* icon = IMG_Load(file.c_str());
  if (!icon) {
    Log::warning("the window icon could not be read from " + file.string() + ": " + IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

SdlPlatform::~SdlPlatform() {
  Engine::setMainLoopWaker(nullptr);
  if (Engine::hasCurrent()) engine_.removeSystem(pollSystem_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
  g_platform = nullptr;
}

int SdlPlatform::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}
int SdlPlatform::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlPlatform::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  engine_.notifyPause(paused);
}

bool SdlPlatform::consumeRedrawRequest() {
  bool r = redraw_;
  redraw_ = false;
  return r;
}

void SdlPlatform::pumpEvents() {
  // Pointer positions arrive in window coordinates; the renderer may have more pixels
  // (high-DPI), so scale them to output pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  float sx = ww > 0 ? static_cast<float>(width()) / ww : 1.0f;
  float sy = wh > 0 ? static_cast<float>(height()) / wh : 1.0f;
  auto pos = [&](int x, int y) { return Vec2{x * sx, y * sy}; };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: Application::Quit(); break;
      case SDL_APP_WILLENTERBACKGROUND: setPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: setPaused(false); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            if (!headless_) setPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            if (!headless_) setPaused(false);
            redraw_ = true;
            break;
          default: redraw_ = true; break;  // exposed, resized, focus: draw again
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyCode k;
        // Held Backspace repeats, so a long text can be erased; other keys report once.
        bool repeatOk = e.key.keysym.sym == SDLK_BACKSPACE && e.type == SDL_KEYDOWN;
        if ((!e.key.repeat || repeatOk) && mapKey(e.key.keysym.sym, k))
          Input::queue(InputEvent::keyEvent(e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, k));
        break;
      }
      case SDL_TEXTINPUT: {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Text;
        ev.text = e.text.text;
        Input::queue(std::move(ev));
        break;
      }
      case SDL_TEXTEDITING: {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Composition;
        ev.text = e.edit.text;
        Input::queue(std::move(ev));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          Input::queue(InputEvent::pointerEvent(
              e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
              pos(e.button.x, e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION: {
        Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerMove, pos(e.motion.x, e.motion.y)));
        break;
      }
      case SDL_MOUSEWHEEL: {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Wheel;
        ev.wheel = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ev.wheel = -ev.wheel;
        Input::queue(ev);
        break;
      }
      default: break;
    }
  }
}

}  // namespace eng
