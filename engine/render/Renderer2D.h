#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace eng {

struct Sprite;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct TextParams {
  std::string_view text;       // UTF-8; rich-text subset: <b>..</b>, <color=#RRGGBB>..</color>
  float fontSize = 40;         // window pixels
  Color color = Color::black();
  TextAnchor align = TextAnchor::MiddleCenter;
  bool wrap = true;            // wrap at word (or, for Korean, syllable) boundaries
  bool bold = false;
  bool richText = true;
  float lineSpacing = 1.0f;
  Rect box;                    // window pixels, x, y top-left
};

// Drawing in window pixels (origin top-left, y down), used by renderables.
class Renderer2D {
 public:
  virtual ~Renderer2D() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The sprite stretched into dst; tint multiplies (alpha included). src, when given, is the
  // part of the sprite to draw as fractions 0..1 of its width and height (fill amounts).
  virtual void drawSprite(const Sprite& sprite, const Rect& dst, Color tint,
                          const Rect* src = nullptr) = 0;
  // Nine-slice: the sprite's borders keep their size (times borderScale), the middle stretches.
  virtual void drawSpriteSliced(const Sprite& sprite, const Rect& dst, Color tint,
                                float borderScale = 1.0f) = 0;
  virtual void fillRect(const Rect& dst, Color color) = 0;
  virtual void drawText(const TextParams& params) = 0;
  // Size the text needs (window pixels) when wrapped at maxWidth (0: no wrapping).
  virtual Vec2 measureText(const TextParams& params, float maxWidth) = 0;
  // The window pixels drawText(params) may paint, when the renderer can tell; nullopt: it
  // cannot, and a caller must assume the whole clip.
  virtual std::optional<Rect> textBounds(const TextParams&) { return std::nullopt; }
  // The pieces drawSpriteSliced(sprite, dst, ...) copies, each with whether it paints the
  // same pixels when cut by a clip (false: a redraw must take the piece whole). The default
  // is one piece, the whole rectangle, that may not be cut.
  struct SlicePiece {
    Rect dst;
    bool cutSafe = false;
  };
  virtual void slicePieces(const Sprite&, const Rect& dst, float /*borderScale*/,
                           std::vector<SlicePiece>& out) {
    out.assign(1, SlicePiece{dst, false});
  }
  // True when drawSprite draws every stretched or mirrored copy from a picture made once at
  // the size it is drawn (so a clip that cuts it paints the same pixels as the whole copy
  // does there); false: such a copy samples its source afresh under each clip, and a redraw
  // must take it whole.
  virtual bool scaledCopiesCutSafe() const { return false; }
  // A rectangle of window pixels that drawSprite(sprite, dst, tint, src) paints wholly
  // opaque, whatever lay under it, so that what was drawn before it there cannot show
  // (empty: none known, the default).
  virtual Rect opaqueArea(const Sprite&, const Rect& /*dst*/, Color /*tint*/, const Rect* /*src*/) {
    return {};
  }
  // Clipping rectangles nest: each push intersects with the current one.
  virtual void pushClip(const Rect& rect) = 0;
  virtual void popClip() = 0;
};

}  // namespace eng
