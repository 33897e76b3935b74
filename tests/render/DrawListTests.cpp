// Redrawing only the changed areas of a frame leaves the same pixels as drawing it whole.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"

namespace eng::test {
namespace {

// A renderer onto a small grid of colour numbers: a pixel is painted when its centre lies in
// the rectangle and in the clip, whose edges are rounded to whole pixels as SDL's are. A
// sprite paints its tint, however it is scaled.
class Grid final : public Renderer2D {
 public:
  Grid(int w, int h) : w_(w), h_(h), px_(size_t(w) * h, 0) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  void drawSprite(const Sprite&, const Rect& dst, Color tint, const Rect*) override {
    paint(dst, tint);
  }
  void drawSpriteSliced(const Sprite&, const Rect& dst, Color tint, float) override {
    paint(dst, tint);
  }
  void fillRect(const Rect& dst, Color color) override { paint(dst, color); }
  void drawText(const TextParams&) override {}
  Vec2 measureText(const TextParams&, float) override { return {}; }
  void pushClip(const Rect& r) override {
    Rect c = r;
    if (!clips_.empty()) {
      const Rect& p = clips_.back();
      float x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
      float x1 = std::min(c.x + c.w, p.x + p.w), y1 = std::min(c.y + c.h, p.y + p.h);
      c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
  }
  void popClip() override { clips_.pop_back(); }

  int at(int x, int y) const { return px_[size_t(y) * w_ + x]; }

 private:
  void paint(const Rect& r, Color c) {
    const int value = int(c.r * 255) << 16 | int(c.g * 255) << 8 | int(c.b * 255);
    float cx0 = 0, cy0 = 0, cx1 = float(w_), cy1 = float(h_);
    if (!clips_.empty()) {
      const Rect& k = clips_.back();
      cx0 = float(std::lround(k.x));
      cy0 = float(std::lround(k.y));
      cx1 = float(std::lround(k.x + k.w));
      cy1 = float(std::lround(k.y + k.h));
    }
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        if (px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h && px >= cx0 && px < cx1 &&
            py >= cy0 && py < cy1) {
          int& p = px_[size_t(y) * w_ + x];
          p = c.a >= 1 ? value : int(unsigned(p) * 31u + unsigned(value));  // a translucent paint shows what lies under it
        }
      }
  }
  int w_, h_;
  std::vector<int> px_;
  std::vector<Rect> clips_;
};

constexpr int kW = 120, kH = 80;

// The frame renderer's way: the grid shows `before`; each grown changed area is cleared to
// black and the commands of `after` that paint in it are replayed into it.
int pixelsAfterPartialRedrawThatDiffer(const DrawList& before, const DrawList& after,
                                       std::string& where) {
  Grid partial(kW, kH), whole(kW, kH);
  before.replay(partial);
  std::vector<Rect> areas = after.changedAreas(before);
  after.growAreas(areas);
  for (const Rect& a : areas) {
    partial.fillRect(a, Color::black());
    after.replayArea(partial, a);
  }
  after.replay(whole);
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (partial.at(x, y) != whole.at(x, y) && n++ == 0) {
        std::ostringstream s;
        s << "first at (" << x << ", " << y << ")";
        where = s.str();
      }
  return n;
}

TEST(PartialRedraw, ASpriteUnderAChangedClipIsRedrawnWhereItWasAndWhereItIs) {
  Sprite sprite;  // 4 x 4 pixels drawn at 50 x 50: a scaled copy, which a redraw may not cut
  sprite.rect = {0, 0, 4, 4};
  const Rect spot{10, 10, 50, 50};
  struct Case {
    const char* what;
    Rect clipBefore, clipAfter;
  } cases[] = {
      {"the clip shrinks: the part it no longer shows goes", {0, 0, 100, 80}, {0, 0, 30, 80}},
      {"the clip shrinks from both sides", {0, 0, 100, 80}, {20, 20, 20, 20}},
      {"the clip grows: the part it now shows comes", {0, 0, 30, 80}, {0, 0, 100, 80}},
      {"the clip moves across the sprite", {0, 0, 30, 80}, {30, 0, 30, 80}},
      {"the clip shrinks to nothing", {0, 0, 100, 80}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A background that stays, then the sprite under the clip and a fill after it that stays.
    auto frame = [&](DrawList& list, const Rect& clip) {
      list.reset(kW, kH, nullptr);
      list.fillRect({0, 0, float(kW), float(kH)}, Color::white());
      list.pushClip(clip);
      list.drawSprite(sprite, spot, {1, 0, 0, 1}, nullptr);
      list.popClip();
      list.fillRect({90, 60, 20, 10}, {0, 0, 1, 1});
    };
    DrawList before, after;
    frame(before, c.clipBefore);
    frame(after, c.clipAfter);
    std::string where;
    EXPECT_EQ(pixelsAfterPartialRedrawThatDiffer(before, after, where), 0)
        << c.what << ", " << where;
  }
}

// A redraw starts, in each area, at the last command that paints all of it opaque; what lies
// under a translucent paint, or outside an opaque one or its clip, is still drawn.
TEST(PartialRedraw, OnlyAnOpaquePaintOverAllOfTheAreaHidesWhatIsUnderIt) {
  Sprite sprite;
  sprite.rect = {0, 0, 10, 10};
  struct Case {
    const char* what;
    Rect over;  // a fill after the moving sprite
    Color color;
    Rect clip;  // the fill's clip
  } cases[] = {
      {"an opaque fill over all of both places", {0, 0, 120, 80}, {0, 0, 1, 1}, {0, 0, 120, 80}},
      {"an opaque fill over half of the way", {30, 0, 40, 80}, {0, 0, 1, 1}, {0, 0, 120, 80}},
      {"an opaque fill at fractional edges",
       {20.6f, 10.4f, 30.3f, 40.5f},
       {0, 0, 1, 1},
       {0, 0, 120, 80}},
      {"a translucent fill over all of it", {0, 0, 120, 80}, {0, 0, 1, 0.5f}, {0, 0, 120, 80}},
      {"an opaque fill cut by its clip", {0, 0, 120, 80}, {0, 0, 1, 1}, {35, 0, 20, 80}},
  };
  for (const Case& c : cases) {
    auto frame = [&](DrawList& list, float x) {
      list.reset(kW, kH, nullptr);
      list.fillRect({0, 0, float(kW), float(kH)}, Color::white());
      list.drawSprite(sprite, {x, 20, 10, 10}, {1, 0, 0, 1}, nullptr);
      list.pushClip(c.clip);
      list.fillRect(c.over, c.color);
      list.popClip();
      list.drawSprite(sprite, {x + 3, 25, 10, 10}, {0, 1, 0, 0.5f}, nullptr);
    };
    DrawList before, after;
    frame(before, 25);
    frame(after, 48);
    std::string where;
    EXPECT_EQ(pixelsAfterPartialRedrawThatDiffer(before, after, where), 0)
        << c.what << ", " << where;
  }
}

}  // namespace
}  // namespace eng::test
