#include "engine/backend/sdl/Presentation.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
  bool audioAsked = false;  // the device: opened after the first frame
};

#ifdef __EMSCRIPTEN__
namespace {
// The presentation (its Impl) whose sound device is still to be opened; none once it is gone.
void* g_audioPending = nullptr;
}  // namespace
#endif

Presentation::Presentation(Engine& engine, SdlPlatform& platform, PresentationOptions options)
    : impl_(new Impl{engine, nullptr, nullptr, {}}) {
  std::filesystem::path dir = chooseAssetDir(options);
  Assets::setDir(dir);
  Atlas& atlas = Atlas::instance();
  if (!atlas.loaded() || atlas.dir() != dir) atlas.load(dir);

  Viewport::setWindowSize(platform.width(), platform.height());
  impl_->frame = std::make_unique<SdlFrame>(engine, platform, dir);
  // The sound device is opened once the first frame has been drawn: the start is shorter by
  // that much (a browser's AudioContext takes about a tenth of a second to make; the desktop
  // loads SDL_mixer and opens its device), and nothing sounds before the player's first touch
  // anyway. Until then no device is installed. In the browser it opens in a task of its own.
  AudioDevice::install(nullptr);
  if (options.audio && !platform.headless()) {
    Impl* impl = impl_.get();
    impl_->systems.push_back(engine.addSystem(Phase::EndOfFrame, [impl] {
      if (impl->audioAsked || impl->frame->stats().drawn == 0) return;
      impl->audioAsked = true;
#ifdef __EMSCRIPTEN__
      g_audioPending = impl;
      emscripten_async_call(
          [](void*) {
            auto* pending = static_cast<Impl*>(g_audioPending);
            g_audioPending = nullptr;
            if (!pending) return;
            pending->audio = SdlAudioDevice::open();
            AudioDevice::install(pending->audio.get());
          },
          nullptr, 0);
#else
      impl->audio = SdlAudioDevice::open();
      AudioDevice::install(impl->audio.get());
#endif
    }));
  }

  // The UI layer lays out and handles events before anything is drawn.
  installUiSystems(engine);
  installPhysics(engine);
  SdlFrame* frame = impl_->frame.get();
  impl_->systems.push_back(engine.addSystem(Phase::Render, [frame] { frame->render(); }));
  impl_->systems.push_back(engine.addSystem(Phase::Present, [frame] { frame->present(); }));
  if (options.audio && !platform.headless()) {
    Impl* impl = impl_.get();
    impl_->systems.push_back(engine.addSystem(Phase::EndOfFrame, [impl] {
      if (impl->audio) impl->audio->setMasterVolume(AudioListener::volume());
    }));
  }
  registerCaptureCommands();
}

Presentation::~Presentation() {
  if (Engine::hasCurrent()) {
    for (int id : impl_->systems) impl_->engine.removeSystem(id);
    uninstallPhysics(impl_->engine);
    uninstallUiSystems(impl_->engine);
  }
#ifdef __EMSCRIPTEN__
  if (g_audioPending == impl_.get()) g_audioPending = nullptr;
#endif
  AudioDevice::install(nullptr);
  impl_->audio.reset();
  impl_->frame.reset();
}

}  // namespace eng
