// Text drawn with the game's font: Korean glyphs, rich-text colours, wrapping, and the cache.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "tests/render/DrawFn.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TestAtlas.h"

namespace eng::test {
namespace {

// Draws text through a headless app and checks it two ways: by counting coloured pixels in a
// captured frame, and by asking the renderer for text sizes and cache totals. Drawing tests attach
// a callback, run frames, capture, and pass inkIn the same boxes they drew into. Measuring needs
// no frame. The callbacks hold test locals by reference, so frames must run only while those
// locals live.
struct Ink {
  int pixels = 0;   // not background
  int reddish = 0;  // clearly red
  int blueish = 0;  // clearly blue
  // Inverted start values: the first inked row replaces both, and a box without ink keeps top
  // above bottom.
  int top = 1 << 30, bottom = -1;
};

// Scans the box half-open after cutting its edges to whole pixels. Anything but exact white is
// ink, so soft glyph edges count too, while half-covered red, about (255, 128, 128), adds to
// pixels but not to reddish.
Ink inkIn(const CapturedImage& img, Rect box) {
  Ink ink;
  for (int y = int(box.y); y < int(box.y + box.h); ++y)
    for (int x = int(box.x); x < int(box.x + box.w); ++x) {
      Rgb c = pixelAt(img, x, y);
      if (c == Rgb{255, 255, 255}) continue;
      ++ink.pixels;
      if (c.r > 150 && c.g < 100 && c.b < 100) ++ink.reddish;
      if (c.b > 150 && c.r < 100 && c.g < 100) ++ink.blueish;
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

// Each test gets a fresh app, built before SetUp asks for its renderer; a skip there keeps the
// test body from running.
class TextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SdlFrame::current()->renderer2D().hasFont()) GTEST_SKIP() << "the build's font is missing";
  }
  HeadlessApp app;
};

// The base colour is blue throughout, so the second case proves that a tag overrides it and the
// third that it returns after the closing tag.
TEST_F(TextDrawing, KoreanAndRichTextColours) {
  struct Case {
    const char* text;
    Color base;
    bool wantRed, wantBlue;
  } cases[] = {
      {"루미돌 옷장", {0, 0, 1, 1}, false, true},
      {"<color=#FF0000>빨강</color>", {0, 0, 1, 1}, true, false},
      {"<b>굵게</b> <color=#ff0000>red</color> blue", {0, 0, 1, 1}, true, true},
  };
  auto& obj = app.create("Texts");
  obj.addComponent<DrawFn>([&](Renderer2D& r) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      TextParams p;
      p.text = cases[i].text;
      p.fontSize = 32;
      p.color = cases[i].base;
      p.align = TextAnchor::MiddleLeft;
      // Rows start 80 apart and are 60 high (40 to 100, 120 to 180), so one text's ink is not
      // counted for another.
      p.box = {20, 40.0f + 80 * i, 500, 60};
      r.drawText(p);
    }
  });
  app.frames(1);
  CapturedImage img = app.capture();
  for (size_t i = 0; i < std::size(cases); ++i) {
    Ink ink = inkIn(img, {20, 40.0f + 80 * i, 500, 60});
    EXPECT_GT(ink.pixels, 100) << cases[i].text;
    EXPECT_EQ(ink.reddish > 20, cases[i].wantRed) << cases[i].text;
    EXPECT_EQ(ink.blueish > 20, cases[i].wantBlue) << cases[i].text;
  }
  // The tags themselves are not drawn: the coloured word is as wide as the plain one.
  Renderer2D& r = SdlFrame::current()->renderer2D();
  TextParams tagged, plain;
  tagged.text = "<color=#FF0000>빨강</color>";
  plain.text = "빨강";
  EXPECT_FLOAT_EQ(r.measureText(tagged, 0).x, r.measureText(plain, 0).x);
}

TextParams text(const char* t, float size) {
  TextParams p;
  p.text = t;
  p.fontSize = size;
  return p;
}

TEST_F(TextDrawing, WrapsKoreanWithoutSpacesAndLatinAtWords) {
  Renderer2D& r = SdlFrame::current()->renderer2D();
  struct Case {
    const char* text;
    float width;
    int minLines;
  } cases[] = {
      {"가나다라마바사아자차카타파하가나다라마바사", 200, 3},
      {"the quick brown fox jumps over the lazy dog", 200, 3},
      {"첫째 줄\n둘째 줄", 0, 2},
      // Words longer than the line break between their letters.
      {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 200, 4},
      {"ok <b>MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM</b>MMMMMMMMMMMM end", 200, 4},
      {"\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8\xf7\xf6\xf5\xf4\xf3\xf2\xf1\xf0\xef\xee", 200, 2},
  };
  // The height of one glyph is the unit: at 40 pixels a line, three lines need at least 119.5. A
  // width of 0 sets no limit, so only the line break splits that text. The last case is not valid
  // UTF-8 and must still wrap within the width.
  for (const auto& c : cases) {
    Vec2 one = r.measureText(text("가", 30), 0);
    Vec2 size = r.measureText(text(c.text, 30), c.width);
    EXPECT_GE(size.y, one.y * c.minLines - 0.5f) << c.text;
    if (c.width > 0) {
      EXPECT_LE(size.x, c.width) << c.text;
    }
  }
  // Latin words move to the next line whole.
  float word = r.measureText(text("aaaa", 30), 0).x;
  // Five spare pixels cannot hold the second word, so the widest line is one word, without the
  // space at the break.
  EXPECT_FLOAT_EQ(r.measureText(text("aaaa aaaa", 30), word + 5).x, word);
}

