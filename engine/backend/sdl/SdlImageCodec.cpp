// PNG coding on SDL: pictures with and without alpha written with libpng (a fast level, one
// row filter), any picture read with SDL_image, which is loaded by the first picture read.
#include "engine/backend/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "engine/backend/sdl/Png.h"
#include "engine/platform/SharedLibrary.h"

namespace eng {
namespace {

// SDL_image's reader; null (with an error logged once) when the library is missing, and no
// picture can be read. The browser build links it.
decltype(&::IMG_Load_RW) imageReader() {
#ifdef __EMSCRIPTEN__
  return &::IMG_Load_RW;
#else
  static SharedLibrary library("libSDL2_image-2.0.so.0", "picture reading");
  static decltype(&::IMG_Load_RW) load = nullptr;
  bool ready = library.load([](SharedLibrary& lib) { lib.find(load, "IMG_Load_RW"); });
  return ready ? load : nullptr;
#endif
}

// Any PNG in the pixel format given (bytesPerPixel a pixel), rows without padding.
bool decode(const std::vector<uint8_t>& bytes, Uint32 format, int bytesPerPixel, int& width,
            int& height, std::vector<uint8_t>& out) {
  auto load = imageReader();
  if (!load) return false;
  SDL_Surface* s = load(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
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
    if (image.width > 0 && image.height > 0 &&
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
      if (error) *error = "the picture's pixels do not match its size";
      return {};
    }
    return png::encodeRgba(image.rgba.data(), image.width, image.height, error);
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
