#pragma once
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace eng {

// The orthographic world camera. It shows exactly the canvas area (see Viewport): 19.2
// world units tall, centred on (0, 0). Screen points are window pixels with the origin at
// the top-left, as Input::mousePosition gives them; depth is ignored (z passes through).
class Camera {
 public:
  // The current engine's camera.
  static Camera& main();

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const {
    return ScreenToWorldPoint(Vec3{screen.x, screen.y, 0});
  }
  Vec3 WorldToScreenPoint(Vec3 world) const;
  float orthographicSize() const;  // half the visible height in world units

  // Fills the canvas area before anything is drawn.
  Color backgroundColor = Color::fromBytes(255, 255, 255);
  // Fills the letterbox bars around the canvas.
  Color letterboxColor = Color::fromBytes(243, 232, 238);
};

}  // namespace eng
