/*
 * Keeps one system registered in the engine's Present phase from construction to destruction.
 */
#include "engine/presentation.h"

#include "engine/backend/sdl/SdlPresent.h"
#include "engine/core/Engine.h"

namespace eng {

struct Presentation::Impl {
  Engine& engine;
  int presentSystem = 0;
};

Presentation::Presentation(Engine& engine, SdlPlatform& platform) : impl_(new Impl{engine}) {
  // The system holds platform by reference, so the platform must outlive the registration.
  impl_->presentSystem = engine.addSystem(Phase::Present, [&platform] { presentBlank(platform); });
}

Presentation::~Presentation() {
  if (Engine::hasCurrent()) impl_->engine.removeSystem(impl_->presentSystem);
}

}  // namespace eng
