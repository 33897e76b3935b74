/*
 * Draws images and labels into window rectangles that the caller supplies, scaling canvas units by
 * the pixels-per-unit it passes. Setters only store state, which the next draw reads. Both draw
 * methods take the tinted colour and stop when it is fully transparent. An image then fits its
 * sprite's aspect and takes one path by type, moving edges out to the window where that path
 * supports bleed. A label may shrink first, and records the size it settled on for the getters.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Atlas.h"
#include "engine/render/Viewport.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {
nlohmann::json colorBytes(Color c) {
  return {Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), Color::toByte(c.a)};
}

}  // namespace

// Each edge is tested on its own, so a rectangle touching one canvas side grows only there. With
// the canvas spanning x 100 to 1180 in a 1280 pixel window, left 100 becomes -1 and right 1180
// becomes 1281 when nothing is added beyond. The min and max keep an edge that is already outside
// the window from being pulled back in.
Rect bleedToWindow(Rect r, unsigned edges, const float beyond[4]) {
  const Rect c = Viewport::canvasRectInWindow();
  const float w = float(Viewport::windowWidth()), h = float(Viewport::windowHeight());
  float left = r.x, top = r.y, right = r.x + r.w, bottom = r.y + r.h;
  if ((edges & Image::kBleedLeft) && std::abs(left - c.x) <= 1)
    left = std::min(left, 0.0f) - 1 - beyond[0];
  if ((edges & Image::kBleedTop) && std::abs(top - c.y) <= 1)
    top = std::min(top, 0.0f) - 1 - beyond[1];
  if ((edges & Image::kBleedRight) && std::abs(right - (c.x + c.w)) <= 1)
    right = std::max(right, w) + 1 + beyond[2];
  if ((edges & Image::kBleedBottom) && std::abs(bottom - (c.y + c.h)) <= 1)
    bottom = std::max(bottom, h) + 1 + beyond[3];
  return {left, top, right - left, bottom - top};
}

void Graphic::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
}

void Graphic::setTransitionTint(Color c) {
  if (c == tint_) return;
  tint_ = c;
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

void Image::setSprite(const Sprite* s) {
  if (s == sprite_) return;
  sprite_ = s;
}

void Image::setSprite(const std::string& name) { setSprite(Atlas::instance().find(name)); }

void Image::setFillAmount(float f) {
  // Clamped before the comparison, so 1.5 on a full image counts as no change, and draw() can use
  // the value directly as a share of the width.
  f = clamp01(f);
  if (f == fillAmount_) return;
  fillAmount_ = f;
}

void Image::draw(Renderer2D& r, const Rect& w, float ppu) {
  Color col = drawColor();
  if (col.a <= 0) return;
  Rect dst = w;
  if (sprite_ && preserveAspect && sprite_->rect.h > 0 && w.h > 0) {
    float aspect = sprite_->rect.w / sprite_->rect.h;
    // The rectangle is wider than the sprite's shape, so height decides; otherwise width does. A
    // 200x100 sprite in a 300x300 box becomes 300x150, moved down 75 to stay centred.
    if (w.w / w.h > aspect) {
      dst.w = w.h * aspect;
      dst.x = w.x + (w.w - dst.w) / 2;
    } else {
      dst.h = w.w / aspect;
      dst.y = w.y + (w.h - dst.h) / 2;
    }
  }
  // Rectangle and sprite are cut by the same share, so the picture is revealed rather than
  // squeezed: 0.25 of a 400 pixel bar draws 100 pixels with the sprite's left quarter. This path
  // returns before the bleed code.
  if (type == Type::Filled) {
    if (fillAmount_ <= 0) return;
    dst.w *= fillAmount_;
    if (!sprite_) {
      r.fillRect(dst, col);
      return;
    }
    Rect src{0, 0, fillAmount_, 1};
    r.drawSprite(*sprite_, dst, col, &src);
    return;
  }
  if (!sprite_) {
    const float none[4] = {0, 0, 0, 0};
    if (bleed) dst = bleedToWindow(dst, bleed, none);
    r.fillRect(dst, col);
  } else if (type == Type::Tiled) {
    drawTiles(r, dst, col, ppu);
  } else if (type == Type::Sliced) {
    if (bleed) {
      // Same order as the edges in bleedToWindow (left, top, right, bottom), in window pixels.
      const float borders[4] = {sprite_->border[0] * ppu, sprite_->border[1] * ppu,
                                sprite_->border[2] * ppu, sprite_->border[3] * ppu};
      dst = bleedToWindow(dst, bleed, borders);
    }
    // A sprite pixel is one canvas unit.
    r.drawSpriteSliced(*sprite_, dst, col, ppu);
  } else {
    if (bleed) {
      const float none[4] = {0, 0, 0, 0};
      dst = bleedToWindow(dst, bleed, none);
    }
    r.drawSprite(*sprite_, dst, col);
  }
}

void Image::drawTiles(Renderer2D& r, const Rect& w, Color col, float ppu) {
  if (sprite_->rect.w <= 0 || sprite_->rect.h <= 0) return;
  const float tw = (tileUnits > 0 ? tileUnits : sprite_->rect.w) * ppu;
  const float th = tw * sprite_->rect.h / sprite_->rect.w;
  // Too small to see as tiles; also keeps the loop below bounded.
  if (tw < 2 || th < 2) return;
  const float none[4] = {0, 0, 0, 0};
  const Rect area = bleed ? bleedToWindow(w, bleed, none) : w;
  // One tile is centred on the rectangle's centre; the rest follow from it in both ways.
  const float cx = w.x + w.w / 2 - tw / 2, cy = w.y + w.h / 2 - th / 2;
  // Steps back by whole tiles to the first one that starts at or before the area's edge. With cx
  // 350, tiles of 300 and the area at -1, that is two steps, to -250. Starting from w's centre
  // rather than the area's keeps bleed from shifting the pattern.
  const float x0 = cx - std::ceil((cx - area.x) / tw) * tw;
  const float y0 = cy - std::ceil((cy - area.y) / th) * th;
  // Outer tiles usually overhang the area, so they are cut here; the popClip() after the loops
  // must stay paired with this.
  r.pushClip(area);
  // Whole-pixel edges, each tile meeting the next, so that no seam shows between them.
  for (int j = 0; y0 + j * th < area.y + area.h; ++j) {
    const float top = std::round(y0 + j * th), bottom = std::round(y0 + (j + 1) * th);
    for (int i = 0; x0 + i * tw < area.x + area.w; ++i) {
      const float left = std::round(x0 + i * tw), right = std::round(x0 + (i + 1) * tw);
      r.drawSprite(*sprite_, {left, top, right - left, bottom - top}, col);
    }
  }
  r.popClip();
}

void Image::dump(nlohmann::json& out) const {
  out["sprite"] = sprite_ ? sprite_->name : "";
  out["color"] = colorBytes(color_);
  out["fillAmount"] = fillAmount_;
}

void Text::setText(Msg m) {
  // m is moved from here, so the string must be read from message_.
  message_ = std::move(m);
  text_ = message_.str();
}

void Text::draw(Renderer2D& r, const Rect& w, float ppu) {
  Color col = drawColor();
  // Leaves the recorded drawn size and measurements as the last full draw set them.
  if (text_.empty() || col.a <= 0) return;
  TextParams p;
  p.text = text_;
  p.fontSize = fontSize * ppu;
  p.color = col;
  p.align = alignment;
  p.wrap = wrap;
  p.bold = bold;
  p.richText = richText;
  p.lineSpacing = lineSpacing;
  p.box = w;
  float size = fontSize;
  if (minFontSize > 0 && ppu > 0) {
    // From 40 with a minimum of 37.5 this measures 40, 39 and 38, then stops unmeasured at 37.5. A
    // fontSize at or below the minimum skips the loop and is kept as it is.
    for (; size > minFontSize; size = std::max(minFontSize, size - 1)) {
      p.fontSize = size * ppu;
      drawnNeed_ = r.measureText(p, wrap ? w.w : 0);
      drawnBox_ = {w.w, w.h};
      if (drawnNeed_.x <= w.w + 0.5f && drawnNeed_.y <= w.h + 0.5f) break;
    }
    p.fontSize = size * ppu;
    // At the smallest size the loop did not measure: what it takes there.
    if (size <= minFontSize) {
      drawnNeed_ = r.measureText(p, wrap ? w.w : 0);
      drawnBox_ = {w.w, w.h};
    }
  }
  drawnFontSize_ = size;
  r.drawText(p);
}

void Text::dump(nlohmann::json& out) const {
  out["text"] = text_;
  out["color"] = colorBytes(color_);
}

}  // namespace eng
