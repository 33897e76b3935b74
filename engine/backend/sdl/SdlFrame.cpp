#include "engine/backend/sdl/SdlFrame.h"

#include <SDL.h>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/platform/Log.h"
#include "engine/render/FrameRenderer.h"

namespace eng {
namespace {
SdlFrame* g_frame = nullptr;
[[maybe_unused]] constexpr double kFramePeriod = 1.0 / 60.0;
// After a second without a visible change the loop slows to 15 frames a second, waking at
// once for any input; routines and timers then resume at most a fifteenth of a second late,
// and the first frame that changes something brings the full rate back.
[[maybe_unused]] constexpr long long kIdleFramesBeforeSlowing = 60;
[[maybe_unused]] constexpr double kIdleFramePeriod = 1.0 / 15.0;
}  // namespace

SdlFrame* SdlFrame::current() {
  return g_frame;
}

SdlFrame::SdlFrame(Engine& engine, SdlPlatform& platform, const std::filesystem::path& assetDir)
    : engine_(engine),
      platform_(platform),
      renderer_(std::make_unique<SdlRenderer2D>(platform.renderer(), assetDir / "font.ttf",
                                                assetDir / "font_bold.ttf")) {
  g_frame = this;
  lastFrameStart_ = SDL_GetPerformanceCounter();
}

SdlFrame::~SdlFrame() {
  if (g_frame == this) g_frame = nullptr;
}

void SdlFrame::render() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(platform_.renderer(), &w, &h);
  FrameRenderer::record(engine_, recording_, w, h, renderer_.get());
  uint64_t hash = recording_.hash();
  bool redraw = platform_.consumeRedrawRequest();
  drawnThisFrame_ = forceDraw_ || redraw || !haveOnScreen_ || hash != onScreenHash_;
  forceDraw_ = false;
  if (!drawnThisFrame_) {
    ++stats_.skipped;
    ++idleFrames_;
    return;
  }
  idleFrames_ = 0;
  renderer_->beginFrame();
  SDL_SetRenderDrawColor(platform_.renderer(), 0, 0, 0, 255);
  SDL_RenderClear(platform_.renderer());
  recording_.replay(*renderer_);
  onScreen_.swap(recording_);
  onScreenHash_ = hash;
  haveOnScreen_ = true;
  ++stats_.drawn;
}

void SdlFrame::present() {
  if (drawnThisFrame_) SDL_RenderPresent(platform_.renderer());
  drawnThisFrame_ = false;
  if (platform_.headless()) return;
#ifndef __EMSCRIPTEN__  // in a browser, its animation frames set the pace; a wait would block the page
  // Wait for the next frame time, waking early for input; a vsynced present has usually
  // used the time up already.
  const double freq = double(SDL_GetPerformanceFrequency());
  double elapsed = double(SDL_GetPerformanceCounter() - lastFrameStart_) / freq;
  double period = idleFrames_ >= kIdleFramesBeforeSlowing ? kIdleFramePeriod : kFramePeriod;
  if (elapsed < period) {
    int ms = int((period - elapsed) * 1000.0);
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
  }
  lastFrameStart_ = SDL_GetPerformanceCounter();
#endif
}

std::optional<CapturedImage> SdlFrame::readFrame() {
  SDL_Renderer* r = platform_.renderer();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  if (!haveOnScreen_ || onScreen_.width() != w || onScreen_.height() != h) {
    FrameRenderer::record(engine_, onScreen_, w, h, renderer_.get());
    onScreenHash_ = onScreen_.hash();
    haveOnScreen_ = true;
    forceDraw_ = true;  // the screen itself may still show something older
  }
  renderer_->beginFrame();
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  onScreen_.replay(*renderer_);
  CapturedImage img;
  img.width = w;
  img.height = h;
  img.rgb.resize(size_t(w) * h * 3);
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, img.rgb.data(), w * 3) != 0) {
    Log::error(std::string("the screen could not be read: ") + SDL_GetError());
    return std::nullopt;
  }
  return img;
}

}  // namespace eng
