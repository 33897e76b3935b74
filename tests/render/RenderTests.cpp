// Sprites, the frame renderer, idle frames and screen capture, checked on captured pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/script/ScriptRunner.h"
#include "tests/render/DrawFn.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TestAtlas.h"

namespace eng::test {
namespace {

const Rgb kWhite{255, 255, 255};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

// Sprites of 4 x 4 pixels at 4 pixels per unit: one world unit, 50 window pixels at 540 x 960,
// where world (x, y) is window (270 + 50x, 480 - 50y).
std::filesystem::path basicAtlas(TestAtlas& atlas) {
  atlas.addSolid("white", 4, 4, Color::white(), 4);
  atlas.add("corner", 4, 4, [](int, int) { return Color::white(); }, 4,
            {0, 4});  // pivot bottom-left
  atlas.add(
      "halves", 8, 4,
      [](int x, int) {
        return x < 4 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
      },
      8);
  return atlas.write();
}

GameObject& sprite(GameObject& obj, const char* name, Vec3 pos, Color tint, int order) {
  obj.transform().localPosition = pos;
  auto& sr = obj.addComponent<SpriteRenderer>(name, order);
  sr.color = tint;
  return obj;
}

TEST(SpriteRendering, TintsAndSortingOrderWithTiesInHierarchyOrder) {
  TestAtlas atlas;
  HeadlessApp app({.assetDir = basicAtlas(atlas)});
  // A (order 2) lies over B (order 1) though B comes later; C ties with B and comes later,
  // so it lies over B.
  sprite(app.create("A"), "white", {0, 0, 0}, {1, 0, 0, 1}, 2);
  sprite(app.create("B"), "white", {0.5f, 0, 0}, {0, 0, 1, 1}, 1);
  sprite(app.create("C"), "white", {1, 0, 0}, {0, 1, 0, 1}, 1);
  // Depth-first ties: X's child Y draws after X and before the later root Z.
  auto& x = sprite(app.create("X"), "white", {0, 4, 0}, {1, 0, 0, 1}, 5);
  sprite(x.addChild("Y"), "white", {0.5f, 0, 0}, {0, 1, 0, 1}, 5);
  sprite(app.create("Z"), "white", {1, 4, 0}, {0, 0, 1, 1}, 5);
  // Half-transparent black over the white background; doubled by scale; placed by its pivot.
  sprite(app.create("Shade"), "white", {0, -4, 0}, {0, 0, 0, 0.5f}, 0);
  auto& big = sprite(app.create("Big"), "white", {-3, 4, 0}, {0, 1, 0, 1}, 0);
  big.transform().localScale = {2, 2, 1};
  sprite(app.create("Corner"), "corner", {-3, -3, 0}, {0, 0, 1, 1}, 0);
  app.frames(2);
  CapturedImage img = app.capture();
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);

  struct Case {
    const char* what;
    int x, y;
    Rgb expected;
  } cases[] = {
      {"A alone", 250, 480, kRed},
      {"A over B", 285, 480, kRed},
      {"C over B (tie, later)", 305, 480, kGreen},
      {"C alone", 340, 480, kGreen},
      {"background", 400, 480, kWhite},
      {"X alone", 250, 280, kRed},
      {"child Y over X", 285, 280, kGreen},
      {"Z over Y", 305, 280, kBlue},
      {"Big inside its doubled size", 270 - 150 - 45, 280, kGreen},
      {"Big outside", 270 - 150 - 55, 280, kWhite},
      {"Corner just inside its bottom-left", 125, 625, kBlue},
      {"Corner left of its pivot", 115, 625, kWhite},
      {"Corner below its pivot", 125, 635, kWhite},
  };
  for (const auto& c : cases) EXPECT_EQ(pixelAt(img, c.x, c.y), c.expected) << c.what;
  Rgb shade = pixelAt(img, 270, 680);
  EXPECT_NEAR(shade.r, 127, 2);
  EXPECT_EQ(shade.r, shade.g);
  EXPECT_EQ(shade.g, shade.b);
}

TEST(SpriteRendering, MissingSpriteLogsItsNameOnceAndDrawsNothing) {
  TestAtlas atlas;
  HeadlessApp app({.assetDir = basicAtlas(atlas)});
  LogCapture log;
  auto& obj = app.create("Ghost");
  auto& sr = obj.addComponent<SpriteRenderer>("no_such_sprite", 3);
  sr.color = {1, 0, 0, 1};
  obj.addComponent<SpriteRenderer>("no_such_sprite");
  app.frames(3);
  EXPECT_EQ(sr.sprite, nullptr);
  EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.containsPart("no_such_sprite"));
  EXPECT_EQ(pixelAt(app.capture(), 270, 480), kWhite);
  nlohmann::json dump;
  sr.dump(dump);
  EXPECT_TRUE(dump["sprite"].is_null());
  EXPECT_EQ(dump["color"], nlohmann::json({255, 0, 0, 255}));
  EXPECT_EQ(dump["sortingOrder"], 3);
}

