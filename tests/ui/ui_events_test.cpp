// Presses, selection, clicks, toggle groups, drags and scrolling through the event system.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/physics/TriggerArea.h"
#include "engine/render/Renderable.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using namespace eng;
using namespace eng::test;

namespace {

std::string selectedName() {
  GameObject* s = EventSystem::current()->currentSelectedGameObject();
  return s ? s->name() + "/" + s->tag() : "none";
}

Toggle& addToggle(GameObject& parent, const std::string& name, Rect r, ToggleGroup* group, bool on,
                  std::vector<std::string>& log) {
  GameObject& o = UiFixture::element(parent, name, r);
  o.addComponent<Image>();
  auto& t = o.addComponent<Toggle>();
  t.setIsOnWithoutNotify(on);
  t.setGroup(group);
  t.onValueChanged().connect(
      [&log, name](bool v) {
        log.push_back(name + (v ? " on" : " off") + " sel " + selectedName());
      },
      t.lifeToken());
  return t;
}

// Drag hooks of a draggable item, recorded.
struct DragRecorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler, IPointerClickHandler {
  ENG_COMPONENT(DragRecorder)
 public:
  std::vector<std::string>* log = nullptr;
  void note(const char* w) {
    if (log) log->push_back(gameObject().name() + " " + w);
  }
  void OnBeginDrag(PointerEventData&) override { note("begin"); }
  void OnDrag(PointerEventData& e) override {
    note("drag");
    Vec2 w = e.worldPosition();
    transform().setPosition({w.x, w.y, 0});
  }
  void OnEndDrag(PointerEventData&) override { note("end"); }
  void OnPointerClick(PointerEventData&) override { note("click"); }
};

struct FakeSprite : Renderable {
  ENG_COMPONENT(FakeSprite)
 public:
  int order = 0;
  int renderOrder() const override { return order; }
  void render(Renderer2D&) override {}
};

using UiEvents = UiFixture;

void expectRectNear(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.w, want.w, 0.01f);
  EXPECT_NEAR(got.h, want.h, 0.01f);
}

TEST_F(UiEvents, PressSelectsBeforeAnyHandlerRuns) {
  std::vector<std::string> log;
  GameObject& b = element(*canvas, "Save2", {100, 100, 200, 100});
  b.setTag("menubarBtn");
  b.addComponent<Image>();
  auto& button = b.addComponent<Button>();
  Connection clicks =
      button.onClick().connect([&] { log.push_back("click sel " + selectedName()); });
  // A handler of the press itself sees the selection too.
  struct DownProbe : Component, IPointerDownHandler {
    ENG_COMPONENT(DownProbe)
   public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back("down sel " + selectedName()); }
  };
  GameObject& plain = element(*canvas, "Plain", {500, 100, 200, 100});
  plain.addComponent<Image>();
  plain.addComponent<DownProbe>().log = &log;

  click({150, 150});
  EXPECT_EQ(selectedName(), "Save2/menubarBtn");
  // Pressing something that is not a selectable clears the selection before its handler.
  click({550, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"click sel Save2/menubarBtn", "down sel none"}));
  EXPECT_EQ(selectedName(), "none");
}