TEST_F(TextDrawing, UnchangedTextIsNotRasterisedAgain) {
  int n = 0;
  auto& obj = app.create("Counter");
  obj.addComponent<DrawFn>([&](Renderer2D& r) {
    TextParams p;
    p.text = "고정된 글자";
    p.box = {0, 0, 540, 100};
    r.drawText(p);
    ++n;
  });
  app.frames(2);
  size_t cached = SdlFrame::current()->renderer2D().cachedTextures();
  for (int i = 0; i < 20; ++i) {
    // An idle frame is not drawn, so without this request the cache would not be exercised.
    app.platform().requestRedraw();
    app.frames(1);
  }
  // 2 first frames and 20 requested ones; this shows the steady count does not come from a
  // callback that never ran.
  EXPECT_GE(n, 22);
  EXPECT_EQ(SdlFrame::current()->renderer2D().cachedTextures(), cached);
}

}  // namespace

// Without a bold font file, bold text is the regular font made bold, from the same bytes.
TEST(TextWithoutBoldFont, BoldIsTheRegularFontMadeBold) {
  TestAtlas atlas;
  atlas.addSolid("dot", 2, 2, Color::white());
  std::filesystem::path dir = atlas.write();
  if (!std::filesystem::exists(dir / "font.ttf")) GTEST_SKIP() << "the build's font is missing";
  // Must happen before the app is built on this directory; removing a file that is not there is no
  // error.
  std::filesystem::remove(dir / "font_bold.ttf");
  HeadlessApp app({.assetDir = dir});
  ASSERT_TRUE(SdlFrame::current()->renderer2D().hasFont());
  const char* texts[] = {"굵게 쓴 글", "<b>굵게 쓴 글</b>"};
  app.create("Texts").addComponent<DrawFn>([&](Renderer2D& r) {
    for (int i = 0; i < 2; ++i) {
      TextParams p = text(texts[i], 40);
      p.color = {0, 0, 0, 1};
      p.align = TextAnchor::MiddleLeft;
      p.box = {20, 40.0f + 100 * i, 500, 80};
      r.drawText(p);
    }
  });
  app.frames(1);
  CapturedImage img = app.capture();
  Ink regular = inkIn(img, {20, 40, 500, 80}), bold = inkIn(img, {20, 140, 500, 80});
  EXPECT_GT(regular.pixels, 100);
  // At least a tenth more ink: with 1000 regular pixels, bold needs more than 1100.
  EXPECT_GT(bold.pixels, regular.pixels + regular.pixels / 10);
}

TEST_F(TextDrawing, TextsThatChangeEveryFrameKeepTheCacheWithinItsBytes) {
  int frame = 0;
  auto& obj = app.create("Typing");
  // The leading counter makes each text new to the cache. The length is in bytes, 13 for each
  // repeat: "0 " grows from 2 to 249.
  obj.addComponent<DrawFn>([&](Renderer2D& r) {
    // A long line that changes every frame, as typing does.
    std::string line = std::to_string(frame++) + " ";
    while (line.size() < 240) line += "가나다라 ";
    TextParams p;
    p.text = line;
    p.wrap = false;
    p.fontSize = 40;
    p.box = {0, 0, 540, 100};
    r.drawText(p);
  });
  auto& renderer = SdlFrame::current()->renderer2D();
  size_t most = 0;
  for (int i = 0; i < 120; ++i) {
    app.platform().requestRedraw();
    app.frames(1);
    // Sampled after every frame, since the peak matters and a later eviction would hide it.
    most = std::max(most, renderer.cachedTextureBytes());
  }
  EXPECT_GE(frame, 100);
  EXPECT_GT(most, SdlRenderer2D::kMaxTextureBytes / 4);  // each line is large: the bound is reached
  // The peak may pass the limit by at most 2 MiB (2,097,152 bytes).
  EXPECT_LE(most, SdlRenderer2D::kMaxTextureBytes + (size_t{2} << 20));
}
}  // namespace eng::test