TEST(SpriteRendering, SourceFractionDrawsOnlyThatPartOfTheSprite) {
  TestAtlas atlas;
  HeadlessApp app({.assetDir = basicAtlas(atlas)});
  const Sprite* halves = Atlas::instance().find("halves");
  ASSERT_NE(halves, nullptr);
  // Each case draws part of the red|blue sprite into a 100 x 40 box; a fill bar at a
  // quarter is the left quarter of the sprite in a quarter of the box.
  struct Case {
    const char* what;
    Rect src;
    Rect dst;
    Rgb inside;
    int emptyFromX;  // where the drawn part ends; white from here on
  } cases[] = {
      {"left half", {0, 0, 0.5f, 1}, {100, 100, 100, 40}, kRed, 200},
      {"right half", {0.5f, 0, 0.5f, 1}, {100, 200, 100, 40}, kBlue, 200},
      {"quarter fill", {0, 0, 0.25f, 1}, {100, 300, 25, 40}, kRed, 125},
  };
  auto& obj = app.create("Bars");
  obj.addComponent<DrawFn>([&](Renderer2D& r) {
    for (const auto& c : cases) r.drawSprite(*halves, c.dst, Color::white(), &c.src);
  });
  app.frames(1);
  CapturedImage img = app.capture();
  for (const auto& c : cases) {
    int y = int(c.dst.y + c.dst.h / 2);
    for (int x = int(c.dst.x) + 2; x < c.emptyFromX - 2; x += 3)
      EXPECT_EQ(pixelAt(img, x, y), c.inside) << c.what << " at x " << x;
    EXPECT_EQ(pixelAt(img, c.emptyFromX + 1, y), kWhite) << c.what;
  }
}

// Distinct opaque colours in 10 x 10 cells at whole pixels.
Rgb patternColor(int cx, int cy) {
  return {cx * 30 + 5, cy * 30 + 7, (cx * 7 + cy * 11) % 256};
}

TEST(ScreenCapture, KnownPatternReadsBackExactlyAndSurvivesPng) {
  TestAtlas atlas;
  HeadlessApp app({.assetDir = basicAtlas(atlas)});
  app.create("Pattern").addComponent<DrawFn>([](Renderer2D& r) {
    for (int cy = 0; cy < 8; ++cy)
      for (int cx = 0; cx < 8; ++cx) {
        Rgb c = patternColor(cx, cy);
        r.fillRect({40.0f + cx * 10, 60.0f + cy * 10, 10, 10}, Color::fromBytes(c.r, c.g, c.b));
      }
  });
  app.frames(1);
  CapturedImage img = app.capture();
  ASSERT_EQ(img.rgb.size(), size_t(540 * 960 * 3));
  int wrong = 0;
  for (int y = 50; y < 150; ++y)
    for (int x = 30; x < 130; ++x) {
      bool in = x >= 40 && x < 120 && y >= 60 && y < 140;
      Rgb want = in ? patternColor((x - 40) / 10, (y - 60) / 10) : kWhite;
      if (pixelAt(img, x, y) != want && wrong++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << pixelAt(img, x, y) << " not "
                      << want;
    }
  EXPECT_EQ(wrong, 0);

  TempDir tmp;
  std::string error;
  ASSERT_TRUE(eng::ScreenCapture::savePng(img, tmp.path() / "shot.png", &error)) << error;
  auto bytes = files::read(tmp.path() / "shot.png");
  ASSERT_TRUE(bytes);
  auto back = eng::ScreenCapture::decodePng(std::vector<uint8_t>(bytes->begin(), bytes->end()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, img.width);
  EXPECT_EQ(back->height, img.height);
  EXPECT_TRUE(back->rgb == img.rgb);
}

// The first IDAT chunk's zlib header of a PNG file: its FLEVEL bits say how hard the encoder
// worked (0: the fastest level).
int zlibLevelOf(const std::vector<uint8_t>& png) {
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t len = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 |
                   uint32_t(png[at + 2]) << 8 | png[at + 3];
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0 && len >= 2) return png[at + 9] >> 6;
    at += 12 + size_t(len);
  }
  return -1;
}

