// Screen capture and PNG coding on SDL and SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/backend/sdl/SdlFrame.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/ScreenCapture.h"

namespace eng {
namespace {

// An SDL_RWops that appends everything written to a byte vector.
size_t vectorWrite(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
  size_t n = size * num;
  size_t pos = size_t(reinterpret_cast<uintptr_t>(ctx->hidden.unknown.data2));
  if (out->size() < pos + n) out->resize(pos + n);
  std::memcpy(out->data() + pos, ptr, n);
  ctx->hidden.unknown.data2 = reinterpret_cast<void*>(pos + n);
  return num;
}
Sint64 vectorSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
  Sint64 pos = Sint64(reinterpret_cast<uintptr_t>(ctx->hidden.unknown.data2));
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? pos : Sint64(out->size());
  Sint64 np = base + offset;
  if (np < 0) return -1;
  ctx->hidden.unknown.data2 = reinterpret_cast<void*>(uintptr_t(np));
  return np;
}
Sint64 vectorSize(SDL_RWops* ctx) {
  return Sint64(static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
}
size_t vectorRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}
int vectorClose(SDL_RWops* ctx) {
  SDL_FreeRW(ctx);
  return 0;
}

}  // namespace

std::optional<CapturedImage> ScreenCapture::readFrame() {
  SdlFrame* frame = SdlFrame::current();
  if (!frame) {
    Log::error("the screen cannot be read: there is no renderer");
    return std::nullopt;
  }
  return frame->readFrame();
}

std::vector<uint8_t> ScreenCapture::encodePng(const CapturedImage& image) {
  std::vector<uint8_t> out;
  if (image.empty()) {
    Log::error("an empty picture cannot be encoded");
    return out;
  }
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgb.data()), image.width,
                                         image.height, 24, image.width * 3, SDL_PIXELFORMAT_RGB24);
  if (!s) {
    Log::error(std::string("the picture could not be encoded: ") + SDL_GetError());
    return out;
  }
  SDL_RWops* rw = SDL_AllocRW();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = vectorSize;
  rw->seek = vectorSeek;
  rw->read = vectorRead;
  rw->write = vectorWrite;
  rw->close = vectorClose;
  rw->hidden.unknown.data1 = &out;
  rw->hidden.unknown.data2 = nullptr;
  int rc = IMG_SavePNG_RW(s, rw, 1);
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::error(std::string("the picture could not be encoded: ") + IMG_GetError());
    out.clear();
  }
  return out;
}

bool ScreenCapture::savePng(const CapturedImage& image, const std::filesystem::path& path,
                            std::string* error) {
  std::vector<uint8_t> png = encodePng(image);
  if (png.empty()) {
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

}  // namespace eng
