#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// An RGB24 picture: rows top to bottom, three bytes a pixel, no padding.
struct CapturedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* pixel(int x, int y) const { return rgb.data() + (size_t(y) * width + x) * 3; }
  bool empty() const { return width <= 0 || height <= 0; }
};

// Reads what is on the screen. The frame renderer keeps the last presented frame, so a read
// always gets a complete frame, also when idle frames were not drawn again; in an end-of-frame
// routine it is the frame just drawn.
class ScreenCapture {
 public:
  // The frame just drawn at window resolution; nullopt (with an error line) without a
  // renderer or when the pixels cannot be read.
  static std::optional<CapturedImage> readFrame();
  // PNG bytes; empty (with an error line) when encoding fails.
  static std::vector<uint8_t> encodePng(const CapturedImage& image);
  // Encodes and writes the file whole. False with the reason in *error.
  static bool savePng(const CapturedImage& image, const std::filesystem::path& path,
                      std::string* error = nullptr);
  // Decodes PNG bytes (any PNG) into RGB24; nullopt when they are not a readable picture.
  static std::optional<CapturedImage> decodePng(const std::vector<uint8_t>& bytes);
};

}  // namespace eng