// Pictures with alpha (the clean picture of the look) are written by the fast encoder, and every
// colour with every alpha comes back as it went in, straight (not premultiplied).
TEST(PngWithAlpha, EveryColourAndAlphaSurvivesAndIsWrittenFast) {
  RgbaImage img;
  img.width = 257;  // odd sizes: no row is a whole number of anything
  img.height = 67;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (uint8_t v : {uint8_t(x * 3 + y), uint8_t(y * 11), uint8_t(x ^ y), uint8_t(x + y * 7)})
        img.rgba.push_back(v);
  auto codec = makeSdlImageCodec();
  std::string error;
  std::vector<uint8_t> png = codec->encodeRgba(img, &error);
  ASSERT_FALSE(png.empty()) << error;
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[24], 8);  // IHDR: 8 bits a channel,
  EXPECT_EQ(png[25], 6);  // RGBA
  EXPECT_EQ(zlibLevelOf(png), 0);
  auto back = codec->decodeRgba(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, img.width);
  EXPECT_EQ(back->height, img.height);
  EXPECT_TRUE(back->rgba == img.rgba);

  RgbaImage short_ = img;
  short_.rgba.resize(img.rgba.size() - 1);
  EXPECT_TRUE(codec->encodeRgba(short_, &error).empty());
  EXPECT_FALSE(error.empty());
}

TEST(FrameRenderer, LetterboxBarsAroundTheCanvasAndNothingDrawsIntoThem) {
  TestAtlas atlas;
  // 600 x 960: the canvas is 540 wide, centred, with 30-pixel bars left and right.
  HeadlessApp app({.width = 600, .height = 960, .assetDir = basicAtlas(atlas)});
  // Far left, half outside the canvas.
  sprite(app.create("Edge"), "white", {-5.4f, 0, 0}, {1, 0, 0, 1}, 0);
  app.frames(1);
  CapturedImage img = app.capture();
  Color bar = Camera::main().letterboxColor;
  Rgb barRgb{Color::toByte(bar.r), Color::toByte(bar.g), Color::toByte(bar.b)};
  EXPECT_EQ(pixelAt(img, 10, 480), barRgb);
  EXPECT_EQ(pixelAt(img, 590, 480), barRgb);
  EXPECT_EQ(pixelAt(img, 29, 480), barRgb) << "the sprite's outer half is clipped";
  EXPECT_EQ(pixelAt(img, 40, 480), kRed);
  EXPECT_EQ(pixelAt(img, 300, 480), kWhite);
  // The camera maps the same way the renderer draws.
  Vec3 w = Camera::main().ScreenToWorldPoint(Vec2{40, 480});
  EXPECT_NEAR(w.x, -5.2f, 1e-4);
  EXPECT_NEAR(w.y, 0, 1e-4);
  Vec3 s = Camera::main().WorldToScreenPoint({0, 9.6f, 7});
  EXPECT_NEAR(s.x, 300, 1e-3);
  EXPECT_NEAR(s.y, 0, 1e-3);
  EXPECT_EQ(s.z, 7);
}

