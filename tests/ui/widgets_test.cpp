// Rectangles, grids, sliders, images and texts as laid out and drawn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/render/Atlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using namespace eng;
using namespace eng::test;

namespace {

using Widgets = UiFixture;

void expectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.w, want.w, 0.01f);
  EXPECT_NEAR(got.h, want.h, 0.01f);
}

TEST_F(Widgets, RectanglesFollowAnchorsOffsetsAndPivots) {
  GameObject& panel = element(*canvas, "Panel", {100, 200, 800, 1000});
  GameObject& grid = panel.addChild("DressGrid");
  auto& rt = grid.addComponent<RectTransform>();
  rt.setAnchors({0, 1}, {1, 1});
  rt.setPivot({0.5f, 1});
  // Left, top and right 0; a negative bottom offset puts the bottom edge below the anchor.
  rt.setOffsets(0, 0, 0, 750 - 3 * 356);
  EXPECT_EQ(rt.offsetMin().y, -318);
  expectRect(rt.canvasRect(), {100, 1200 - 318, 800, 318});
  // The Transform sits on the pivot, in world units.
  EXPECT_NEAR(grid.transform().position().x, (500 - 540) / 100.0f, 1e-4f);
  EXPECT_NEAR(grid.transform().position().y, (1200 - 960) / 100.0f, 1e-4f);
  // Window pixels are half the canvas units here, y down.
  expectRect(rt.windowRect(), {50, (1920 - 1200) / 2.0f, 400, 159});

  // A position written to the Transform (an element following the pointer) is kept.
  GameObject& follower = element(*canvas, "Follower", {0, 0, 100, 100});
  follower.transform().setPosition({1, 2, 0});
  Canvas::layoutAll();
  expectRect(follower.getComponent<RectTransform>()->canvasRect(), {640, 1160, 100, 100});
  EXPECT_NEAR(follower.transform().position().x, 1, 1e-4f);
}

TEST_F(Widgets, GridPlacesShownChildrenRowByRow) {
  GameObject& g = element(*canvas, "Grid", {0, 0, 1000, 1000});
  auto& grid = g.addComponent<GridLayoutGroup>();
  grid.cellSize = {200, 100};
  grid.spacing = {10, 20};
  grid.padding.left = 5;
  grid.padding.top = 7;
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  std::vector<GameObject*> kids;
  for (int i = 0; i < 6; ++i) {
    GameObject& k = g.addChild(std::to_string(i));
    k.addComponent<RectTransform>();
    kids.push_back(&k);
  }
  kids[1]->SetActive(false);  // takes no cell
  Canvas::layoutAll();
  auto cell = [&](int i) { return kids[i]->getComponent<RectTransform>()->canvasRect(); };
  // Top edge of the grid is at y 1000; rows go down.
  expectRect(cell(0), {5, 1000 - 7 - 100, 200, 100});
  expectRect(cell(2), {215, 893, 200, 100});
  expectRect(cell(3), {425, 893, 200, 100});
  expectRect(cell(4), {5, 893 - 120, 200, 100});
  expectRect(cell(5), {215, 773, 200, 100});

  // A flexible grid fits as many columns as the width allows, and alignment centres them.
  grid.constraint = GridLayoutGroup::Constraint::Flexible;
  grid.padding = {};
  grid.childAlignment = TextAnchor::UpperCenter;
  kids[1]->SetActive(true);
  Canvas::layoutAll();
  EXPECT_EQ(grid.columnCount(6), 4);  // 4 * 200 + 3 * 10 = 830 <= 1000
  expectRect(cell(0), {85, 900, 200, 100});
  expectRect(cell(4), {85, 780, 200, 100});
}