TEST_F(UiEvents, ToggleGroupReportsOffThenOnWithThePressedToggleSelected) {
  std::vector<std::string> log;
  GameObject& list = element(*canvas, "dressList", {0, 0, 1080, 400});
  auto& group = list.addComponent<ToggleGroup>();
  auto& a = addToggle(list, "A", {0, 0, 200, 200}, &group, true, log);
  auto& b = addToggle(list, "B", {300, 0, 200, 200}, &group, false, log);
  engine.frame();

  click({400, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"A off sel B/Untagged", "B on sel B/Untagged"}));
  EXPECT_FALSE(a.isOn());
  EXPECT_TRUE(b.isOn());

  // Pressing the toggle that is already on changes nothing and reports nothing.
  log.clear();
  click({400, 100});
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(b.isOn());

  // Switching without notification is silent, and still keeps one toggle on.
  a.setIsOnWithoutNotify(true);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(a.isOn());
  EXPECT_FALSE(b.isOn());

  // A group that allows switching off lets the pressed toggle go off, with a report.
  group.allowSwitchOff = true;
  click({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"A off sel A/Untagged"}));
  EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(UiEvents, ToggleOutsideAGroupFlipsAndItsCheckmarkFollows) {
  std::vector<std::string> log;
  auto& t = addToggle(*canvas, "Sound", {0, 0, 200, 200}, nullptr, true, log);
  GameObject& mark = element(t.gameObject(), "Checkmark", {0, 0, 50, 50});
  t.graphic = &mark.addComponent<Image>();
  click({100, 100});
  click({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"Sound off sel Sound/Untagged", "Sound on sel Sound/Untagged"}));
  EXPECT_EQ(t.graphic->drawColor().a, 1.0f);
  t.setIsOn(false);
  EXPECT_EQ(t.graphic->drawColor().a, 0.0f);
}

TEST_F(UiEvents, ADragOnAScrollViewScrollsAndNeverClicks) {
  std::vector<std::string> log;
  GameObject& view = element(*canvas, "ScrollView", {0, 400, 1080, 600});
  view.addComponent<Image>();
  auto& scroll = view.addComponent<ScrollRect>();
  scroll.inertia = false;  // the content moves exactly with the pointer
  GameObject& content = view.addChild("Content");
  auto& crt = content.addComponent<RectTransform>();
  crt.place({0, 1}, {0, 0}, {1080, 1500}, {0, 1});  // top-aligned, taller than the view
  scroll.content = &crt;
  auto& item = addToggle(content, "Item", {0, 1200, 1080, 300}, nullptr, false, log);
  engine.frame();
  Vec2 before = crt.anchoredPosition();

  drag({500, 850}, {500, 1000});
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_FALSE(item.isOn());
  EXPECT_NEAR(crt.anchoredPosition().y - before.y, 150, 0.5f);

  // The item's part that left the view is clipped away and takes no press...
  click({500, 1050});
  EXPECT_FALSE(item.isOn());
  // ...and a short press on its shown part is a click.
  click({500, 900});
  EXPECT_TRUE(item.isOn());

  // The content never leaves the view's edges: dragging far down stops at the top.
  drag({500, 900}, {500, 100});
  EXPECT_NEAR(crt.anchoredPosition().y, before.y, 0.5f);
  // Wheel notches scroll down the list.
  Input::queue([] {
    InputEvent e;
    e.kind = InputEvent::Kind::Wheel;
    e.wheel = -2;
    return e;
  }());
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerMove, win({500, 700})));
  engine.frame();
  EXPECT_NEAR(crt.anchoredPosition().y, before.y + 2 * scroll.scrollSensitivity, 0.5f);
}

TEST_F(UiEvents, AFlingGlidesOnAndSlowsDown) {
  GameObject& view = element(*canvas, "ScrollView", {0, 400, 1080, 600});
  view.addComponent<Image>();
  auto& scroll = view.addComponent<ScrollRect>();
  GameObject& content = view.addChild("Content");
  auto& crt = content.addComponent<RectTransform>();
  crt.place({0, 1}, {0, 0}, {1080, 6000}, {0, 1});
  scroll.content = &crt;
  drag({500, 500}, {500, 900}, 2);
  float atRelease = crt.anchoredPosition().y;
  engine.runFrames(5);
  float later = crt.anchoredPosition().y;
  EXPECT_GT(later, atRelease);
  engine.runFrames(300);
  EXPECT_EQ(scroll.velocity().y, 0);
}

