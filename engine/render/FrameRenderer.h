#pragma once
#include <vector>

namespace eng {

class Engine;
class Renderable;
class DrawList;
class Renderer2D;

// What a frame draws, independent of the backend.
class FrameRenderer {
 public:
  // Every enabled renderable shown in the hierarchy of the active scene and then of the
  // objects kept across loads, in drawing order: ascending renderOrder(), ties in hierarchy
  // order (depth-first, child order).
  static void collect(Engine& engine, std::vector<Renderable*>& out);
  // Records the whole frame at the window size: the letterbox colour, the camera background
  // over the canvas area, then every renderable, clipped to the canvas area.
  static void record(Engine& engine, DrawList& list, int width, int height, Renderer2D* measurer);
};

}  // namespace eng