TEST_F(Widgets, SliderFollowsTrackPressesAndDragsAndSilentSets) {
  GameObject& s = element(*canvas, "hueSlider", {100, 100, 800, 60});
  s.addComponent<Image>();
  auto& slider = s.addComponent<Slider>();
  GameObject& area = s.addChild("FillArea");
  area.addComponent<RectTransform>().stretchToParent();
  GameObject& fill = area.addChild("Fill");
  auto& fillRt = fill.addComponent<RectTransform>();
  fill.addComponent<Image>();
  GameObject& handle = area.addChild("Handle");
  auto& handleRt = handle.addComponent<RectTransform>();
  handleRt.setSizeDelta({40, 0});
  handle.addComponent<Image>();
  slider.fillRect = &fillRt;
  slider.handleRect = &handleRt;
  std::vector<float> reports;
  Connection reporting = slider.onValueChanged().connect([&](float v) { reports.push_back(v); });

  click({300, 130});  // a quarter along the track
  EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
  Canvas::layoutAll();
  expectRect(fillRt.canvasRect(), {100, 100, 200, 60});
  // Grabbing the handle does not jump; dragging it moves the value with the pointer.
  drag({310, 130}, {710, 130});
  EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
  EXPECT_NEAR(handleRt.canvasRect().center().x, 700, 0.01f);
  size_t n = reports.size();
  slider.setValueWithoutNotify(0.1f);
  EXPECT_EQ(reports.size(), n);
  slider.setValue(2);  // clamped
  EXPECT_EQ(reports.back(), 1.0f);
  nlohmann::json j;
  slider.dump(j);
  EXPECT_EQ(j["value"], 1.0);
}

TEST_F(Widgets, CanvasDrawsInHierarchyOrderWithFillsTintsAndClipping) {
  Atlas::instance();
  Sprite bar{"bar", 0, {0, 0, 100, 20}, {50, 10}};
  GameObject& back = element(*canvas, "Back", {0, 0, 1080, 1920});
  back.addComponent<Image>().setColor(Color::fromBytes(10, 20, 30));
  GameObject& progress = element(*canvas, "progressBar", {100, 100, 800, 40});
  auto& img = progress.addComponent<Image>();
  img.setSprite(&bar);
  img.type = Image::Type::Filled;
  img.setFillAmount(0.25f);
  GameObject& hidden = element(*canvas, "Hidden", {0, 0, 10, 10});
  hidden.addComponent<Image>();
  hidden.SetActive(false);
  GameObject& view = element(*canvas, "View", {0, 500, 1080, 300});
  view.addComponent<RectMask2D>();
  auto& label = element(view, "Label", {0, 0, 500, 100}).addComponent<Text>();
  label.setText("<b>루미돌</b>");
  label.fontSize = 60;

  RecordingRenderer r;
  canvas->getComponent<Canvas>()->render(r);
  ASSERT_EQ(r.calls.size(), 3u);
  EXPECT_EQ(r.calls[0].what, "fill");
  EXPECT_EQ(r.calls[1].what, "sprite");
  // A quarter of the bar, from its left edge, from a quarter of the sprite.
  expectRect(r.calls[1].dst, {50, (1920 - 140) / 2.0f, 100, 20});
  expectRect(r.calls[1].src, {0, 0, 0.25f, 1});
  EXPECT_EQ(r.calls[2].what, "text");
  EXPECT_EQ(r.calls[2].text, "<b>루미돌</b>");
  EXPECT_EQ(r.clips, 1);

  nlohmann::json j;
  img.dump(j);
  EXPECT_EQ(j["fillAmount"], 0.25);
  EXPECT_EQ(j["sprite"], "bar");
  back.getComponent<Image>()->dump(j);
  EXPECT_EQ(j["color"], nlohmann::json({10, 20, 30, 255}));
}

TEST_F(Widgets, ToggleCollectionIsDepthFirstWithoutHiddenOnes) {
  GameObject& list = element(*canvas, "hatList", {0, 0, 100, 100});
  GameObject& a = list.addChild("0");
  a.addComponent<Toggle>();
  GameObject& inner = a.addChild("inner");
  inner.addComponent<Toggle>();
  GameObject& b = list.addChild("1");
  b.addComponent<Toggle>();
  GameObject& c = list.addChild("2");
  c.addComponent<Toggle>();
  c.SetActive(false);
  GameObject& d = list.addChild("3");
  d.addComponent<Toggle>();
  std::vector<std::string> names;
  for (Toggle* t : Toggle::collect(list)) names.push_back(t->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"0", "inner", "1", "3"}));
}

}  // namespace
