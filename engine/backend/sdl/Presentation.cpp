#include "engine/backend/sdl/Presentation.h"

#include "engine/audio/AudioSource.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlFrame.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/Atlas.h"
#include "engine/render/Viewport.h"
#include "engine/script/Commands.h"
#include "engine/ui/UiSystems.h"

namespace eng {
namespace {

std::filesystem::path chooseAssetDir(const PresentationOptions& o) {
  if (!o.assetDir.empty()) return o.assetDir;
  auto found = Assets::locate(Assets::defaultSearch());
  if (found.dir) return *found.dir;
  // Carry on without art, as with a damaged folder: every missing piece is logged.
  Log::error(Assets::notFoundMessage(found));
  return found.looked.empty() ? std::filesystem::path() : found.looked.back();
}

}  // namespace

struct Presentation::Impl {
  Engine& engine;
  std::unique_ptr<SdlFrame> frame;
  std::unique_ptr<SdlAudioDevice> audio;
  std::vector<int> systems;
};

Presentation::Presentation(Engine& engine, SdlPlatform& platform, PresentationOptions options)
    : impl_(new Impl{engine, nullptr, nullptr, {}}) {
  std::filesystem::path dir = chooseAssetDir(options);
  Assets::setDir(dir);
  Atlas& atlas = Atlas::instance();
  if (!atlas.loaded() || atlas.dir() != dir) atlas.load(dir);

  Viewport::setWindowSize(platform.width(), platform.height());
  impl_->frame = std::make_unique<SdlFrame>(engine, platform, dir);
  if (options.audio && !platform.headless()) impl_->audio = SdlAudioDevice::open();
  AudioDevice::install(impl_->audio.get());

  // The UI layer lays out and handles events before anything is drawn.
  installUiSystems(engine);
  installPhysics(engine);
  SdlFrame* frame = impl_->frame.get();
  impl_->systems.push_back(engine.addSystem(Phase::Render, [frame] { frame->render(); }));
  impl_->systems.push_back(engine.addSystem(Phase::Present, [frame] { frame->present(); }));
  if (SdlAudioDevice* audio = impl_->audio.get())
    impl_->systems.push_back(engine.addSystem(
        Phase::EndOfFrame, [audio] { audio->setMasterVolume(AudioListener::volume()); }));
  registerCaptureCommands();
}

Presentation::~Presentation() {
  if (Engine::hasCurrent()) {
    for (int id : impl_->systems) impl_->engine.removeSystem(id);
    uninstallPhysics(impl_->engine);
    uninstallUiSystems(impl_->engine);
  }
  AudioDevice::install(nullptr);
  impl_->audio.reset();
  impl_->frame.reset();
}

}  // namespace eng
