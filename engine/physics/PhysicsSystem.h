#pragma once

namespace eng {
class Engine;
// Installs the trigger-contact step into the engine's fixed step.
void installPhysics(Engine& engine);
void uninstallPhysics(Engine& engine);
}  // namespace eng
