#include "game/scenes/StickerContent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/TriggerArea.h"
#include "engine/render/Atlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/MouseDrag.h"
#include "game/Scripts/MouseDragBalloon.h"
#include "game/Scripts/System/TextInput.h"
#include "game/Scripts/girl2.h"
#include "game/scenes/UiLayout.h"

using namespace eng;

namespace lumi {

int StickerRenderer::renderOrder() const {
  return kLayer + std::clamp(sortingOrder, 0, kLayerSpan);
}

void BalloonTextFit::Update() {
  auto* text = gameObject().getComponent<Text>();
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!text || !rt || (done_ && text->text() == fitted_)) return;
  fitted_ = text->text();
  done_ = true;
  // Letters are taken as about as wide as they are high, lines 1.3 letters apart.
  float letters = 0;
  for (unsigned char ch : fitted_) letters += (ch & 0xC0) != 0x80;
  Vec2 box = rt->sizeDelta();
  float size = std::sqrt(box.x * box.y / (std::max(letters, 1.0f) * 1.3f));
  text->fontSize = std::clamp(size, smallest, largest);
}

namespace {

// The trigger areas are smaller than the pictures they stand for: new items appear at the
// world origin, just above the delete box, and must not touch it there when it shows.
constexpr float kStickerRadius = 0.6f;      // world units
constexpr float kDeleteBoxAreaSide = 140;   // canvas units, inside the box's picture
constexpr float kBalloonAreaHeight = 1.3f;  // world units, the middle band of the body

// Where each balloon kind's text sits: the box of its body around the sprite's pivot
// (canvas units), and the width of its trigger area (world units).
struct BalloonShape {
  Vec2 label;
  float areaWidth;
};
constexpr BalloonShape kBalloonShapes[] = {
    {{250, 120}, 2.8f},  // round
    {{250, 120}, 2.8f},  // thought cloud
    {{200, 100}, 2.2f},  // shout
    {{270, 130}, 2.9f},  // box with a heart
};
constexpr const char* kBalloonText = eng::trNoop("안녕!");

// How many letters fit a balloon's text box at the smallest letter size, the widest letters
// taken (Hangul syllables and capitals are about one size wide; lines are at most 1.45
// sizes apart), so that no typed text can spill out of its balloon.
constexpr int letterLimit(Vec2 box, float smallest) {
  int perLine = static_cast<int>(box.x / smallest);
  int lines = static_cast<int>(box.y / (smallest * 1.45f));
  return perLine * lines;
}

GameObject& stickerTemplate(GameObject& holder) {
  GameObject& s = holder.addChild("Sticker");
  s.addComponent<StickerRenderer>();
  s.addComponent<CircleArea>().radius = kStickerRadius;
  s.addComponent<MouseDrag>();
  return s;
}

GameObject& balloonTemplate(GameObject& holder, size_t kind, const std::string& sprite,
                            TextInput& typing) {
  const BalloonShape& shape = kBalloonShapes[std::min(kind, std::size(kBalloonShapes) - 1)];
  GameObject& b = holder.addChild("Balloon");
  b.addComponent<SpriteRenderer>(sprite, kBalloonOrder);
  b.addComponent<BoxArea>().size = {shape.areaWidth, kBalloonAreaHeight};
  b.addComponent<MouseDragBalloon>();
  const int limit = letterLimit(shape.label, BalloonTextFit::kSmallest);
  b.addComponent<Button>().onClick().connect(
      [&typing, limit] {
        typing.characterLimit = limit;
        typing.BallonClick();
      },
      typing.lifeToken());

  // The label: a world canvas on the first child, drawn right after its own balloon.
  GameObject& label = b.addChild("Text");
  label.transform().localScale = {0.01f, 0.01f, 1};
  label.addComponent<RectTransform>().setSizeDelta(shape.label);
  auto& canvas = label.addComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.sortingOrder = kBalloonOrder;
  Text& text = ui::text(label, eng::tr(kBalloonText), 40);
  text.richText = false;  // typed text shows as typed, tags and all
  auto& fit = label.addComponent<BalloonTextFit>();
  fit.largest = text.fontSize;
  text.minFontSize = fit.smallest;  // measured shrinking, down to the size the limit is set for
  b.SetActive(false);  // placed copies are shown when they are made
  return b;
}

// The list's toggles act as buttons: every press places one more, so none stays on.
void bindList(GameObject* grid, const girl2& g, const std::function<void()>& place) {
  if (!grid) return;
  for (auto& cell : grid->children()) {
    auto* t = cell->getComponent<Toggle>();
    if (!t) continue;
    t->setGroup(nullptr);
    t->setIsOnWithoutNotify(false);
    t->onValueChanged().connect(
        [t, place](bool) {
          t->setIsOnWithoutNotify(false);
          place();
        },
        g.lifeToken());
  }
}

}  // namespace

void buildStickerContent(Scene& scene, girl2& g, Control& c, GameObject& balloonPanel) {
  auto& typing = scene.createRoot("TextInput").addComponent<TextInput>();
  g.stickerParent = scene.rootByName("Sticker2");
  g.BalloonParent = &scene.createRoot("Balloon2");

  GameObject& prefabs = scene.createRoot("Prefabs");
  prefabs.SetActive(false);
  g.StickerPrefab = &stickerTemplate(prefabs);
  g.BalloonPrefabs.clear();
  const auto& kinds = Atlas::instance().catalogue("Balloons");
  for (size_t k = 0; k < kinds.size(); ++k)
    g.BalloonPrefabs.push_back(&balloonTemplate(prefabs, k, kinds[k], typing));

  // The delete box sits centred just above the panel, below the world origin where new
  // stickers and balloons appear; its area is in the middle of its picture.
  for (GameObject* look : {c.DeleteBoxOff, c.DeleteBoxOn})
    if (auto* rt = look ? look->getComponent<RectTransform>() : nullptr) rt->setPivot({0.5f, 0.5f});
  if (GameObject* box = c.DeleteBoxOff) {
    box->setTag(deletebox::kTag);
    box->addComponent<BoxArea>().size = {kDeleteBoxAreaSide, kDeleteBoxAreaSide};
  }

  bindList(g.StickerGrid, g, [&g] { g.StickerOn(); });
  bindList(balloonPanel.findChild("balloonList/BalloonGrid"), g, [&g] { g.BalloonOn(); });
}

}  // namespace lumi
