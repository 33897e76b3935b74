/*
 * Records a frame's draw calls as commands and works out how much of them a later frame must draw
 * again. Drawing calls append to commands_, with text bytes gathered in text_. The first query
 * that needs geometry walks the commands once, tracking clips, and caches what each one paints,
 * covers and must not have cut. A partial redraw goes from changedAreas(), which diffs two lists,
 * through growAreas() to replayArea(), all reading that cache. Recording has to be finished before
 * these queries, because reset() drops the cache and later draw calls do not.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Compat.h"
#include "engine/render/Atlas.h"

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
  // Mixes groups of eight bytes, low byte first whatever the machine's byte order, then a tail
  // that starts from the length: 11 bytes give one word, then 11 xored with the last three bytes.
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

bool isEmpty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

Rect intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect unite(const Rect& a, const Rect& b) {
  if (isEmpty(a)) return b;
  if (isEmpty(b)) return a;
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool overlaps(const Rect& a, const Rect& b) { return !isEmpty(intersect(a, b)); }

bool holds(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Whole pixels around r, one more on every side: renderers round positions either way.
Rect padded(const Rect& r, float pad = 1) {
  // Taking the smaller and larger edge turns a mirrored, negative extent into a normal one. An x
  // of 10.4 with a width of 5.2 spans 10.4 to 15.6, widens to 10 to 16, and with the pad becomes x
  // 9, width 8.
  float x0 = std::min(r.x, r.x + r.w), x1 = std::max(r.x, r.x + r.w);
  float y0 = std::min(r.y, r.y + r.h), y1 = std::max(r.y, r.y + r.h);
  x0 = std::floor(x0) - pad;
  y0 = std::floor(y0) - pad;
  return {x0, y0, std::ceil(x1) + pad - x0, std::ceil(y1) + pad - y0};
}

// Whole pixels surely inside r, one less on every side.
Rect inner(const Rect& r) {
  // Rounds the opposite way to padded(), so that a claim of full cover leaves out edge pixels the
  // renderer may not paint: 10.4 to 15.6 shrinks to 12 to 14.
  float x0 = std::ceil(std::min(r.x, r.x + r.w)) + 1, x1 = std::floor(std::max(r.x, r.x + r.w)) - 1;
  float y0 = std::ceil(std::min(r.y, r.y + r.h)) + 1, y1 = std::floor(std::max(r.y, r.y + r.h)) - 1;
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A clip as the renderer applies it: its edges rounded to whole pixels.
Rect wholeClip(const Rect& c) {
  float x0 = float(std::lround(c.x)), y0 = float(std::lround(c.y));
  float x1 = float(std::lround(c.x + c.w)), y1 = float(std::lround(c.y + c.h));
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

DrawList::Command DrawList::command(Op op) {
  Command c;
  c.op = op;
  return c;
}

// Starts a new recording. The measurer is kept as a bare pointer and asked again when footprints
// are worked out, so it has to outlive those queries and not just the drawing calls.
void DrawList::reset(int width, int height, Renderer2D* measurer) {
  width_ = width;
  height_ = height;
  measurer_ = measurer;
  commands_.clear();
  text_.clear();
  footprintsValid_ = false;
}

void DrawList::drawSprite(const Sprite& sprite, const Rect& dst, Color tint, const Rect* src) {
  // As a fill it names no atlas page, is not marked uncuttable, and can hide what lies beneath it
  // without a measurer. Mirrored or empty rectangles keep the sprite path, as does a tint below
  // full alpha.
  if (sprite.solidWhite && Color::toByte(tint.a) == 255 && dst.w > 0 && dst.h > 0 &&
      (!src || (src->w > 0 && src->h > 0))) {
    fillRect(dst, {tint.r, tint.g, tint.b, 1});
    return;
  }
  Command c = command(src ? Op::SpriteSrc : Op::Sprite);
  // Only the address is kept, so the sprite must stay alive and in place until the recording is
  // dropped; comparing and hashing also go by this address.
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
  // An offset is stored rather than a pointer, since appending may move the buffer that all texts
  // of a recording share.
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

// The returned text is a view into text_, good only until the list records more text, is reset or
// is swapped.
TextParams DrawList::textParams(const Command& c) const {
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
  return p;
}

void DrawList::replayOne(Renderer2D& target, const Command& c) const {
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
    case Op::Text:
      target.drawText(textParams(c));
      break;
    case Op::PushClip:
      target.pushClip(c.rect);
      break;
    case Op::PopClip:
      target.popClip();
      break;
  }
}

void DrawList::replay(Renderer2D& target) const {
  for (const Command& c : commands_) replayOne(target, c);
}

// Texts are compared by content, not by offset, because a longer string earlier in one list shifts
// every later offset. The clip is left out; callers compare it through the footprints.
bool DrawList::sameCommand(size_t i, const DrawList& other, size_t j) const {
  const Command& a = commands_[i];
  const Command& b = other.commands_[j];
  if (a.op != b.op || a.sprite != b.sprite || !(a.rect == b.rect) || !(a.color == b.color) ||
      a.scalar != b.scalar)
    return false;
  if (a.op == Op::SpriteSrc && !(a.src == b.src)) return false;
  if (a.op == Op::Text)
    return a.align == b.align && a.wrap == b.wrap && a.bold == b.bold &&
           a.richText == b.richText && a.lineSpacing == b.lineSpacing &&
           std::string_view(text_).substr(a.textOffset, a.textLength) ==
               std::string_view(other.text_).substr(b.textOffset, b.textLength);
  return true;
}

const std::vector<DrawList::Footprint>& DrawList::footprints() const {
  if (footprintsValid_) return footprints_;
  std::vector<Footprint>& out = footprints_;
  out.assign(commands_.size(), Footprint{});
  uncuttable_.clear();
  std::vector<SlicePiece> pieces;
  auto keepWhole = [&](const Rect& r, const Rect& clip) {
    Rect c = intersect(r, clip);
    if (!isEmpty(c)) uncuttable_.push_back(c);
  };
  const Rect window{0, 0, float(width_), float(height_)};
  const bool scaledCutSafe = measurer_ && measurer_->scaledCopiesCutSafe();
  std::vector<Rect> clips;  // as pushed, before rounding
  auto current = [&] { return clips.empty() ? window : intersect(wholeClip(clips.back()), window); };
  for (size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    Footprint& f = out[i];
    if (c.op == Op::PushClip)
      clips.push_back(clips.empty() ? c.rect : intersect(c.rect, clips.back()));
    else if (c.op == Op::PopClip && !clips.empty())
      clips.pop_back();
    f.clip = current();
    Rect paint;
    switch (c.op) {
      case Op::Fill:
        if (c.rect.w > 0 && c.rect.h > 0) paint = padded(c.rect);
        if (Color::toByte(c.color.a) == 255) f.cover = intersect(inner(c.rect), f.clip);
        break;
      case Op::Sprite:
      case Op::SpriteSrc: {
        paint = padded(c.rect);
        float sw = c.sprite->rect.w, sh = c.sprite->rect.h;
        if (c.op == Op::SpriteSrc) {
          sw *= c.src.w;
          sh *= c.src.h;
        }
        if (measurer_)
          f.cover = intersect(measurer_->opaqueArea(*c.sprite, c.rect, c.color,
                                                    c.op == Op::SpriteSrc ? &c.src : nullptr),
                              f.clip);
        // A copy at its own size can be cut anywhere, one that is scaled or mirrored cannot. With
        // a sprite 64 pixels wide and a src.w of 0.5 the source is 32: a width of 32.7 truncates
        // to 32 and counts as unscaled, 33 does not.
        if (!scaledCutSafe && (c.rect.w < 0 || c.rect.h < 0 ||
                               int(std::abs(c.rect.w)) != std::max(1L, std::lround(sw)) ||
                               int(std::abs(c.rect.h)) != std::max(1L, std::lround(sh))))
          keepWhole(paint, f.clip);
        break;
      }
      case Op::Sliced:
        paint = padded(c.rect);
        if (measurer_) {
          measurer_->slicePieces(*c.sprite, c.rect, c.scalar, pieces);
        } else {
          pieces.assign(1, SlicePiece{c.rect, false});
        }
        for (const SlicePiece& piece : pieces)
          if (!piece.cutSafe) keepWhole(padded(piece.dst), f.clip);
        break;
      case Op::Text: {
        // Without known bounds the text is assumed to paint its entire clip, which can make a
        // redraw larger than needed but not too small.
        std::optional<Rect> b = measurer_ ? measurer_->textBounds(textParams(c)) : std::nullopt;
        paint = b ? padded(*b, 2) : f.clip;
        break;
      }
      case Op::PushClip:
      case Op::PopClip:
        break;  // their effect shows in the clip of the commands they enclose
    }
    f.paint = intersect(paint, f.clip);
  }
  footprintsValid_ = true;
  return out;
}

// Walks both lists in step; unmatched commands add the area they paint in their own list. A
// command moved past others also fails to match in order, so changes in stacking are caught.
std::vector<Rect> DrawList::changedAreas(const DrawList& before) const {
  const Rect window{0, 0, float(width_), float(height_)};
  if (width_ != before.width_ || height_ != before.height_) return {window};
  const std::vector<Footprint>& now = footprints();
  const std::vector<Footprint>& was = before.footprints();
  std::vector<Rect> areas;
  auto add = [&](const Rect& r) {
    if (!isEmpty(r)) areas.push_back(r);
  };
  // Match the two lists in order, allowing for commands that appeared or went away; a
  // command paints something new when it is unmatched or drawn under another clip.
  constexpr size_t kLookAhead = 48;
  size_t i = 0, j = 0;
  const size_t n = commands_.size(), m = before.commands_.size();
  while (i < n && j < m) {
    if (sameCommand(i, before, j)) {
      if (!(now[i].clip == was[j].clip)) {
        add(now[i].paint);
        add(was[j].paint);
      }
      ++i;
      ++j;
      continue;
    }
    size_t skipNew = 0, skipOld = 0;
    // Looks for the nearest point where the lists agree again. From A B C to A X B C the walk
    // stops at X; one step ahead the new list has B, so only X is skipped and only its area is
    // added.
    for (size_t d = 1; d <= kLookAhead && !skipNew && !skipOld; ++d) {
      if (i + d < n && sameCommand(i + d, before, j)) skipNew = d;
      else if (j + d < m && sameCommand(i, before, j + d)) skipOld = d;
    }
    // Nothing matches within reach, so one command is taken to have replaced the other, which also
    // guarantees that the walk moves on.
    if (!skipNew && !skipOld) skipNew = skipOld = 1;
    for (size_t k = 0; k < skipNew; ++k) add(now[i + k].paint);
    for (size_t k = 0; k < skipOld; ++k) add(was[j + k].paint);
    i += skipNew;
    j += skipOld;
  }
  for (; i < n; ++i) add(now[i].paint);
  for (; j < m; ++j) add(was[j].paint);
  // Rectangles that touch become one; many small ones become their bounding box.
  for (bool merged = true; merged;) {
    // A union may reach rectangles that its parts did not, so the search starts over after each
    // join until a whole pass finds none. The padding also joins near neighbours: a gap of 7
    // pixels merges, a gap of 8 does not.
    merged = false;
    for (size_t a = 0; a < areas.size() && !merged; ++a)
      for (size_t b = a + 1; b < areas.size(); ++b)
        if (overlaps(padded(areas[a], 8), areas[b])) {
          areas[a] = unite(areas[a], areas[b]);
          areas.erase(areas.begin() + long(b));
          merged = true;
          break;
        }
  }
  if (areas.size() > 8) {
    Rect all;
    for (const Rect& r : areas) all = unite(all, r);
    areas = {all};
  }
  for (Rect& r : areas) r = intersect(r, window);
  std::erase_if(areas, isEmpty);
  return areas;
}

void DrawList::growAreas(std::vector<Rect>& areas) const {
  const Rect window{0, 0, float(width_), float(height_)};
  // Called for its side effect of filling uncuttable_.
  footprints();
  for (bool grown = true; grown;) {
    grown = false;
    for (Rect& area : areas)
      for (const Rect& whole : uncuttable_)
        if (overlaps(whole, area) && !holds(area, whole)) {
          // Taking in one piece may cut into another, hence the outer loop: an area from 10 to 20
          // meeting a piece from 15 to 40 becomes 10 to 40, which may now cross a further piece.
          area = unite(area, whole);
          grown = true;
        }
    // Areas that have grown into each other are drawn once, as one.
    for (size_t a = 0; a < areas.size(); ++a)
      for (size_t b = a + 1; b < areas.size();)
        if (overlaps(areas[a], areas[b])) {
          areas[a] = unite(areas[a], areas[b]);
          areas.erase(areas.begin() + long(b));
          grown = true;
        } else {
          ++b;
        }
  }
  for (Rect& area : areas) area = intersect(area, window);
}

void DrawList::replayArea(Renderer2D& target, const Rect& area) const {
  replayArea(target, area, 0, commands_.size());
}

void DrawList::replayArea(Renderer2D& target, const Rect& area, size_t from, size_t to) const {
  const std::vector<Footprint>& fp = footprints();
  to = std::min(to, commands_.size());
  // Nothing drawn before the last command that paints the whole area opaque shows in it.
  size_t first = from;
  for (size_t i = to; i-- > from;)
    if (!isEmpty(fp[i].cover) && holds(fp[i].cover, area)) {
      first = i;
      break;
    }
  target.pushClip(area);
  int depth = 0;  // clips pushed and not yet popped
  // Starts at 0 even when from or first is later, because the clips pushed before then still have
  // to be in force on the target.
  for (size_t i = 0; i < to; ++i) {
    const Command& c = commands_[i];
    if (c.op == Op::PushClip) {
      ++depth;
      replayOne(target, c);
    } else if (c.op == Op::PopClip) {
      // A pop without a matching push is skipped; passing it on would remove the area's own clip
      // from the target.
      if (depth > 0) --depth, replayOne(target, c);
    } else if (i >= first && overlaps(fp[i].paint, area)) {
      replayOne(target, c);
    }
  }
  // Closes clips still open when the range ends between a push and its pop, so the target gets a
  // pop for each push made here.
  for (; depth > 0; --depth) target.popClip();
  target.popClip();
}

size_t DrawList::samePrefix(const DrawList& before) const {
  if (width_ != before.width_ || height_ != before.height_) return 0;
  const std::vector<Footprint>& now = footprints();
  const std::vector<Footprint>& was = before.footprints();
  size_t n = std::min(commands_.size(), before.commands_.size()), i = 0;
  while (i < n && sameCommand(i, before, i) && now[i].clip == was[i].clip) ++i;
  return i;
}

// The sprite goes in by address, so hashes mean something only within one run and while the same
// sprite objects live. The text's bytes are hashed without their offset, in line with
// sameCommand().
uint64_t DrawList::hashCommand(uint64_t state, const Command& c) const {
  Hasher h{state};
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
  return h.h;
}

uint64_t DrawList::prefixHash(size_t n) const {
  Hasher h;
  h.word((uint64_t(uint32_t(width_)) << 32) | uint32_t(height_));
  // The count goes in before it is clamped, so on a list of three commands asking for 3 or for 5
  // starts from different states. hash() mixes in no count.
  h.word(n);
  n = std::min(n, commands_.size());
  for (size_t i = 0; i < n; ++i) h.h = hashCommand(h.h, commands_[i]);
  return h.h;
}

std::vector<int> DrawList::pages() const {
  std::vector<int> out;
  auto add = [&out](int page) {
    if (std::find(out.begin(), out.end(), page) == out.end()) out.push_back(page);
  };
  for (const Command& c : commands_) {
    if (!c.sprite) continue;
    // An enlarged sprite is drawn from its denser twin's page.
    if (c.op == Op::Sprite) add(spriteForSize(*c.sprite, c.rect, nullptr).page);
    add(c.sprite->page);
  }
  return out;
}

uint64_t DrawList::hash() const {
  Hasher h;
  h.word((uint64_t(uint32_t(width_)) << 32) | uint32_t(height_));
  for (const Command& c : commands_) h.h = hashCommand(h.h, c);
  return h.h;
}

// The cached footprints move with the commands they describe, and text_ with the offsets that
// point into it; exchanging only some of these would leave indexes into the wrong data.
void DrawList::swap(DrawList& other) noexcept {
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(measurer_, other.measurer_);
  commands_.swap(other.commands_);
  text_.swap(other.text_);
  footprints_.swap(other.footprints_);
  uncuttable_.swap(other.uncuttable_);
  std::swap(footprintsValid_, other.footprintsValid_);
}

}  // namespace eng
