#pragma once
// Pictures drawn off-screen: chosen parts of the world drawn again into a picture of their
// own, at any resolution, never read from the screen.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace eng {

class DrawList;
class Engine;
class Renderable;
class Renderer2D;

// An RGBA picture with straight (not premultiplied) alpha: rows top to bottom, four bytes a
// pixel, no padding.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* pixel(int x, int y) const { return rgba.data() + (size_t(y) * width + x) * 4; }
  bool empty() const { return width <= 0 || height <= 0; }
};

// A render target off the screen, implemented by the backend.
class OffscreenTarget {
 public:
  virtual ~OffscreenTarget() = default;
  // Replays a recorded list into a fresh picture of the list's size that starts fully
  // transparent; nullopt (with an error line) when the backend cannot draw off-screen.
  virtual std::optional<RgbaImage> draw(const DrawList& list) = 0;
  // Measures texts for the recording (the real fonts); may be null.
  virtual Renderer2D* measurer() = 0;
  // The backend's target; null when there is no renderer.
  static OffscreenTarget* current();
};

// The largest side of an off-screen picture.
inline constexpr int kMaxPictureSide = 8192;

// Draws the renderables of the live scenes that `include` accepts, in the frame's order, into a
// width x height picture showing the canvas rectangle `area` (canvas units, x, y bottom-left;
// the world maps onto the canvas as on screen), over
// `background` (transparent for a picture without one). Nullopt, with an error line, when
// the size is not drawable or there is no off-screen target.
std::optional<RgbaImage> drawWorldPicture(Engine& engine,
                                          const std::function<bool(const Renderable&)>& include,
                                          Rect area, int width, int height, Color background);

// PNG with alpha; empty (with an error line) when encoding fails.
std::vector<uint8_t> encodePngRgba(const RgbaImage& image);
// Any PNG as RGBA; nullopt when the bytes are not a readable picture.
std::optional<RgbaImage> decodePngRgba(const std::vector<uint8_t>& bytes);

}  // namespace eng
