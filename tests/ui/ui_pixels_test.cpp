// The canvas drawn by the real renderer: fill amounts, checkmarks and scroll-view clipping,
// checked on captured pixels.
#include <gtest/gtest.h>

#include "engine/render/Atlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TestAtlas.h"

namespace eng::test {
namespace {

const Rgb kWhite{255, 255, 255};
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};

GameObject& element(GameObject& parent, const std::string& name, Rect r) {
  GameObject& o = parent.addChild(name);
  o.addComponent<RectTransform>().place({0, 0}, {r.x, r.y}, {r.w, r.h}, {0, 0});
  return o;
}

// Canvas point to captured pixel at 540 x 960 (half scale, y down).
Rgb at(const CapturedImage& img, float cx, float cy) {
  return pixelAt(img, static_cast<int>(cx / 2), static_cast<int>((1920 - cy) / 2));
}

TEST(UiPixels, FillAmountCheckmarkAndClipping) {
  TestAtlas atlas;
  atlas.addSolid("red", 8, 8, Color{1, 0, 0, 1});
  HeadlessApp app({.assetDir = atlas.write()});
  GameObject& canvas = app.create("Canvas");
  Canvas::makeScreen(canvas);

  // A bar filled to a quarter from its left edge.
  auto& bar = element(canvas, "Bar", {100, 1600, 800, 100}).addComponent<Image>();
  bar.setSprite("red");
  bar.type = Image::Type::Filled;
  bar.setFillAmount(0.25f);

  // A toggle whose checkmark shows only while it is on.
  GameObject& t = element(canvas, "Toggle", {100, 1200, 200, 200});
  auto& toggle = t.addComponent<Toggle>();
  auto& mark = element(t, "Checkmark", {0, 0, 200, 200}).addComponent<Image>();
  mark.setColor(Color{0, 0, 1, 1});
  toggle.graphic = &mark;

  // A scroll view 400 high whose blue content is 1000 high: nothing shows outside it.
  GameObject& view = element(canvas, "View", {100, 200, 800, 400});
  auto& scroll = view.addComponent<ScrollRect>();
  GameObject& content = view.addChild("Content");
  auto& crt = content.addComponent<RectTransform>();
  crt.place({0, 1}, {0, 0}, {800, 1000}, {0, 1});
  content.addComponent<Image>().setColor(Color{0, 0, 1, 1});
  scroll.content = &crt;

  app.frames(2);
  CapturedImage img = app.capture();
  EXPECT_EQ(at(img, 150, 1650), kRed);
  EXPECT_EQ(at(img, 280, 1650), kRed);
  EXPECT_EQ(at(img, 320, 1650), kWhite);
  EXPECT_EQ(at(img, 850, 1650), kWhite);
  EXPECT_EQ(at(img, 200, 1300), kWhite);  // off
  EXPECT_EQ(at(img, 500, 400), kBlue);
  EXPECT_EQ(at(img, 500, 150), kWhite);  // below the view: clipped

  toggle.setIsOn(true);
  bar.setFillAmount(1);
  app.frames(1);
  img = app.capture();
  EXPECT_EQ(at(img, 200, 1300), kBlue);
  EXPECT_EQ(at(img, 850, 1650), kRed);
}

}  // namespace
}  // namespace eng::test
