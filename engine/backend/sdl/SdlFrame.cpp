#include "engine/backend/sdl/SdlFrame.h"

#include <SDL.h>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/FrameRenderer.h"

namespace eng {
namespace {
SdlFrame* g_frame = nullptr;

// Captures read the frame on screen through the engine's frame reader.
class SdlFrameReader final : public FrameReader {
 public:
  explicit SdlFrameReader(SdlFrame& frame) : frame_(frame) {}
  std::optional<CapturedImage> readFrame() override { return frame_.readFrame(); }

 private:
  SdlFrame& frame_;
};
[[maybe_unused]] constexpr double kFramePeriod = 1.0 / 60.0;
// After a second without a visible change the loop stops running frames: it blocks until
// input, a wake-up, or the moment the next routine or scheduled call is due, and the first
// frame that changes something brings the full rate back.
[[maybe_unused]] constexpr long long kIdleFramesBeforeWaiting = 60;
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
#ifdef __EMSCRIPTEN__
  renderer_->setLoadPagesWhileDrawing(false);  // render() makes them, one a frame
#endif
  lastFrameStart_ = SDL_GetPerformanceCounter();
  engine_.services().set<FrameReader>(std::make_unique<SdlFrameReader>(*this));
  engine_.services().set<OffscreenTarget>(makeSdlOffscreen());
}

SdlFrame::~SdlFrame() {
  if (Engine::hasCurrent() && &Engine::current() == &engine_) {
    engine_.services().reset<OffscreenTarget>();
    engine_.services().reset<FrameReader>();
  }
  if (g_frame == this) g_frame = nullptr;
}

void SdlFrame::render() {
  SDL_Renderer* r = platform_.renderer();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  // Art that arrived since the last frame (a browser's late pages and full fonts) is taken
  // up before the frame is recorded: texts are measured with the fonts they will be drawn in.
  renderer_->takeArrivals();
#ifdef __EMSCRIPTEN__
  // A browser's page must never freeze for long: the atlas pages are decoded one a frame,
  // and the first drawing waits for every page there is (none of those still on their way),
  // in a frame of its own after the last of them was made. Later pages are drawn from the
  // frame after they are made.
  const uint64_t generation = renderer_->artGeneration();
  bool pagesMade = renderer_->loadNextPage();
  if (!haveOnScreen_ && (!pagesMade || renderer_->artGeneration() != generation)) {
    drawnThisFrame_ = false;
    lastFrameDrawn_ = false;
    return;
  }
#else
  renderer_->loadPages();  // all at once, decoded side by side, before the first drawing
#endif
  // A page made or the fonts replaced change what the same recording draws.
  if (renderer_->artGeneration() != drawnArtGeneration_) forceDraw_ = true;
  FrameRenderer::record(engine_, recording_, w, h, renderer_.get());
  uint64_t hash = recording_.hash();
  bool redraw = platform_.consumeRedrawRequest();
  bool whole = forceDraw_ || redraw || !haveOnScreen_;
  drawnThisFrame_ = whole || hash != onScreenHash_;
  lastFrameDrawn_ = false;
  whole = whole || !keepsPixels();
  forceDraw_ = false;
  if (!drawnThisFrame_) {
    ++stats_.skipped;
    ++idleFrames_;
    return;
  }
  idleFrames_ = 0;
  drawnArtGeneration_ = renderer_->artGeneration();
  renderer_->beginFrame();
  renderer_->takeMissedArt();
  std::vector<Rect> areas;
  if (!whole) {
    areas = recording_.changedAreas(onScreen_);
    recording_.growAreas(areas);
  }
  if (whole || (areas.size() == 1 && areas[0].w >= w && areas[0].h >= h)) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    recording_.replay(*renderer_);
  } else {
    // The screen still shows the last frame: draw again only where this one differs.
    for (const Rect& area : areas) {
      renderer_->fillRect(area, Color::black());
      recording_.replayArea(*renderer_, area);
    }
  }
  // A frame drawn whole tells afresh whether art is missing from the screen; one drawn in
  // part can only add to it.
  bool missed = renderer_->takeMissedArt();
  missingArt_ = whole ? missed : (missingArt_ || missed);
  onScreen_.swap(recording_);
  onScreenHash_ = hash;
  haveOnScreen_ = true;
  lastRead_.reset();
  ++stats_.drawn;
  lastFrameDrawn_ = true;
}

bool SdlFrame::keepsPixels() const {
  // The software renderer draws into memory that presenting leaves as it is; other
  // renderers may hand back any back buffer after a present.
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(platform_.renderer(), &info) == 0 &&
         (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlFrame::present() {
  if (drawnThisFrame_) SDL_RenderPresent(platform_.renderer());
  drawnThisFrame_ = false;
  if (platform_.headless()) return;
  idleWait();
}

// The one place the loop waits (a browser build hands the loop to the browser instead):
// until the next frame time, waking early for input, or when still, until there is work.
void SdlFrame::idleWait() {
#ifndef __EMSCRIPTEN__  // in a browser, its animation frames set the pace; a wait would block the page
  const double freq = double(SDL_GetPerformanceFrequency());
  double elapsed = double(SDL_GetPerformanceCounter() - lastFrameStart_) / freq;
  double wait = kFramePeriod - elapsed;
  if (idleFrames_ >= kIdleFramesBeforeWaiting) {
    double work = engine_.secondsUntilWork();
    if (work > wait) {
      platform_.waitForEvent(work);
      engine_.noteIdleSleep();
      lastFrameStart_ = SDL_GetPerformanceCounter();
      return;
    }
  }
  // A vsynced present has usually used the time up already.
  if (wait > 0) {
    int ms = int(wait * 1000.0);
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
  }
  lastFrameStart_ = SDL_GetPerformanceCounter();
#endif
}

std::optional<CapturedImage> SdlFrame::readFrame() {
  SDL_Renderer* r = platform_.renderer();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  // A second read of an unchanged screen (a share right after a capture) gets the same pixels.
  if (lastRead_ && lastRead_->width == w && lastRead_->height == h && !forceDraw_)
    return *lastRead_;
  bool current = haveOnScreen_ && onScreen_.width() == w && onScreen_.height() == h;
  if (!current) {
    FrameRenderer::record(engine_, onScreen_, w, h, renderer_.get());
    onScreenHash_ = onScreen_.hash();
    haveOnScreen_ = true;
    forceDraw_ = true;  // the screen itself may still show something older
  }
  if (!current || !keepsPixels()) {
    // Only the software renderer's pixels are sure to be the frame drawn last.
    renderer_->loadPages();
    renderer_->beginFrame();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    onScreen_.replay(*renderer_);
  }
  CapturedImage img;
  img.width = w;
  img.height = h;
  img.rgb.resize(size_t(w) * h * 3);
  SDL_RenderSetClipRect(r, nullptr);
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, img.rgb.data(), w * 3) != 0) {
    Log::error(std::string("the screen could not be read: ") + SDL_GetError());
    return std::nullopt;
  }
  if (!forceDraw_) lastRead_ = img;
  return img;
}

}  // namespace eng
