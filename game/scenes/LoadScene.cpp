// The loading screen: a large portrait of the character that is coming, and the progress bar
// with a gleam running along its fill and a heart riding its tip.
#include <lumidoll/art/ui_sprites.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/LoadSc.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiLayout.h"

using namespace eng;
namespace art = lumi::art;

namespace lumi {
namespace {

constexpr Vec2 kPortraitAt{0, 300};
constexpr float kBarWidth = 820, kBarHeight = 70, kBarInset = 8;

// The loading screen's motion: the portrait bobs gently, a gleam sweeps over the filled part
// of the bar, the heart sits on the fill's tip and the label counts the shown progress. It
// only reads the bar; LoadSc alone moves it.
class LoadingMotion : public Component {
  ENG_COMPONENT(LoadingMotion)
 public:
  Image* bar = nullptr;
  RectTransform* portrait = nullptr;
  RectTransform* shine = nullptr;
  Image* shineImage = nullptr;
  RectTransform* heart = nullptr;
  Text* percent = nullptr;

  void Update() override {
    t_ += Time::deltaTime();
    const float fill = bar ? bar->fillAmount() : 0;
    const float inner = kBarWidth - 2 * kBarInset;
    if (portrait)
      portrait->setAnchoredPosition({kPortraitAt.x, kPortraitAt.y + 14 * std::sin(t_ * 2.4f)});
    if (heart) heart->setAnchoredPosition({kBarInset + inner * fill, 0});
    if (shine && shineImage) {
      // Sweeps from the bar's start to the fill's tip once a second, only over the fill.
      const float span = inner * fill;
      const float at = std::fmod(t_, 1.0f) * (span + 120) - 60;
      shine->setAnchoredPosition({kBarInset + at, 0});
      shineImage->setColor(Color{1, 1, 1, span > 40 && at < span - 20 ? 1.0f : 0.0f});
    }
    if (percent)
      percent->setText(std::to_string(static_cast<int>(std::floor(fill * 100 + 0.5f))) + "%");
  }

 private:
  float t_ = 0;
};

}  // namespace

void buildLoadScene(Scene& scene) {
  GameObject& canvasObj = scene.createRoot("Canvas");
  Canvas::makeScreen(canvasObj);
  ui::backdrop(canvasObj, art::ui::kLoadingBackground);

  // Set-up 1 (the model look) comes when theme is set, else the girl one dresses.
  const char* look = Control::theme() ? art::ui::kBtnGirl1 : art::ui::kBtnGirl2;
  GameObject& portrait = ui::element(canvasObj, "Portrait", {0.5f, 0.5f}, kPortraitAt,
                                     ui::nativeSize(look, 1.3f, {520, 520}));
  ui::image(portrait, look).preserveAspect = true;
  GameObject& title = ui::element(canvasObj, "Title", {0.5f, 0.5f}, {0, -80}, {900, 90});
  ui::text(title, Control::theme() ? eng::tr("오늘의 모델 룩이 오고 있어요") : eng::tr("꾸밀 준비를 하고 있어요"), 54,
           ui::kInk, TextAnchor::MiddleCenter, true);

  GameObject& track =
      ui::element(canvasObj, "BarTrack", {0.5f, 0.5f}, {0, -220}, {kBarWidth, kBarHeight});
  ui::image(track, art::ui::kLoadingBarTrack);
  GameObject& fillObj = ui::fill(track, "progressBar", kBarInset, kBarInset, kBarInset, kBarInset);
  Image& bar = ui::image(fillObj, art::ui::kLoadingBarFill);
  bar.type = Image::Type::Filled;
  bar.setFillAmount(0);
  GameObject& shine =
      ui::element(track, "Shine", {0.0f, 0.5f}, {0, 0}, {120, kBarHeight - 2 * kBarInset});
  Image& shineImage = ui::image(shine, art::ui::kLoadingBarShine);
  shineImage.raycastTarget = false;
  GameObject& heart = ui::element(track, "Heart", {0.0f, 0.5f}, {kBarInset, 0},
                                  ui::nativeSize(art::ui::kLoadingIcon, 1.0f, {110, 110}));
  ui::image(heart, art::ui::kLoadingIcon).raycastTarget = false;

  GameObject& caption = ui::element(canvasObj, "Caption", {0.5f, 0.5f}, {0, -330}, {820, 80});
  ui::text(caption, eng::tr("옷장을 여는 중이에요…"), 44, ui::kInkSoft);
  GameObject& percent = ui::element(canvasObj, "Percent", {0.5f, 0.5f}, {0, -420}, {300, 70});

  auto& loader = scene.createRoot("LoadSc").addComponent<LoadSc>();
  loader.progressBar = &bar;

  auto& motion = loader.gameObject().addComponent<LoadingMotion>();
  motion.bar = &bar;
  motion.portrait = portrait.getComponent<RectTransform>();
  motion.shine = shine.getComponent<RectTransform>();
  motion.shineImage = &shineImage;
  motion.heart = heart.getComponent<RectTransform>();
  motion.percent = &ui::text(percent, "0%", 40, ui::kInkSoft, TextAnchor::MiddleCenter, true);
}

}  // namespace lumi
