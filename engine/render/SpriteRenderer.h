#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/Atlas.h"
#include "engine/render/Renderable.h"

namespace eng {

// Draws one atlas sprite at its object's world position and scale, placed by the sprite's
// pivot and sized by its pixels per unit. The colour tints it (multiplies, alpha included).
// World sprites draw in ascending sortingOrder, ties in hierarchy order. Without a sprite
// (none set, or a name the atlas does not have) it draws nothing.
class SpriteRenderer : public Renderable {
  ENG_COMPONENT(SpriteRenderer)
 public:
  SpriteRenderer() = default;
  // Looks the sprite up by name (an error line names a missing one).
  explicit SpriteRenderer(const std::string& spriteName, int order = 0);

  const Sprite* sprite = nullptr;
  Color color = Color::white();
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  // Sets the sprite by atlas name; null (draws nothing) with an error line when missing.
  void setSprite(const std::string& name);
  // The window rectangle the sprite covers now (empty without a sprite).
  Rect windowRect() const;
  // The world-space bounds (x, y bottom-left), for hit tests of world objects.
  Rect worldBounds() const;

  int renderOrder() const override { return sortingOrder; }
  void render(Renderer2D& r) override;
  void dump(nlohmann::json& out) const override;
};

}  // namespace eng
