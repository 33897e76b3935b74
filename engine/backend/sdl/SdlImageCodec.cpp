// PNG coding on SDL: RGB pictures written with libpng (a fast level, one row filter), any PNG
// read with SDL_image, pictures with alpha written and read with SDL_image.
#include "engine/backend/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "engine/backend/sdl/Png.h"

namespace eng {
namespace {

int writeToVector(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
  const auto* p = static_cast<const uint8_t*>(ptr);
  out->insert(out->end(), p, p + size * num);
  return int(num);
}

class SdlImageCodec final : public ImageCodec {
 public:
  std::vector<uint8_t> encodeRgb(const CapturedImage& image, std::string* error) override {
    return png::encodeRgb(image.rgb.data(), image.width, image.height, error);
  }

  std::optional<CapturedImage> decodeRgb(const std::vector<uint8_t>& bytes) override {
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!s) return std::nullopt;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!rgb) return std::nullopt;
    CapturedImage img;
    img.width = rgb->w;
    img.height = rgb->h;
    img.rgb.resize(size_t(rgb->w) * rgb->h * 3);
    SDL_LockSurface(rgb);
    for (int y = 0; y < rgb->h; ++y)
      std::memcpy(img.rgb.data() + size_t(y) * rgb->w * 3,
                  static_cast<uint8_t*>(rgb->pixels) + size_t(y) * rgb->pitch, size_t(rgb->w) * 3);
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return img;
  }

  std::vector<uint8_t> encodeRgba(const RgbaImage& image, std::string* error) override {
    std::vector<uint8_t> out;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
      if (error) *error = SDL_GetError();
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
      if (error) *error = IMG_GetError();
      out.clear();
    }
    return out;
  }

  std::optional<RgbaImage> decodeRgba(const std::vector<uint8_t>& bytes) override {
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
};

}  // namespace

std::unique_ptr<ImageCodec> makeSdlImageCodec() {
  return std::make_unique<SdlImageCodec>();
}

}  // namespace eng