TEST_F(UiEvents, DragsReachTheTopmostWorldObject) {
  struct Case {
    int orderA, orderB;
    const char* expected;
  };
  for (Case c : {Case{5, 3, "A"}, Case{3, 5, "B"}, Case{4, 4, "B"}}) {
    SCOPED_TRACE(std::string("orders ") + std::to_string(c.orderA) + "/" + std::to_string(c.orderB));
    std::vector<std::string> log;
    auto make = [&](const char* name, int order) -> GameObject& {
      GameObject& o = engine.activeScene()->createRoot(name);
      o.addComponent<BoxArea>().size = {2, 2};
      o.addComponent<FakeSprite>().order = order;
      o.addComponent<DragRecorder>().log = &log;
      return o;
    };
    GameObject& a = make("A", c.orderA);
    GameObject& b = make("B", c.orderB);
    engine.frame();
    // World (0, 0) is the canvas centre; drag to world (2, 3).
    drag({540, 960}, {740, 1260});
    std::string e = c.expected;
    EXPECT_EQ(log.front(), e + " begin");
    EXPECT_EQ(log.back(), e + " end");
    EXPECT_EQ(std::count(log.begin(), log.end(), e + " click"), 0);
    GameObject& moved = e == "A" ? a : b;
    EXPECT_NEAR(moved.transform().position().x, 2, 0.01f);
    EXPECT_NEAR(moved.transform().position().y, 3, 0.01f);
    GameObject::Destroy(&a);
    GameObject::Destroy(&b);
    engine.frame();
  }
}

TEST_F(UiEvents, UiAboveTheWorldTakesThePressAndTapsOnWorldObjectsClick) {
  std::vector<std::string> log;
  GameObject& w = engine.activeScene()->createRoot("Balloon");
  w.addComponent<BoxArea>().size = {2, 2};
  w.addComponent<DragRecorder>().log = &log;
  auto& panel = element(*canvas, "Panel", {540, 960, 100, 100}).addComponent<Image>();
  engine.frame();
  drag({560, 980}, {800, 1200});  // starts on the panel
  EXPECT_TRUE(log.empty());
  panel.raycastTarget = false;  // lets presses through
  click({560, 980});
  EXPECT_EQ(log, (std::vector<std::string>{"Balloon click"}));
}

TEST_F(UiEvents, ALabelOnAWorldObjectPassesTapsToItAndItsSelection) {
  // A balloon: a world object with a trigger area and a click binding, its text on a world
  // canvas on its first child.
  GameObject& balloon = engine.activeScene()->createRoot("Balloon");
  balloon.transform().localPosition = {1, 1, 0};
  balloon.addComponent<BoxArea>().size = {3, 2};
  std::vector<std::string> log;
  Connection taps = balloon.addComponent<Button>().onClick().connect(
      [&] { log.push_back("tap sel " + selectedName()); });
  GameObject& labelObj = balloon.addChild("Label");
  labelObj.transform().localScale = {0.01f, 0.01f, 1};
  labelObj.addComponent<RectTransform>().setSizeDelta({250, 120});
  labelObj.addComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
  labelObj.addComponent<Text>().setText("text");
  engine.frame();
  // World (1, 1) is canvas (640, 1060); the label covers 250 x 120 canvas units around it.
  expectRectNear(labelObj.getComponent<RectTransform>()->canvasRect(), {515, 1000, 250, 120});
  click({640, 1060});  // on the label
  click({780, 1060});  // on the balloon beside the label
  EXPECT_EQ(log, (std::vector<std::string>{"tap sel Balloon/Untagged", "tap sel Balloon/Untagged"}));
}

