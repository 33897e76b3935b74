#pragma once
#include "engine/ui/Canvas.h"

namespace eng {

// The desktop face of the text-entry keyboard: a bar at the bottom of the canvas, above
// every other canvas, showing the text being typed. It lives among the objects that
// survive scene loads and shows itself while a keyboard is open.
class KeyboardBarCanvas : public Canvas {
  ENG_COMPONENT(KeyboardBarCanvas)
 public:
  static constexpr int kOrder = 30000;
  void render(Renderer2D& r) override;
  // Shows or hides the bar and its text to match the open keyboard (made when first needed).
  static void sync();
};

}  // namespace eng
