#include "game/scenes/SceneBuilders.h"

#include <lumidoll/art/figure_layout.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Assets.h"
#include "game/Scripts/Control.h"

using namespace eng;

namespace lumi {

namespace {
// The button click, loaded once for the engine's whole run: loading it again for every scene
// would only repeat work. The engine's own, since a clip belongs to the engine's sound.
struct ClickSound {
  std::shared_ptr<AudioClip> clip;
  std::filesystem::path from;
};
}  // namespace

Control& addControl(Scene& scene) {
  GameObject& obj = scene.createRoot("Control");
  obj.addComponent<AudioSource>();
  Control& c = obj.addComponent<Control>();
  ClickSound& click = Engine::current().services().get<ClickSound>();
  if (!click.clip || click.from != Assets::dir()) {
    click.clip = AudioClip::load(Assets::path(art::kClickSoundFile));
    click.from = Assets::dir();
  }
  c.buttonsd = click.clip;
  return c;
}

}  // namespace lumi
