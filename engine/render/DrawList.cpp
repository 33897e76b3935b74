#include "engine/render/DrawList.h"

#include "engine/core/Compat.h"

namespace eng {
namespace {

// Word-wise FNV-style mixing: cheap enough to run over every command of every frame.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void word(uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
    h ^= h >> 29;
  }
  void f(float v) { word(compat::bit_cast<uint32_t>(v)); }
  void rect(const Rect& r) {
    word((uint64_t(compat::bit_cast<uint32_t>(r.x)) << 32) | compat::bit_cast<uint32_t>(r.y));
    word((uint64_t(compat::bit_cast<uint32_t>(r.w)) << 32) | compat::bit_cast<uint32_t>(r.h));
  }
  void color(const Color& c) {
    word((uint64_t(compat::bit_cast<uint32_t>(c.r)) << 32) | compat::bit_cast<uint32_t>(c.g));
    word((uint64_t(compat::bit_cast<uint32_t>(c.b)) << 32) | compat::bit_cast<uint32_t>(c.a));
  }
  void bytes(const char* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t v = 0;
      for (int k = 0; k < 8; ++k) v |= uint64_t(static_cast<unsigned char>(p[i + k])) << (8 * k);
      word(v);
    }
    uint64_t tail = n;
    for (int k = 0; i < n; ++i, ++k) tail ^= uint64_t(static_cast<unsigned char>(p[i])) << (8 * k);
    word(tail);
  }
};

}  // namespace

DrawList::Command DrawList::command(Op op) {
  Command c;
  c.op = op;
  return c;
}

void DrawList::reset(int width, int height, Renderer2D* measurer) {
  width_ = width;
  height_ = height;
  measurer_ = measurer;
  commands_.clear();
  text_.clear();
}

void DrawList::drawSprite(const Sprite& sprite, const Rect& dst, Color tint, const Rect* src) {
  Command c = command(src ? Op::SpriteSrc : Op::Sprite);
  c.sprite = &sprite;
  c.rect = dst;
  c.color = tint;
  if (src) c.src = *src;
  commands_.push_back(c);
}

void DrawList::drawSpriteSliced(const Sprite& sprite, const Rect& dst, Color tint,
                                float borderScale) {
  Command c = command(Op::Sliced);
  c.sprite = &sprite;
  c.rect = dst;
  c.color = tint;
  c.scalar = borderScale;
  commands_.push_back(c);
}

void DrawList::fillRect(const Rect& dst, Color color) {
  Command c = command(Op::Fill);
  c.rect = dst;
  c.color = color;
  commands_.push_back(c);
}

void DrawList::drawText(const TextParams& p) {
  Command c = command(Op::Text);
  c.rect = p.box;
  c.color = p.color;
  c.scalar = p.fontSize;
  c.textOffset = static_cast<uint32_t>(text_.size());
  c.textLength = static_cast<uint32_t>(p.text.size());
  c.align = p.align;
  c.wrap = p.wrap;
  c.bold = p.bold;
  c.richText = p.richText;
  c.lineSpacing = p.lineSpacing;
  text_.append(p.text);
  commands_.push_back(c);
}

Vec2 DrawList::measureText(const TextParams& params, float maxWidth) {
  return measurer_ ? measurer_->measureText(params, maxWidth) : Vec2{};
}

void DrawList::pushClip(const Rect& rect) {
  Command c = command(Op::PushClip);
  c.rect = rect;
  commands_.push_back(c);
}

void DrawList::popClip() {
  commands_.push_back(command(Op::PopClip));
}

void DrawList::replay(Renderer2D& target) const {
  for (const Command& c : commands_) {
    switch (c.op) {
      case Op::Sprite:
        target.drawSprite(*c.sprite, c.rect, c.color, nullptr);
        break;
      case Op::SpriteSrc:
        target.drawSprite(*c.sprite, c.rect, c.color, &c.src);
        break;
      case Op::Sliced:
        target.drawSpriteSliced(*c.sprite, c.rect, c.color, c.scalar);
        break;
      case Op::Fill:
        target.fillRect(c.rect, c.color);
        break;
      case Op::Text: {
        TextParams p;
        p.text = std::string_view(text_).substr(c.textOffset, c.textLength);
        p.fontSize = c.scalar;
        p.color = c.color;
        p.align = c.align;
        p.wrap = c.wrap;
        p.bold = c.bold;
        p.richText = c.richText;
        p.lineSpacing = c.lineSpacing;
        p.box = c.rect;
        target.drawText(p);
        break;
      }
      case Op::PushClip:
        target.pushClip(c.rect);
        break;
      case Op::PopClip:
        target.popClip();
        break;
    }
  }
}

uint64_t DrawList::hash() const {
  Hasher h;
  h.word((uint64_t(uint32_t(width_)) << 32) | uint32_t(height_));
  for (const Command& c : commands_) {
    h.word(static_cast<uint64_t>(c.op) | (uint64_t(c.align) << 8) | (uint64_t(c.wrap) << 16) |
           (uint64_t(c.bold) << 17) | (uint64_t(c.richText) << 18));
    h.word(reinterpret_cast<uintptr_t>(c.sprite));
    h.rect(c.rect);
    if (c.op == Op::SpriteSrc) h.rect(c.src);
    h.color(c.color);
    h.f(c.scalar);
    if (c.op == Op::Text) {
      h.f(c.lineSpacing);
      h.bytes(text_.data() + c.textOffset, c.textLength);
    }
  }
  return h.h;
}

void DrawList::swap(DrawList& other) noexcept {
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(measurer_, other.measurer_);
  commands_.swap(other.commands_);
  text_.swap(other.text_);
}

}  // namespace eng
