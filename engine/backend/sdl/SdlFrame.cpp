#include "engine/backend/sdl/SdlFrame.h"

#include <SDL.h>

#include <cmath>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/LateArt.h"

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
  if (under_) SDL_DestroyTexture(under_);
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
  // A page that came where the screen drew a stand-in (a denser twin's) is drawn now.
  if (renderer_->takeArrivals()) forceDraw_ = true;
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
#ifndef __EMSCRIPTEN__
  // The on-demand pages this frame draws from, side by side, rather than in turn while drawing.
  renderer_->loadPages(recording_.pages());
#endif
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
    // Which pictures the screen shows stand-ins for is told afresh by the drawing.
    if (LateArt* late = LateArt::find()) late->screenRedrawn();
    recording_.replay(*renderer_);
    renderer_->dropScaledPicturesNotDrawn();
    stats_.lastPixels = static_cast<long long>(w) * h;
  } else {
    // The screen still shows the last frame: draw again only where this one differs.
    redrawAreas(areas, w, h);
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

void SdlFrame::redrawAreas(const std::vector<Rect>& areas, int width, int height) {
  SDL_Renderer* r = platform_.renderer();
  stats_.lastPixels = 0;
  for (const Rect& area : areas) stats_.lastPixels += std::llround(area.w) * std::llround(area.h);
  // In tiles on a fixed grid: where something opaque covers a tile (a sticker on a stack of
  // them), what lies under it is not drawn there; and the commands the frame shares with the
  // one on screen, up to the first that differs, are copied from the picture of them alone
  // when they are many and the rest are few.
  constexpr int kTile = 64;
  const size_t same = recording_.samePrefix(onScreen_);
  const size_t total = recording_.size();
  bool under = same >= 64 && total - same <= same / 2;
  if (under) {
    uint64_t hash = recording_.prefixHash(same);
    if (!under_ || underW_ != width || underH_ != height) {
      if (under_) SDL_DestroyTexture(under_);
      SDL_Window* window = SDL_RenderGetWindow(r);
      Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32(SDL_PIXELFORMAT_RGB888);
      under_ = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, width, height);
      underW_ = width;
      underH_ = height;
      underCount_ = 0;
      if (under_) SDL_SetTextureBlendMode(under_, SDL_BLENDMODE_NONE);
    }
    if (under_ && (underCount_ != same || underHash_ != hash)) {
      underCount_ = same;
      underHash_ = hash;
      underTiles_.assign(size_t((width + kTile - 1) / kTile) * ((height + kTile - 1) / kTile),
                         false);
    }
    under = under_ != nullptr;
  }
  const int columns = (width + kTile - 1) / kTile;
  for (const Rect& area : areas) {
    const int tx0 = std::max(0, int(std::floor(area.x)) / kTile);
    const int ty0 = std::max(0, int(std::floor(area.y)) / kTile);
    const int tx1 = std::min(columns - 1, int(std::ceil(area.x + area.w) - 1) / kTile);
    const int ty1 =
        std::min((height + kTile - 1) / kTile - 1, int(std::ceil(area.y + area.h) - 1) / kTile);
    for (int ty = ty0; ty <= ty1; ++ty)
      for (int tx = tx0; tx <= tx1; ++tx) {
        const Rect cell{float(tx * kTile), float(ty * kTile), float(kTile), float(kTile)};
        const float x0 = std::max(area.x, cell.x), y0 = std::max(area.y, cell.y);
        const float x1 = std::min(area.x + area.w, cell.x + cell.w);
        const float y1 = std::min(area.y + area.h, cell.y + cell.h);
        if (x1 <= x0 || y1 <= y0) continue;
        const Rect part{x0, y0, x1 - x0, y1 - y0};
        if (!under) {
          renderer_->fillRect(part, Color::black());
          recording_.replayArea(*renderer_, part);
          continue;
        }
        const size_t k = size_t(ty) * columns + tx;
        if (!underTiles_[k]) {
          // The shared commands alone in this tile, onto black as a whole frame starts.
          SDL_SetRenderTarget(r, under_);
          renderer_->fillRect(cell, Color::black());
          recording_.replayArea(*renderer_, cell, 0, underCount_);
          SDL_SetRenderTarget(r, nullptr);
          underTiles_[k] = true;
        }
        SDL_Rect px{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderCopy(r, under_, &px, &px);
        recording_.replayArea(*renderer_, part, underCount_, total);
      }
  }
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
