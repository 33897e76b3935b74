#pragma once
#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class Engine;

struct WindowOptions {
  bool headless = false;
  int width = 540;
  int height = 960;
  std::string title = "Lumidoll";
  std::filesystem::path icon;  // PNG for the window's icon; empty: none
};

// The only place that talks to SDL for the window, the renderer and the event queue:
// it turns SDL events into engine input and application notices, and presents frames.
class SdlPlatform {
 public:
  // Throws std::runtime_error with SDL's reason when the window cannot be made.
  SdlPlatform(Engine& engine, const WindowOptions& options);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  static SdlPlatform* current();

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool headless() const { return headless_; }
  // Window size in pixels (the renderer's output size).
  int width() const;
  int height() const;
  // Set when the window needs a redraw though nothing in the scene changed
  // (expose, resize, focus); the renderer clears it.
  bool consumeRedrawRequest();
  void requestRedraw() { redraw_ = true; }
  // Blocks until an event arrives (input, window, or Engine::wakeMainLoop from any thread)
  // or the time is up; infinity waits for an event alone.
  void waitForEvent(double seconds);
  // Delivers the pause notice (or the resume) once per change. The browser calls it straight
  // from its page-hidden event: a hidden page gets no frames to read the window event in.
  void setPaused(bool paused);

 private:
  void pumpEvents();
  void setIcon(const std::filesystem::path& file);
  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool headless_ = false;
  bool redraw_ = true;
  bool paused_ = false;
  int pollSystem_ = 0;
};

}  // namespace eng
