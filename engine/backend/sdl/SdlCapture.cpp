// Screen capture and PNG coding: pictures written with libpng, any PNG read with SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/backend/sdl/Png.h"
#include "engine/backend/sdl/SdlFrame.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/ScreenCapture.h"

namespace eng {

std::optional<CapturedImage> ScreenCapture::readFrame() {
  SdlFrame* frame = SdlFrame::current();
  if (!frame) {
    Log::error("the screen cannot be read: there is no renderer");
    return std::nullopt;
  }
  return frame->readFrame();
}

std::vector<uint8_t> ScreenCapture::encodePng(const CapturedImage& image) {
  // The encoder is given only a pointer and the size, so the buffer must hold at least three bytes
  // a pixel: a 2 x 2 picture needs 12. A longer buffer passes.
  if (image.empty() || image.rgb.size() < size_t(image.width) * image.height * 3) {
    Log::error("an empty picture cannot be encoded");
    return {};
  }
  std::string error;
  std::vector<uint8_t> out = png::encodeRgb(image.rgb.data(), image.width, image.height, &error);
  if (out.empty()) Log::error("the picture could not be encoded: " + error);
  return out;
}

bool ScreenCapture::savePng(const CapturedImage& image, const std::filesystem::path& path,
                            std::string* error) {
  std::vector<uint8_t> png = encodePng(image);
  if (png.empty()) {
    // The detailed reason has already gone to the log in encodePng; the caller gets this general
    // one. Failures in writing the file are reported by writeWhole.
    if (error) *error = "the picture could not be encoded";
    return false;
  }
  return files::writeWhole(
      path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

std::optional<CapturedImage> ScreenCapture::decodePng(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (!s) return std::nullopt;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  // Freed before the result is checked, so a failed conversion does not leak the source.
  SDL_FreeSurface(s);
  if (!rgb) return std::nullopt;
  CapturedImage img;
  img.width = rgb->w;
  img.height = rgb->h;
  img.rgb.resize(size_t(rgb->w) * rgb->h * 3);
  SDL_LockSurface(rgb);
  // Rows are copied one at a time because SDL may pad them while CapturedImage has no gaps: five
  // pixels take 15 bytes, but the surface's pitch may be 16.
  for (int y = 0; y < rgb->h; ++y)
    std::memcpy(img.rgb.data() + size_t(y) * rgb->w * 3,
                static_cast<uint8_t*>(rgb->pixels) + size_t(y) * rgb->pitch, size_t(rgb->w) * 3);
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return img;
}

}  // namespace eng
