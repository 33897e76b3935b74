#include "engine/physics/PhysicsSystem.h"

namespace eng {
void installPhysics(Engine&) {}
void uninstallPhysics(Engine&) {}
}  // namespace eng
