#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/render/DrawList.h"
#include "engine/render/ScreenCapture.h"

struct SDL_Texture;

namespace eng {

class Engine;
class SdlPlatform;
class SdlRenderer2D;

struct FrameStats {
  long long drawn = 0;    // frames drawn and presented
  long long skipped = 0;  // frames that changed nothing visible and were not drawn
  long long lastPixels = 0;  // window pixels the last drawn frame drew again
};

// The frame renderer on SDL: records the frame, draws and presents it only when it differs
// from the one on screen (or the window asked for a redraw), and otherwise lets the frame
// pass without drawing. In a real window the loop then waits for the next event or frame
// time instead of spinning, and once the screen has been still for a second it blocks until
// input, a wake-up (Engine::wakeMainLoop) or the next due routine; headless runs never wait.
class SdlFrame {
 public:
  SdlFrame(Engine& engine, SdlPlatform& platform, const std::filesystem::path& assetDir);
  ~SdlFrame();
  SdlFrame(const SdlFrame&) = delete;
  SdlFrame& operator=(const SdlFrame&) = delete;

  static SdlFrame* current();

  // Render phase: record, compare, draw if needed.
  void render();
  // Present phase: present a drawn frame; pace the loop in a real window.
  void present();
  // The frame on screen (RGB24): read as it is where the renderer keeps its pixels, else
  // drawn again into the back buffer first. Reads of an unchanged screen share the pixels.
  std::optional<CapturedImage> readFrame();

  const FrameStats& stats() const { return stats_; }
  // Frames in a row that changed nothing on screen.
  long long idleFrames() const { return idleFrames_; }
  // Whether the last frame drew anything.
  bool lastFrameDrawn() const { return lastFrameDrawn_; }
  SdlRenderer2D& renderer2D() { return *renderer_; }
  SdlPlatform& platform() { return platform_; }
  // Forces the next frame to be drawn even when it looks the same.
  void invalidate() { forceDraw_ = true; }
  // The screen lacks sprites whose atlas page has not arrived yet (LateArt): the platform
  // can show that the pictures are still loading.
  bool missingArt() const { return missingArt_; }

 private:
  bool keepsPixels() const;
  void idleWait();
  // Redraws the areas where this frame differs from the one on screen.
  void redrawAreas(const std::vector<Rect>& areas, int width, int height);

  Engine& engine_;
  SdlPlatform& platform_;
  std::unique_ptr<SdlRenderer2D> renderer_;
  DrawList recording_, onScreen_;
  uint64_t onScreenHash_ = 0;
  bool haveOnScreen_ = false;
  bool drawnThisFrame_ = false;
  bool lastFrameDrawn_ = false;
  bool forceDraw_ = true;
  bool missingArt_ = false;
  uint64_t drawnArtGeneration_ = 0;
  FrameStats stats_;
  long long idleFrames_ = 0;  // frames skipped in a row
  uint64_t lastFrameStart_ = 0;
  std::optional<CapturedImage> lastRead_;  // the last read, until the screen changes
  // What the first underCount_ commands of the frame paint, alone, drawn a tile at a time
  // when first needed: while frames change only what lies over them (a drag of the top
  // sticker), a redraw copies what is under it from here instead of drawing it again.
  SDL_Texture* under_ = nullptr;
  int underW_ = 0, underH_ = 0;
  size_t underCount_ = 0;
  uint64_t underHash_ = 0;
  std::vector<bool> underTiles_;  // the tiles of under_ drawn, row by row
};

}  // namespace eng
