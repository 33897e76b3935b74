// Off-screen pictures on SDL: a target texture the frame's renderer draws into.
#include <SDL.h>

#include "engine/backend/sdl/SdlFrame.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/platform/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Picture.h"

namespace eng {
namespace {

// Blending onto a transparent target leaves colours multiplied by their coverage (the
// target's alpha); a picture file wants them straight.
void unpremultiply(RgbaImage& img) {
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
    unsigned a = img.rgba[i + 3];
    if (a == 255) continue;
    if (a == 0) {
      img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 0;
      continue;
    }
    for (size_t c = 0; c < 3; ++c)
      img.rgba[i + c] = uint8_t(std::min(255u, (img.rgba[i + c] * 255u + a / 2) / a));
  }
}

class SdlOffscreen final : public OffscreenTarget {
 public:
  std::optional<RgbaImage> draw(const DrawList& list) override {
    SdlFrame* frame = SdlFrame::current();
    if (!frame) {
      Log::error("the picture cannot be drawn: there is no renderer");
      return std::nullopt;
    }
    SDL_Renderer* r = frame->platform().renderer();
    if (!SDL_RenderTargetSupported(r)) {
      Log::error("the picture cannot be drawn: this renderer cannot draw off-screen");
      return std::nullopt;
    }
    const int w = list.width(), h = list.height();
    SDL_Texture* target =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
      Log::error(std::string("the picture cannot be drawn: ") + SDL_GetError());
      return std::nullopt;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    std::optional<RgbaImage> out;
    if (SDL_SetRenderTarget(r, target) != 0) {
      Log::error(std::string("the picture cannot be drawn: ") + SDL_GetError());
    } else {
      SdlRenderer2D& r2d = frame->renderer2D();
      r2d.loadPages();  // a picture has every page there is, made or not yet
      r2d.beginFrame();
      // The screen's stretched copies are of no use to a picture at its own size, and the
      // window is drawn whole after it (making again those it shows): they go first, so the
      // picture's buffers take their place rather than adding to them.
      r2d.dropScaledPicturesNotDrawn();
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
      SDL_RenderClear(r);
      list.replay(r2d);
      RgbaImage img;
      img.width = w;
      img.height = h;
      img.rgba.resize(size_t(w) * h * 4);
      if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        Log::error(std::string("the picture could not be read: ") + SDL_GetError());
      } else {
        unpremultiply(img);
        out = std::move(img);
      }
      SDL_SetRenderTarget(r, previous);
      r2d.releaseOwnPictures();  // the picture's own sprites may go with it
      r2d.beginFrame();
    }
    SDL_DestroyTexture(target);
    frame->invalidate();  // the window is drawn again whole on the next frame
    return out;
  }

  Renderer2D* measurer() override {
    SdlFrame* frame = SdlFrame::current();
    return frame ? &frame->renderer2D() : nullptr;
  }
};

}  // namespace

std::unique_ptr<OffscreenTarget> makeSdlOffscreen() {
  return std::make_unique<SdlOffscreen>();
}

}  // namespace eng