TEST_F(UiEvents, HidingOrDestroyingTheWidgetCancelsItsPressOrDrag) {
  struct Case {
    const char* name;
    bool destroy;
    bool duringDrag;
  };
  for (Case c : {Case{"hide before release", false, false}, Case{"destroy before release", true, false},
                 Case{"hide during drag", false, true}, Case{"destroy during drag", true, true}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    GameObject& o = element(*canvas, "Item", {0, 0, 300, 300});
    o.addComponent<Image>();
    o.addComponent<DragRecorder>().log = &log;
    engine.frame();
    down({100, 100});
    if (c.duringDrag) {
      moveTo({100, 200});
      ASSERT_EQ(log, (std::vector<std::string>{"Item begin", "Item drag"}));
    }
    if (c.destroy) GameObject::Destroy(&o);
    else o.SetActive(false);
    engine.frame();
    if (!c.destroy) o.SetActive(true);
    moveTo({100, 250});
    up({100, 250});
    size_t expected = c.duringDrag ? 2 : 0;
    EXPECT_EQ(log.size(), expected);
    if (!c.destroy) GameObject::Destroy(&o);
    engine.frame();
  }
}

// A copy of a template's button (as a placed balloon is) does what the template's does,
// through a binding of its own; a scoped connection made on the template stays with it, and
// destroying the template leaves the copy working.
TEST_F(UiEvents, ACopiedButtonHasBindingsOfItsOwn) {
  struct Owner : Component {};
  auto& owner = engine.activeScene()->createRoot("Owner").addComponent<Owner>();
  GameObject& tmpl = element(*canvas, "Template", {0, 0, 300, 300});
  tmpl.addComponent<Image>();
  int bound = 0, scoped = 0;
  Button& original = tmpl.addComponent<Button>();
  original.onClick().connect([&] { ++bound; }, owner.lifeToken());
  Connection watching = original.onClick().connect([&] { ++scoped; });
  GameObject& copy = GameObject::Instantiate(tmpl, canvas);
  copy.getComponent<RectTransform>()->place({0, 0}, {400, 0}, {300, 300}, {0, 0});
  engine.frame();

  click({100, 100});
  click({500, 100});
  EXPECT_EQ(bound, 2);
  EXPECT_EQ(scoped, 1);

  GameObject::Destroy(&tmpl);
  engine.frame();
  click({500, 100});
  EXPECT_EQ(bound, 3);
  EXPECT_FALSE(watching.connected());  // gone with the template's button
}

TEST_F(UiEvents, OnlyShownRaycastTargetsTakePresses) {
  int clicks = 0;
  GameObject& b = element(*canvas, "Btn", {0, 0, 300, 300});
  b.addComponent<Image>();
  Connection counting = b.addComponent<Button>().onClick().connect([&] { ++clicks; });
  GameObject& cover = element(*canvas, "Cover", {0, 0, 300, 300});
  auto& img = cover.addComponent<Image>();
  auto& label = element(b, "Label", {0, 0, 300, 300}).addComponent<Text>();
  label.setText("Go");
  click({100, 100});
  EXPECT_EQ(clicks, 0);  // the cover is on top
  img.raycastTarget = false;
  click({100, 100});
  EXPECT_EQ(clicks, 1);  // through the cover; the label passes the press to its button
  img.raycastTarget = true;
  cover.SetActive(false);
  click({100, 100});
  EXPECT_EQ(clicks, 2);
  b.getComponent<Button>()->setInteractable(false);
  click({100, 100});
  EXPECT_EQ(clicks, 2);
}

}  // namespace

// The script's drag takes its last two words as the point, whatever the path holds.
TEST_F(UiEvents, TheScriptDragTakesTheLastTwoWordsAsThePoint) {
  struct Case {
    const char* name;
    const char* line;
    Vec2 to;  // canvas point; the item's world position there is (to - centre) / 100
  };
  const Case cases[] = {{"Item", "drag Canvas/Item 740 740", {740, 740}},
                        {"500", "drag Canvas/500 500 500", {500, 500}},
                        {"Item 640", "drag  Canvas/Item 640   640 1160 ", {640, 1160}},
                        {"7", "drag Canvas/7 7.5 7", {7.5f, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> log;
    GameObject& item = element(*canvas, c.name, {500, 900, 100, 100});
    item.addComponent<Image>();
    item.addComponent<DragRecorder>().log = &log;
    engine.frame();
    ScriptRunner runner;
    runner.setLines({c.line});
    engine.startEngineRoutine(runner.run(false));
    engine.runFrames(20);
    EXPECT_EQ(runner.exitCode(), 0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), std::string(c.name) + " end");
    Vec2 w = Viewport::windowToWorld(Viewport::canvasToWindow(c.to));
    EXPECT_NEAR(item.transform().position().x, w.x, 0.05f);
    EXPECT_NEAR(item.transform().position().y, w.y, 0.05f);
    GameObject::Destroy(&item);
    engine.frame();
  }
}
