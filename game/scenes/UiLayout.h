#pragma once
// Small helpers the scene builders use to lay out UI the way a scene editor would.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace lumi::ui {

// Colours of the interface.
inline constexpr eng::Color kInk = eng::Color::fromBytes(92, 58, 76);  // text on light
inline constexpr eng::Color kInkSoft = eng::Color::fromBytes(140, 104, 122);
inline constexpr eng::Color kCream = eng::Color::fromBytes(255, 248, 240);
inline constexpr eng::Color kDimColor = eng::Color::fromBytes(60, 30, 50, 140);

// A sprite's own size in canvas units (its pixels at 100 per world unit), times scale;
// fallback when the sprite is missing.
eng::Vec2 nativeSize(const std::string& sprite, float scale = 1.0f,
                     eng::Vec2 fallback = {200, 200});

// A UI child with a rectangle: anchored at a point of the parent (fractions), its pivot
// at the same fractions unless given, at pos from that anchor, of the given size.
eng::GameObject& element(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                         eng::Vec2 pos, eng::Vec2 size);
eng::GameObject& elementPivot(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                              eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size);
// A UI child filling its parent (with insets left, top, right, bottom).
eng::GameObject& fill(eng::GameObject& parent, const std::string& name, float left = 0,
                      float top = 0, float right = 0, float bottom = 0);

// A screen's background on every window shape: the gradient `sprite` stretched to all four
// edges of the window, and the hearts and stars repeated over it, never cut off at a bar.
// Children "Background" and "Hearts" of canvas, first in drawing order.
void backdrop(eng::GameObject& canvas, const std::string& sprite);

// An image of an atlas sprite; sliced when the sprite has nine-slice borders.
eng::Image& image(eng::GameObject& obj, const std::string& sprite,
                  eng::Color tint = eng::Color::white());
eng::Image& plain(eng::GameObject& obj, eng::Color color);
eng::Text& text(eng::GameObject& obj, const eng::Msg& text, float size, eng::Color color = kInk,
                eng::TextAnchor align = eng::TextAnchor::MiddleCenter, bool bold = false);
// A label child filling obj.
eng::Text& label(eng::GameObject& obj, const eng::Msg& text, float size, eng::Color color = kInk,
                 bool bold = true);

// A button with a sprite face, bound to handler while owner lives (a handler needs an owner).
eng::Button& button(eng::GameObject& parent, const std::string& name, const std::string& sprite,
                    eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, std::function<void()> handler,
                    const eng::Component* owner);
// A wide pill button with a text label.
eng::Button& textButton(eng::GameObject& parent, const std::string& name, const eng::Msg& caption,
                        bool primary, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                        std::function<void()> handler, const eng::Component* owner);
// A toggle whose background is offSprite and checkmark onSprite.
eng::Toggle& toggle(eng::GameObject& parent, const std::string& name, const std::string& offSprite,
                    const std::string& onSprite, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                    bool on);

// A board over the scene: a dim backdrop filling the canvas that swallows presses, and a
// framed board of the given size in its middle with a title. Returns the board root (the
// dim object, which the shell shows and hides); content goes in *frame.
eng::GameObject& board(eng::GameObject& canvas, const std::string& name, const eng::Msg& title,
                       eng::Vec2 size, eng::GameObject** frame, bool small = false);

}  // namespace lumi::ui
