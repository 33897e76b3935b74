/*
 * Converts points between window pixels and world units through Viewport's static mapping,
 * carrying z across unchanged, and halves the canvas height in world units to give the
 * orthographic size.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/Viewport.h"

namespace eng {

Camera& Camera::main() {
  return Engine::current().services().get<Camera>();
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 w = Viewport::windowToWorld({screen.x, screen.y});
  return {w.x, w.y, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 s = Viewport::worldToWindow({world.x, world.y});
  return {s.x, s.y, world.z};
}

float Camera::orthographicSize() const {
  return Viewport::kCanvasHeight / Viewport::kUnitsPerWorld / 2;
}

}  // namespace eng
