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

// Any PNG in the pixel format given (bytesPerPixel a pixel), rows without padding.
bool decode(const std::vector<uint8_t>& bytes, Uint32 format, int bytesPerPixel, int& width,
            int& height, std::vector<uint8_t>& out) {
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (!s) return false;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
  SDL_FreeSurface(s);
  if (!converted) return false;
  width = converted->w;
  height = converted->h;
  const size_t row = size_t(width) * bytesPerPixel;
  out.resize(row * height);
  SDL_LockSurface(converted);
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + size_t(y) * row,
                static_cast<uint8_t*>(converted->pixels) + size_t(y) * converted->pitch, row);
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

class SdlImageCodec final : public ImageCodec {
 public:
  std::vector<uint8_t> encodeRgb(const CapturedImage& image, std::string* error) override {
    return png::encodeRgb(image.rgb.data(), image.width, image.height, error);
  }

  std::optional<CapturedImage> decodeRgb(const std::vector<uint8_t>& bytes) override {
    CapturedImage img;
    if (!decode(bytes, SDL_PIXELFORMAT_RGB24, 3, img.width, img.height, img.rgb))
      return std::nullopt;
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
    RgbaImage img;
    if (!decode(bytes, SDL_PIXELFORMAT_RGBA32, 4, img.width, img.height, img.rgba))
      return std::nullopt;
    return img;
  }
};

}  // namespace

std::unique_ptr<ImageCodec> makeSdlImageCodec() {
  return std::make_unique<SdlImageCodec>();
}

}  // namespace eng
