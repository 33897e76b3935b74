// The loading screen with its progress bar.
#include <lumidoll/art/ui_sprites.h>

#include "engine/core/Scene.h"
#include "engine/render/WindowBackdrop.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/LoadSc.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiLayout.h"

using namespace eng;
namespace art = lumi::art;

namespace lumi {

void buildLoadScene(Scene& scene) {
  GameObject& canvasObj = scene.createRoot("Canvas");
  Canvas::makeScreen(canvasObj);
  GameObject& background = ui::fill(canvasObj, "Background");
  ui::image(background, art::ui::kLoadingBackground);
  // The same picture carries on into the bars of a window of another shape.
  background.addComponent<WindowBackdrop>().sprite = background.getComponent<Image>()->sprite();

  GameObject& icon = ui::element(canvasObj, "Mascot", {0.5f, 0.5f}, {0, 180},
                                 ui::nativeSize(art::ui::kLoadingIcon, 1.0f, {300, 300}));
  ui::image(icon, art::ui::kLoadingIcon).preserveAspect = true;

  GameObject& track = ui::element(canvasObj, "BarTrack", {0.5f, 0.5f}, {0, -120}, {820, 70});
  ui::image(track, art::ui::kLoadingBarTrack);
  GameObject& fillObj = ui::fill(track, "progressBar", 8, 8, 8, 8);
  Image& bar = ui::image(fillObj, art::ui::kLoadingBarFill);
  bar.type = Image::Type::Filled;
  bar.setFillAmount(0);

  GameObject& caption = ui::element(canvasObj, "Caption", {0.5f, 0.5f}, {0, -230}, {820, 80});
  ui::text(caption, "옷장을 여는 중이에요…", 44, ui::kInkSoft);

  auto& loader = scene.createRoot("LoadSc").addComponent<LoadSc>();
  loader.progressBar = &bar;
}

}  // namespace lumi