TEST(FrameRenderer, IdleFramesAreNotDrawnAndChangesAre) {
  TestAtlas atlas;
  HeadlessApp app({.assetDir = basicAtlas(atlas)});
  auto& obj = sprite(app.create("Dot"), "white", {0, 0, 0}, {1, 0, 0, 1}, 0);
  app.frames(2);
  FrameStats before = app.frameStats();
  app.frames(10);
  FrameStats idle = app.frameStats();
  EXPECT_EQ(idle.drawn, before.drawn);
  EXPECT_EQ(idle.skipped, before.skipped + 10);
  // A capture of an idle screen still reads the whole frame.
  EXPECT_EQ(pixelAt(app.capture(), 270, 480), kRed);

  // Plain field writes (no change notice of the object tree) are seen too.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"colour",
       [&] {
         obj.getComponent<SpriteRenderer>()->color = {0, 0, 1, 1};
       }},
      {"position",
       [&] {
         obj.transform().localPosition = {1, 0, 0};
       }},
      {"scale",
       [&] {
         obj.transform().localScale = {2, 1, 1};
       }},
      {"hidden", [&] { obj.SetActive(false); }},
      {"window asks", [&] { app.platform().requestRedraw(); }},
  };
  for (const auto& s : steps) {
    long long drawn = app.frameStats().drawn;
    s.change();
    app.frames(3);
    EXPECT_EQ(app.frameStats().drawn, drawn + 1) << s.what;
  }
  EXPECT_EQ(pixelAt(app.capture(), 270, 480), kWhite) << "hidden";
}

TEST(ScreenshotCommand, WritesTheFrameAsPngAndFailsWithoutAFileName) {
  TestAtlas atlas;
  HeadlessApp app({.assetDir = basicAtlas(atlas)});
  sprite(app.create("Dot"), "white", {0, 0, 0}, {0, 1, 0, 1}, 0);
  TempDir tmp;
  std::string file = (tmp.path() / "shot.png").string();
  {
    ScriptRunner runner;
    // Idle frames first: the screenshot must still be a complete frame.
    runner.setLines({"frames 5", "screenshot " + file});
    app.engine().startEngineRoutine(runner.run(false));
    app.frames(10);
    EXPECT_FALSE(runner.failed());
  }
  auto bytes = files::read(file);
  ASSERT_TRUE(bytes) << "no screenshot written";
  auto img = eng::ScreenCapture::decodePng(std::vector<uint8_t>(bytes->begin(), bytes->end()));
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 540);
  EXPECT_EQ(pixelAt(*img, 270, 480), kGreen);
  EXPECT_EQ(pixelAt(*img, 100, 100), kWhite);

  ScriptRunner bad;
  bad.setLines({"screenshot"});
  LogCapture log;
  app.engine().startEngineRoutine(bad.run(false));
  app.frames(2);
  EXPECT_EQ(bad.exitCode(), 2);
  EXPECT_TRUE(log.containsPart("screenshot needs a file name"));
}

// A nine-slice drawn at any fractional place and size covers its rectangle without a seam:
// every pixel inside it has the sprite's colour, none the background's.
TEST(SlicedSprites, NoSeamsAtAnyPlaceOrScale) {
  TestAtlas atlas;
  const float border[4] = {6, 6, 6, 6};
  atlas.add("frame", 20, 20, [](int, int) { return Color{1, 0, 0, 1}; }, 100, {-1, -1}, border);
  HeadlessApp app({.width = 540, .height = 960, .assetDir = atlas.write()});
  struct Case {
    Rect dst;
    float borderScale;
  };
  const Case cases[] = {{{10.3f, 20.6f, 101.7f, 57.45f}, 1.0f},
                        {{200.5f, 300.5f, 33.33f, 41.7f}, 0.37f},
                        {{50.49f, 500.51f, 250.2f, 170.9f}, 2.3f},
                        {{300.1f, 700.9f, 7.6f, 9.2f}, 1.0f}};  // borders larger than the rectangle
  for (const Case& c : cases) {
    auto& obj = app.create("Slices");
    obj.addComponent<DrawFn>([&](Renderer2D& r) { r.drawSpriteSliced(*Atlas::instance().find("frame"), c.dst, Color::white(), c.borderScale); });
    app.platform().requestRedraw();
    app.frames(1);
    CapturedImage img = app.capture();
    int holes = 0;
    for (int y = int(std::ceil(c.dst.y)) + 1; y < int(c.dst.y + c.dst.h) - 1; ++y)
      for (int x = int(std::ceil(c.dst.x)) + 1; x < int(c.dst.x + c.dst.w) - 1; ++x)
        holes += !(pixelAt(img, x, y) == kRed);
    EXPECT_EQ(holes, 0) << c.dst.x << "," << c.dst.y << " " << c.dst.w << "x" << c.dst.h;
    GameObject::Destroy(&obj);
    app.frames(1);
  }
}

}  // namespace
}  // namespace eng::test
