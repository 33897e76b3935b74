#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Renderer2D.h"

namespace eng {

// A Renderer2D that records the frame instead of drawing it. The frame renderer lets every
// renderable draw into a list, compares the list's hash with the one of the frame on screen
// to find frames that change nothing, and replays the list onto the real renderer only when
// something did change (or a capture needs the frame again).
class DrawList final : public Renderer2D {
 public:
  // measurer answers measureText (text layout needs the real fonts); it may be null, then
  // texts measure as empty.
  void reset(int width, int height, Renderer2D* measurer);

  int width() const override { return width_; }
  int height() const override { return height_; }
  void drawSprite(const Sprite& sprite, const Rect& dst, Color tint, const Rect* src) override;
  void drawSpriteSliced(const Sprite& sprite, const Rect& dst, Color tint,
                        float borderScale) override;
  void fillRect(const Rect& dst, Color color) override;
  void drawText(const TextParams& params) override;
  Vec2 measureText(const TextParams& params, float maxWidth) override;
  void pushClip(const Rect& rect) override;
  void popClip() override;

  void replay(Renderer2D& target) const;

  // Redrawing only part of the window. changedAreas() are rectangles of whole window pixels
  // outside which this list paints exactly what `before` paints (none: the same everywhere);
  // they may overlap. growAreas() grows them until no copy that samples its picture at a
  // scale (stretched, mirrored, nine-sliced) is cut by its edge, since a cut scaled copy
  // samples its source differently (unless the measurer draws such copies from pictures
  // already at their size), and joins those that then overlap. replayArea() replays, clipped to a
  // grown area, every command that paints in it from the last one that paints all of it
  // opaque (the measurer's opaqueArea; opaque fills). On a target that still shows `before`, the
  // result is the same pixels as a whole replay.
  std::vector<Rect> changedAreas(const DrawList& before) const;
  void growAreas(std::vector<Rect>& areas) const;
  void replayArea(Renderer2D& target, const Rect& area) const;
  // replayArea for the commands [from, to) only (the clips of those before still apply).
  void replayArea(Renderer2D& target, const Rect& area, size_t from, size_t to) const;
  // How many commands at the start are the same as before's, under the same clips.
  size_t samePrefix(const DrawList& before) const;
  // Covers the first n commands with their parameters and the output size.
  uint64_t prefixHash(size_t n) const;
  // Covers every command with its parameters and the output size.
  uint64_t hash() const;
  // The atlas pages the list draws from, each once, in the order first drawn.
  std::vector<int> pages() const;
  size_t size() const { return commands_.size(); }
  bool empty() const { return commands_.empty(); }
  void swap(DrawList& other) noexcept;

 private:
  enum class Op : uint8_t { Sprite, SpriteSrc, Sliced, Fill, Text, PushClip, PopClip };
  struct Command {
    Op op = Op::Fill;
    const Sprite* sprite = nullptr;
    Rect rect;
    Rect src;
    Color color;
    float scalar = 0;  // border scale, font size
    // Text: its bytes in text_, and the remaining text parameters.
    uint32_t textOffset = 0, textLength = 0;
    TextAnchor align = TextAnchor::MiddleCenter;
    bool wrap = false, bold = false, richText = false;
    float lineSpacing = 1;
  };
  static Command command(Op op);
  // The running hash state mixed with what c draws (shared by hash() and prefixHash()).
  uint64_t hashCommand(uint64_t state, const Command& c) const;
  bool sameCommand(size_t i, const DrawList& other, size_t j) const;
  // Per command: the clip in force (whole pixels) and a rectangle that holds every pixel it
  // may paint (already clipped).
  struct Footprint {
    Rect clip;
    Rect paint;
    Rect cover;  // painted wholly opaque, hiding everything drawn before it there
  };
  const std::vector<Footprint>& footprints() const;
  TextParams textParams(const Command& c) const;
  void replayOne(Renderer2D& target, const Command& c) const;
  int width_ = 0, height_ = 0;
  Renderer2D* measurer_ = nullptr;
  std::vector<Command> commands_;
  std::string text_;
  mutable std::vector<Footprint> footprints_;  // worked out once per recording
  // Parts of commands that a redraw must not cut: scaled or mirrored copies, stretched
  // nine-slice pieces that do not repeat the way they stretch.
  mutable std::vector<Rect> uncuttable_;
  mutable bool footprintsValid_ = false;
};

}  // namespace eng
