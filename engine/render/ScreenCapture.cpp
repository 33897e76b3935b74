/*
 * Checks pictures and bytes before they reach the engine's services for frame reading and PNG
 * coding, and logs what goes wrong when reading or encoding. The codec, the frame reader and the
 * off-screen target are looked up on each call, so a service installed later is picked up. The RGB
 * calls are members of ScreenCapture, the RGBA ones free functions.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/ImageCodec.h"

namespace eng {
namespace {
// Until a backend installs a codec this is NoImageCodec, which returns no bytes and a reason, so
// callers need no null check.
ImageCodec& codec() {
  return Engine::current().services().get<ImageCodec>();
}
constexpr const char* kNoCodec = "there is no image codec here";
}  // namespace

std::vector<uint8_t> NoImageCodec::encodeRgb(const CapturedImage&, std::string* error) {
  if (error) *error = kNoCodec;
  return {};
}
std::vector<uint8_t> NoImageCodec::encodeRgba(const RgbaImage&, std::string* error) {
  if (error) *error = kNoCodec;
  return {};
}

std::optional<CapturedImage> ScreenCapture::readFrame() {
  FrameReader* reader =
      Engine::hasCurrent() ? Engine::current().services().find<FrameReader>() : nullptr;
  if (!reader) {
    Log::error("the screen cannot be read: there is no renderer");
    return std::nullopt;
  }
  return reader->readFrame();
}

std::vector<uint8_t> ScreenCapture::encodePng(const CapturedImage& image) {
  // The cast makes the product size_t, not int. A 2 x 2 picture needs 12 bytes; a longer buffer is
  // accepted here, while encodePngRgba wants the exact size.
  if (image.empty() || image.rgb.size() < size_t(image.width) * image.height * 3) {
    Log::error("an empty picture cannot be encoded");
    return {};
  }
  std::string error;
  std::vector<uint8_t> out = codec().encodeRgb(image, &error);
  if (out.empty()) Log::error("the picture could not be encoded: " + error);
  return out;
}

bool ScreenCapture::savePng(const CapturedImage& image, const std::filesystem::path& path,
                            std::string* error) {
  std::vector<uint8_t> png = encodePng(image);
  // Nothing is written when encoding fails. The codec's own reason goes to the log; the caller
  // gets this general one.
  if (png.empty()) {
    if (error) *error = "the picture could not be encoded";
    return false;
  }
  return files::writeWhole(
      path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

std::optional<CapturedImage> ScreenCapture::decodePng(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  return codec().decodeRgb(bytes);
}

std::vector<uint8_t> encodePngRgba(const RgbaImage& image) {
  if (image.empty() || image.rgba.size() != size_t(image.width) * image.height * 4) {
    Log::error("an empty picture cannot be encoded");
    return {};
  }
  std::string error;
  std::vector<uint8_t> out = codec().encodeRgba(image, &error);
  if (out.empty()) Log::error("the picture could not be encoded: " + error);
  return out;
}

std::optional<RgbaImage> decodePngRgba(const std::vector<uint8_t>& bytes) {
  // Empty input and anything above INT32_MAX bytes never reach the codec.
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return std::nullopt;
  return codec().decodeRgba(bytes);
}

OffscreenTarget* OffscreenTarget::current() {
  return Engine::hasCurrent() ? Engine::current().services().find<OffscreenTarget>() : nullptr;
}

}  // namespace eng
