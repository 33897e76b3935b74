#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

struct Sprite;
class Renderer2D;

// Carries the scene's background into the letterbox bars, so that a window of another shape
// than the canvas (a tall phone, a wide monitor) shows no bars: each bar is filled with the
// background's outermost row or column of pixels, stretched out to the window's edge, which
// meets the background drawn on the canvas without a step. The picture is `sprite` with
// `tint`, or, when `follow` is set, that renderer's sprite and colour as they are now. The
// last one enabled counts.
class WindowBackdrop : public Component {
  ENG_COMPONENT(WindowBackdrop)
 public:
  const Sprite* sprite = nullptr;
  Color tint = Color::white();
  Weak<SpriteRenderer> follow;

  void OnEnable() override;
  void OnDisable() override;
  void remap(const CloneMap& map) override;

  static WindowBackdrop* current();
  // Fills the parts of the window outside canvas (window pixels).
  void drawBars(Renderer2D& r, const Rect& canvas, int width, int height) const;
};

}  // namespace eng
