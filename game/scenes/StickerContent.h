#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

class girl2;
class Control;

namespace lumi {

// The sprite renderer of a placed sticker. Its sorting order is the sticker counter's, as
// the game keeps it (1, 2, 3, ...); it draws in the stickers' own layer, above the whole
// figure and below the balloons and the interface, in that order.
class StickerRenderer : public eng::SpriteRenderer {
 public:
  static constexpr int kLayer = 100;  // above the figure's highest part
  // Orders beyond the span draw together at its end, in child order (a dragged sticker is
  // also the last child, so it stays on top).
  static constexpr int kLayerSpan = 799;
  std::unique_ptr<eng::Component> clone() const override {
    return std::make_unique<StickerRenderer>(*this);
  }
  int renderOrder() const override;
};

// Keeps a balloon's text inside its body: the longer the text, the smaller its letters,
// down to a least size. On the balloon's label, beside its Text.
class BalloonTextFit : public eng::Component {
  ENG_COMPONENT(BalloonTextFit)
 public:
  static constexpr float kSmallest = 18;  // canvas units
  float largest = 40;
  float smallest = kSmallest;
  void Start() override { Update(); }
  void Update() override;

 private:
  std::string fitted_;
  bool done_ = false;
};

// Balloons draw over every sticker, below the interface.
inline constexpr int kBalloonOrder = 900;

// The stickers and balloons of the dressing room: the hidden templates (root "Prefabs"),
// the balloon parent "Balloon2" beside "Sticker2", the balloon text component ("TextInput"),
// the delete box's tag and trigger area, and the bindings of the sticker list (g's
// StickerGrid) and of the balloon list in balloonPanel. Fills the matching fields of g.
void buildStickerContent(eng::Scene& scene, girl2& g, Control& c, eng::GameObject& balloonPanel);

}  // namespace lumi
