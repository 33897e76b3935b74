#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/platform/Language.h"
#include "engine/render/Renderer2D.h"

namespace eng {

struct Sprite;
class RectTransform;

// Something a canvas draws in its element's rectangle. With raycastTarget, the element
// takes pointer presses while it is shown (and covers what lies below it).
class Graphic : public Component {
 public:
  bool raycastTarget = true;

  Color color() const { return color_; }
  void setColor(Color c);

  // A second colour that multiplies the first while drawing: buttons darken while pressed
  // and toggles fade their checkmark with it, without touching color().
  Color transitionTint() const { return tint_; }
  void setTransitionTint(Color c);
  Color drawColor() const { return color_ * tint_; }

  RectTransform* rectTransform() const;
  // Draws into the element's window rectangle; pixelsPerUnit is window pixels per canvas unit
  // of this element (the canvas scale times the element's own scale).
  virtual void draw(Renderer2D& r, const Rect& windowRect, float pixelsPerUnit) = 0;
  // Whether it may draw past the canvas's edges (into the bars of a window of another shape).
  virtual bool bleeds() const { return false; }

 protected:
  Color color_ = Color::white();
  Color tint_ = Color::white();
};

// A sprite or a plain colour. Filled images show only part of the sprite: a horizontal fill
// from the left edge (progress bars). Tiled images repeat the sprite side by side over their
// rectangle (a seamless pattern), tileUnits canvas units wide, laid out from the rectangle's
// centre so the pattern sits the same on every window shape.
class Image : public Graphic {
  ENG_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced, Filled, Tiled };
  Type type = Type::Simple;
  bool preserveAspect = false;
  // Tiled: a tile's width in canvas units (its height keeps the sprite's aspect); 0: the
  // sprite's own pixel size.
  float tileUnits = 0;
  // Edges that, where they lie on the canvas's edge, carry on to the window's edge, so that a
  // window of another shape than the canvas shows no bar beside them: a plain colour (the dim
  // behind a board) fills the bar, a simple sprite stretches into it, a tiled one carries its
  // tiles on into it; a sliced sprite stretches its middle into it and puts that
  // edge's border past the window's edge (a panel that meets the canvas's bottom has no
  // bottom border on any window).
  enum Edge : unsigned {
    kBleedLeft = 1,
    kBleedTop = 2,
    kBleedRight = 4,
    kBleedBottom = 8,
    kBleedAll = 15
  };
  unsigned bleed = 0;
  bool bleeds() const override { return bleed != 0; }

  const Sprite* sprite() const { return sprite_; }
  void setSprite(const Sprite* s);
  // Looks the sprite up in the atlas (an error line and no sprite when it is missing).
  void setSprite(const std::string& name);
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);

  void draw(Renderer2D& r, const Rect& windowRect, float pixelsPerUnit) override;
  void dump(nlohmann::json& out) const override;

 private:
  void drawTiles(Renderer2D& r, const Rect& windowRect, Color color, float pixelsPerUnit);

  const Sprite* sprite_ = nullptr;
  float fillAmount_ = 1.0f;
};

// r with each edge in `edges` (Image::kBleed* bits) that lies on an edge of the canvas (within a
// pixel) moved out to the window's edge plus `beyond` pixels (l, t, r, b), and a pixel more so
// that no rounding leaves a line.
Rect bleedToWindow(Rect r, unsigned edges, const float beyond[4]);

// A label: UTF-8 with the Korean font, rich-text subset <b> and <color=#RRGGBB>.
class Text : public Graphic {
  ENG_COMPONENT(Text)
 public:
  Text() { color_ = Color::black(); }
  float fontSize = 40;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool richText = true;
  bool bold = false;
  float lineSpacing = 1.0f;
  // Above 0: letters shrink from fontSize down to this size, whole units at a time, until the
  // text fits its rectangle (as measured with the real font when it is drawn).
  float minFontSize = 0;

  // What it shows, in the current language.
  const std::string& text() const { return text_; }
  // A literal (a std::string converts to one) or a tr() text, kept so that a change of
  // language reads it again (relocalize()).
  void setText(Msg m);
  const Msg& message() const { return message_; }
  void relocalize() { text_ = message_.str(); }
  // The size the letters were last drawn at (canvas units); fontSize until drawn.
  float drawnFontSize() const { return drawnFontSize_ > 0 ? drawnFontSize_ : fontSize; }
  // With minFontSize: the size (window pixels) the text took when last drawn, beside its box.
  Vec2 drawnNeed() const { return drawnNeed_; }
  Vec2 drawnBox() const { return drawnBox_; }

  void draw(Renderer2D& r, const Rect& windowRect, float pixelsPerUnit) override;
  void dump(nlohmann::json& out) const override;

 private:
  Msg message_;
  std::string text_;
  float drawnFontSize_ = 0;
  Vec2 drawnNeed_{}, drawnBox_{};
};

}  // namespace eng
