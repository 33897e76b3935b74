#pragma once
// A whole engine as the binary runs it with --headless, for tests:
//
//   eng::test::HeadlessApp app;                    // 540 x 960, the build's art
//   auto& obj = app.create("Dot");                 // a root object of the active scene
//   obj.addComponent<eng::SpriteRenderer>("dot");
//   app.frames(2);                                 // run two whole frames
//   eng::CapturedImage img = app.capture();        // what is on screen now (RGB24)
//
// Each HeadlessApp has its own temporary data directory (saves, preferences), removed when it
// goes away, a fixed frame delta of 1/60 s, SDL's dummy video driver with the software
// renderer, no sound device, and the whole presentation layer (rendering, UI events,
// triggers, capture, script commands). Only one may exist at a time.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlFrame.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenCapture.h"

namespace eng {
class SdlPlatform;
class Presentation;
}  // namespace eng

namespace eng::test {

struct HeadlessOptions {
  int width = 540;  // window pixels
  int height = 960;
  // The art folder; empty: the first one Assets::locate finds ($LUMIDOLL_ASSETS, else the build's).
  std::filesystem::path assetDir;
};

class HeadlessApp {
 public:
  // realClock: the real clock (seconds), read once a frame; empty: real time advances with
  // game time.
  explicit HeadlessApp(HeadlessOptions options = {}, std::function<double()> realClock = {});
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  Engine& engine() { return *engine_; }
  SdlPlatform& platform() { return *platform_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // The active scene: at first an empty scene named "Test".
  Scene& scene() { return *engine_->activeScene(); }
  // A new root object in the active scene.
  GameObject& create(const std::string& name);
  // Registers a scene and makes it the active one at once (its Start hooks run in the next
  // frame, as after any load).
  void loadScene(const std::string& name, std::function<void(Scene&)> build);

  // Whole frames; game time advances 1/60 s a frame.
  void frames(int n = 1) { engine_->runFrames(n); }
  void seconds(double s) { engine_->runSeconds(s); }

  // The frame on screen (the last one drawn), RGB24 at window resolution.
  CapturedImage capture();
  // Frames drawn and frames skipped because nothing visible changed.
  FrameStats frameStats() const;

  // Input through the normal path: the event is queued and seen by the next frame.
  // Points are canvas units (1080 x 1920, origin bottom-left, y up).
  void pointerDown(Vec2 canvas);
  void pointerMove(Vec2 canvas);
  void pointerUp(Vec2 canvas);
  // Press, one frame, release, one frame.
  void click(Vec2 canvas);
  void key(KeyCode k);                 // down, one frame, up, one frame
  void type(const std::string& text);  // text input, then one frame

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SdlPlatform> platform_;
  std::unique_ptr<Presentation> presentation_;
};

// An RGB colour of a captured pixel, for readable comparisons.
struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};
Rgb pixelAt(const CapturedImage& image, int x, int y);
std::ostream& operator<<(std::ostream& os, Rgb c);

}  // namespace eng::test
