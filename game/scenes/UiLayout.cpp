/*
 * Builds interface parts in code, in two layers. elementPivot and fill add a named child with its
 * rectangle; image, plain and text then put a graphic on an object that already has one. The
 * button, toggle, backdrop and board helpers combine these. Pictures and letters laid over a
 * control have their raycast target off, so presses reach the graphic underneath. The returned
 * references let a caller adjust a part after it is built.
 */
#include "game/scenes/UiLayout.h"

#include <lumidoll/art/ui_sprites.h>

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/Atlas.h"

using namespace eng;

namespace lumi::ui {

// The size in canvas units at 100 units per sprite unit: a picture 300 pixels wide at 200 pixels
// per unit gives 150 at scale 1. The fallback is returned as it is, without the scale.
Vec2 nativeSize(const std::string& sprite, float scale, Vec2 fallback) {
  if (!Atlas::instance().has(sprite)) return fallback;
  const Sprite* s = Atlas::instance().find(sprite);
  float k = 100.0f / s->ppu * scale;
  return {s->rect.w * k, s->rect.h * k};
}

GameObject& elementPivot(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot,
                         Vec2 pos, Vec2 size) {
  GameObject& o = parent.addChild(name);
  auto& rt = o.addComponent<RectTransform>();
  rt.place(anchor, pos, size, pivot);
  return o;
}

// The anchor doubles as the pivot, so {0, 1} with a zero position puts the top-left corner in the
// parent's top-left corner, and {0.5, 0.5} centres the element.
GameObject& element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  return elementPivot(parent, name, anchor, anchor, pos, size);
}

// The four numbers are insets from the parent's edges, so the child follows the parent's size.
GameObject& fill(GameObject& parent, const std::string& name, float left, float top, float right,
                 float bottom) {
  GameObject& o = parent.addChild(name);
  auto& rt = o.addComponent<RectTransform>();
  rt.stretchToParent();
  rt.setOffsets(left, top, right, bottom);
  return o;
}

Image& image(GameObject& obj, const std::string& sprite, Color tint) {
  auto& img = obj.addComponent<Image>();
  img.setSprite(sprite);
  img.setColor(tint);
  // A sprite with a border on any side is drawn sliced. A caller that wants another type must set
  // it after this call.
  if (const Sprite* s = img.sprite())
    if (s->border[0] + s->border[1] + s->border[2] + s->border[3] > 0)
      img.type = Image::Type::Sliced;
  return img;
}

void backdrop(GameObject& canvas, const std::string& sprite) {
  GameObject& background = fill(canvas, "Background");
  Image& gradient = image(background, sprite);
  gradient.bleed = Image::kBleedAll;
  gradient.raycastTarget = false;
  // Added after the gradient so that the hearts lie over it.
  GameObject& hearts = fill(canvas, "Hearts");
  Image& tiles = image(hearts, lumi::art::ui::kBackdropHearts);
  tiles.type = Image::Type::Tiled;
  tiles.tileUnits = 360;  // drawn at 300 to keep the first screens' page small
  tiles.bleed = Image::kBleedAll;
  tiles.raycastTarget = false;
}

Image& plain(GameObject& obj, Color color) {
  auto& img = obj.addComponent<Image>();
  img.setColor(color);
  return img;
}

// The least size is 60 percent of the asked one, rounded down: 46 may shrink to 27.
Text& text(GameObject& obj, const eng::Msg& s, float size, Color color, TextAnchor align,
           bool bold) {
  auto& t = obj.addComponent<Text>();
  t.setText(s);
  t.fontSize = size;
  // Longer words (another language's) shrink to fit their box, wrapping as they go.
  t.minFontSize = std::floor(size * 0.6f);
  t.setColor(color);
  t.alignment = align;
  t.bold = bold;
  t.raycastTarget = false;
  return t;
}

// The letters go on a child that fills the object, so the object can carry its own picture.
Text& label(GameObject& obj, const eng::Msg& s, float size, Color color, bool bold) {
  return text(fill(obj, "Text"), s, size, color, TextAnchor::MiddleCenter, bold);
}

Button& button(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
               Vec2 pos, Vec2 size, std::function<void()> handler, const Component* owner) {
  GameObject& o = element(parent, name, anchor, pos, size);
  auto& img = image(o, sprite);
  // Only unsliced pictures keep their proportions; a sliced one stretches to the whole size given.
  img.preserveAspect = img.type == Image::Type::Simple;
  auto& b = o.addComponent<Button>();
  b.targetGraphic = &img;
  // The handler is tied to the owner's life token. Without an owner it is not connected and only
  // an error is logged.
  if (handler && owner)
    b.onClick().connect(std::move(handler), owner->lifeToken());
  else if (handler)
    Log::error("button " + name + " has a handler but no owner to bind it to");
  return b;
}

Button& textButton(GameObject& parent, const std::string& name, const eng::Msg& caption,
                   bool primary, Vec2 anchor, Vec2 pos, Vec2 size, std::function<void()> handler,
                   const Component* owner) {
  Button& b = button(parent, name, primary ? art::ui::kBtnText : art::ui::kBtnTextAlt, anchor, pos, size,
                     std::move(handler), owner);
  label(b.gameObject(), caption, 46, primary ? Color::white() : kInk);
  return b;
}

Toggle& toggle(GameObject& parent, const std::string& name, const std::string& offSprite,
               const std::string& onSprite, Vec2 anchor, Vec2 pos, Vec2 size, bool on) {
  GameObject& o = element(parent, name, anchor, pos, size);
  auto& bg = image(o, offSprite);
  bg.preserveAspect = true;
  GameObject& check = fill(o, "Checkmark");
  auto& mark = image(check, onSprite);
  mark.preserveAspect = true;
  mark.raycastTarget = false;
  auto& t = o.addComponent<Toggle>();
  t.targetGraphic = &bg;
  t.graphic = &mark;
  // Sets the starting state without running listeners.
  t.setIsOnWithoutNotify(on);
  return t;
}

// Returns the full-canvas dimmer, which is what callers show and hide; content belongs in the
// frame, handed out through the optional pointer. The child name "Frame" matters, since buttons
// are looked up by the path "Frame/OkBtn".
GameObject& board(GameObject& canvas, const std::string& name, const eng::Msg& title, Vec2 size,
                  GameObject** frame, bool small) {
  GameObject& dim = fill(canvas, name);
  // A raycast target: presses never reach what lies below. It covers the bars too.
  plain(dim, kDimColor).bleed = Image::kBleedAll;
  GameObject& f = element(dim, "Frame", {0.5f, 0.5f}, {0, 0}, size);
  image(f, small ? art::ui::kBoardSmall : art::ui::kBoard);
  if (!title.empty()) {
    // The ribbon's centre lies 10 units below the frame's top edge, so its 150 units of height
    // reach 65 above it.
    GameObject& ribbon = elementPivot(f, "Title", {0.5f, 1.0f}, {0.5f, 0.5f}, {0, -10}, {620, 150});
    image(ribbon, art::ui::kBoardTitle);
    label(ribbon, title, 52, Color::white());
  }
  if (frame) *frame = &f;
  // A board starts hidden.
  dim.SetActive(false);
  return dim;
}

}  // namespace lumi::ui
