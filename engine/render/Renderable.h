#pragma once
#include "engine/core/Component.h"

namespace eng {

class Renderer2D;

// A component the frame renderer draws. Every renderable shown in the hierarchy of the
// live scenes is drawn in ascending renderOrder(), ties in hierarchy order (depth-first).
// Sprite renderers use their sorting order; a UI canvas is one renderable that draws its
// whole subtree in hierarchy order (its order defaults to 1000, above the world sprites).
class Renderable : public Component {
 public:
  virtual int renderOrder() const = 0;
  virtual void render(Renderer2D& r) = 0;
  // True: the renderable keeps what it draws within the canvas itself (and so may let a part
  // of it carry on into the letterbox bars); the frame renderer clips the others to it.
  virtual bool clipsToCanvasItself() const { return false; }
};

}  // namespace eng
