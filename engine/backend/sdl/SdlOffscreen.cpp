// Off-screen pictures on SDL: a target texture the frame's renderer draws into, and PNG
// coding with alpha through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/backend/sdl/SdlFrame.h"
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
      r2d.beginFrame();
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

int writeToVector(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
  const auto* p = static_cast<const uint8_t*>(ptr);
  out->insert(out->end(), p, p + size * num);
  return int(num);
}

}  // namespace

OffscreenTarget* OffscreenTarget::current() {
  static SdlOffscreen target;
  return SdlFrame::current() ? &target : nullptr;
}

std::vector<uint8_t> encodePngRgba(const RgbaImage& image) {
  std::vector<uint8_t> out;
  if (image.empty() || image.rgba.size() != size_t(image.width) * image.height * 4) {
    Log::error("an empty picture cannot be encoded");
    return out;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                      image.width, image.height, 32,
                                                      image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::error(std::string("the picture could not be encoded: ") + SDL_GetError());
    return out;
  }
  // SDL_image writes PNG strictly forward, so an append-only stream is enough.
  SDL_RWops* rw = SDL_AllocRW();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = [](SDL_RWops* c) -> Sint64 {
    return Sint64(static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    Sint64 end = Sint64(static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size());
    if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return end;
    if (whence == RW_SEEK_SET && offset == end) return end;
    return -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
    return size_t(writeToVector(c, p, size, num));
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  rw->hidden.unknown.data1 = &out;
  int rc = IMG_SavePNG_RW(s, rw, 1);
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::error(std::string("the picture could not be encoded: ") + IMG_GetError());
    out.clear();
  }
  return out;
}

std::optional<RgbaImage> decodePngRgba(const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return std::nullopt;
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (!s) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return std::nullopt;
  RgbaImage img;
  img.width = rgba->w;
  img.height = rgba->h;
  img.rgba.resize(size_t(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(img.rgba.data() + size_t(y) * rgba->w * 4,
                static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

}  // namespace eng
