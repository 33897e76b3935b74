#include "game/scenes/SceneBuilders.h"

#include <lumidoll/art/figure_layout.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Assets.h"
#include "game/Scripts/Control.h"

using namespace eng;

namespace lumi {

Control& addControl(Scene& scene) {
  GameObject& obj = scene.createRoot("Control");
  obj.addComponent<AudioSource>();
  Control& c = obj.addComponent<Control>();
  // One clip for the whole run: loading it again for every scene would only repeat work.
  static std::shared_ptr<AudioClip> click;
  static std::filesystem::path clickFrom;
  if (!click || clickFrom != Assets::dir()) {
    click = AudioClip::load(Assets::path(art::kClickSoundFile));
    clickFrom = Assets::dir();
  }
  c.buttonsd = click;
  return c;
}

}  // namespace lumi
