/*
 * Places an atlas sprite in the world and hands it to the renderer as a window rectangle. The path
 * runs from worldBounds(), which applies pivot, pixels per unit and scale, through windowRect() to
 * render(), which adds the mirroring. Position and scale are all it takes from the transform.
 */
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Viewport.h"

namespace eng {

SpriteRenderer::SpriteRenderer(const std::string& spriteName, int order) : sortingOrder(order) {
  setSprite(spriteName);
}

void SpriteRenderer::setSprite(const std::string& name) {
  sprite = Atlas::instance().find(name);
}

Rect SpriteRenderer::worldBounds() const {
  if (!sprite) return {};
  Vec3 pos = transform().position();
  Vec3 scale = transform().lossyScale();
  // The pivot is measured from the rectangle's top-left corner, y down.
  float left = -sprite->pivot.x / sprite->ppu;
  // With pivot.y 25, height 100 and ppu 100 the bottom lies at -0.75 and the top at 0.25, relative
  // to the object.
  float bottom = (sprite->pivot.y - sprite->rect.h) / sprite->ppu;
  float w = sprite->rect.w / sprite->ppu, h = sprite->rect.h / sprite->ppu;
  float x0 = pos.x + left * scale.x, x1 = pos.x + (left + w) * scale.x;
  float y0 = pos.y + bottom * scale.y, y1 = pos.y + (bottom + h) * scale.y;
  // A negative scale swaps the edges, so they are put in order again; the mirroring itself is left
  // to render().
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Rect SpriteRenderer::windowRect() const {
  Rect b = worldBounds();
  if (b.w == 0 && b.h == 0) return {};
  // World y runs up and window y down, so the upper world edge gives the window's top.
  Vec2 topLeft = Viewport::worldToWindow({b.x, b.y + b.h});
  float px = Viewport::scale() * Viewport::kUnitsPerWorld;
  return {topLeft.x, topLeft.y, b.w * px, b.h * px};
}

void SpriteRenderer::render(Renderer2D& r) {
  if (!sprite || color.a <= 0) return;
  Rect dst = windowRect();
  if (dst.w <= 0 || dst.h <= 0) return;
  // A negative scale mirrors; the renderer mirrors a rectangle with a negative extent.
  Vec3 scale = transform().lossyScale();
  // A negative scale and a flip cancel each other. Mirrored, x 10 with width 20 becomes x 30 with
  // width -20, covering the same pixels.
  if ((scale.x < 0) != flipX) {
    dst.x += dst.w;
    dst.w = -dst.w;
  }
  if ((scale.y < 0) != flipY) {
    dst.y += dst.h;
    dst.h = -dst.h;
  }
  r.drawSprite(*sprite, dst, color);
}

void SpriteRenderer::dump(nlohmann::json& out) const {
  out["sprite"] = sprite ? nlohmann::json(sprite->name) : nlohmann::json(nullptr);
  out["color"] = {Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b),
                  Color::toByte(color.a)};
  out["sortingOrder"] = sortingOrder;
}

}  // namespace eng
