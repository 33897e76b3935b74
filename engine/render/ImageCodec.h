#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Services.h"
#include "engine/render/Picture.h"
#include "engine/render/ScreenCapture.h"

namespace eng {

// PNG coding, implemented by the backend (which has the image libraries) and installed into
// its engine's services at start. The callers check their pictures; a codec only codes.
class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // PNG bytes; empty with the reason in *error when encoding fails.
  virtual std::vector<uint8_t> encodeRgb(const CapturedImage& image, std::string* error) = 0;
  virtual std::vector<uint8_t> encodeRgba(const RgbaImage& image, std::string* error) = 0;
  // Any PNG; nullopt when the bytes are not a readable picture.
  virtual std::optional<CapturedImage> decodeRgb(const std::vector<uint8_t>& bytes) = 0;
  virtual std::optional<RgbaImage> decodeRgba(const std::vector<uint8_t>& bytes) = 0;
};

// Until a backend installs one: nothing can be coded, and says so.
class NoImageCodec : public ImageCodec {
 public:
  std::vector<uint8_t> encodeRgb(const CapturedImage&, std::string* error) override;
  std::vector<uint8_t> encodeRgba(const RgbaImage&, std::string* error) override;
  std::optional<CapturedImage> decodeRgb(const std::vector<uint8_t>&) override {
    return std::nullopt;
  }
  std::optional<RgbaImage> decodeRgba(const std::vector<uint8_t>&) override { return std::nullopt; }
};
template <>
struct ServiceDefault<ImageCodec> {
  static std::unique_ptr<ImageCodec> make() { return std::make_unique<NoImageCodec>(); }
};

// The frame on screen, read by the backend's frame renderer (installed while it lives).
class FrameReader {
 public:
  virtual ~FrameReader() = default;
  virtual std::optional<CapturedImage> readFrame() = 0;
};

}  // namespace eng
