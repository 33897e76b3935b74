// Trigger contacts between areas: begin, stay on every fixed step, end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TriggerArea.h"

using namespace eng;

namespace {

struct ContactLog : Component, TriggerHandler {
  ENG_COMPONENT(ContactLog)
 public:
  std::vector<std::string>* log = nullptr;
  void note(const char* what, TriggerArea& other) {
    log->push_back(gameObject().name() + " " + what + " " + other.gameObject().tag());
  }
  void OnTriggerEnter2D(TriggerArea& o) override { note("enter", o); }
  void OnTriggerStay2D(TriggerArea& o) override { note("stay", o); }
  void OnTriggerExit2D(TriggerArea& o) override { note("exit", o); }
};

struct Triggers : ::testing::Test {
  Engine engine;  // 60 frames a second, fixed steps at 50 a second
  std::vector<std::string> log;
  GameObject* sticker;
  GameObject* box;
  int fixedSteps = 0;
  Triggers() {
    installPhysics(engine);
    engine.addSystem(Phase::FixedStep, [this] { ++fixedSteps; });
    sticker = &engine.activeScene()->createRoot("Sticker");
    sticker->setTag("sticker");
    sticker->addComponent<CircleArea>().radius = 0.5f;
    sticker->addComponent<ContactLog>().log = &log;
    box = &engine.activeScene()->createRoot("DeleteBox");
    box->setTag("deletebox");
    box->addComponent<BoxArea>().size = {2, 1};
    box->transform().localPosition = {5, 0, 0};
  }
  ~Triggers() override { uninstallPhysics(engine); }
  // Runs whole frames until n more fixed steps have run.
  void steps(int n) {
    for (int target = fixedSteps + n; fixedSteps < target;) engine.frame();
  }
  int count(const std::string& e) const { return static_cast<int>(std::count(log.begin(), log.end(), e)); }
};

TEST_F(Triggers, BeginStayEndWithTheOtherSidesTag) {
  steps(3);
  EXPECT_TRUE(log.empty());
  sticker->transform().localPosition = {4.2f, 0.4f, 0};  // the circle reaches the box corner
  steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Sticker enter deletebox"}));
  steps(4);
  EXPECT_EQ(count("Sticker stay deletebox"), 4);
  sticker->transform().localPosition = {0, 0, 0};
  steps(2);
  EXPECT_EQ(log.back(), "Sticker exit deletebox");
  EXPECT_EQ(count("Sticker exit deletebox"), 1);
  EXPECT_EQ(TriggerContacts::contactCount(), 0u);
}

TEST_F(Triggers, HidingOrDestroyingEitherSideEndsTheContact) {
  box->addComponent<ContactLog>().log = &log;
  struct Case {
    const char* name;
    std::function<void(Triggers&)> end;
  };
  std::vector<Case> cases{
      {"hide the box", [](Triggers& t) { t.box->SetActive(false); }},
      {"hide the sticker", [](Triggers& t) { t.sticker->SetActive(false); }},
      {"destroy the sticker", [](Triggers& t) { GameObject::Destroy(t.sticker); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    sticker->transform().localPosition = {5, 0, 0};
    steps(1);
    ASSERT_EQ(count("Sticker enter deletebox"), 1);
    ASSERT_EQ(count("DeleteBox enter sticker"), 1);
    c.end(*this);
    engine.frame();
    // Both sides hear the end, the one going away included.
    EXPECT_EQ(count("Sticker exit deletebox"), 1);
    EXPECT_EQ(count("DeleteBox exit sticker"), 1);
    steps(2);
    EXPECT_EQ(count("Sticker exit deletebox"), 1);
    EXPECT_EQ(TriggerContacts::contactCount(), 0u);
    box->SetActive(true);
    if (std::string(c.name) != "destroy the sticker") sticker->SetActive(true);  // the last case
  }
}

TEST(TriggerShapes, OverlapAndContainment) {
  Engine engine;
  GameObject& a = engine.activeScene()->createRoot("A");
  auto& box = a.addComponent<BoxArea>();
  box.size = {2, 1};
  box.offset = {1, 0};
  a.transform().localScale = {2, 2, 1};  // the box is 4 x 2 around (2, 0)
  GameObject& b = engine.activeScene()->createRoot("B");
  auto& circle = b.addComponent<CircleArea>();
  struct Case {
    Vec2 at;
    bool touches;
  };
  for (Case c : {Case{{4.4f, 0}, true}, Case{{4.6f, 0}, false}, Case{{4.3f, 1.3f}, true}, Case{{4.4f, 1.4f}, false}}) {
    b.transform().localPosition = {c.at.x, c.at.y, 0};
    EXPECT_EQ(circle.overlaps(box), c.touches) << c.at.x << "," << c.at.y;
    EXPECT_EQ(box.overlaps(circle), c.touches);
  }
  EXPECT_TRUE(box.containsPoint({0.1f, 0.9f}));
  EXPECT_FALSE(box.containsPoint({-0.1f, 0}));
}

}  // namespace

// Many areas of both shapes and several scales, scattered and then moved: the contacts
// reported are exactly the overlapping pairs, each pair once, entering and leaving as they do.
TEST_F(Triggers, ManyAreasReportExactlyTheOverlappingPairs) {
  struct Counter : Component, TriggerHandler {
    ENG_COMPONENT(Counter)
   public:
    int* enters = nullptr;
    int* exits = nullptr;
    int* stays = nullptr;
    void OnTriggerEnter2D(TriggerArea&) override { ++*enters; }
    void OnTriggerStay2D(TriggerArea&) override { ++*stays; }
    void OnTriggerExit2D(TriggerArea&) override { ++*exits; }
  };
  int enters = 0, exits = 0, stays = 0;
  sticker->transform().localPosition = {100, 100, 0};  // the fixture's pair stays out of it
  box->transform().localPosition = {200, 100, 0};
  std::vector<TriggerArea*> areas;
  unsigned seed = 12345;
  auto rnd = [&](float lo, float hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + (hi - lo) * static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  auto scatter = [&](GameObject& o) { o.transform().localPosition = {rnd(-12, 12), rnd(-8, 8), 0}; };
  for (int i = 0; i < 400; ++i) {
    GameObject& o = engine.activeScene()->createRoot("a" + std::to_string(i));
    if (i % 2) o.addComponent<CircleArea>().radius = rnd(0.2f, 0.9f);
    else o.addComponent<BoxArea>().size = {rnd(0.2f, 2.5f), rnd(0.2f, 1.5f)};
    o.transform().localScale = {i % 3 == 0 ? 1.5f : 1.0f, i % 5 == 0 ? 0.5f : 1.0f, 1};
    auto& c = o.addComponent<Counter>();
    c.enters = &enters;
    c.exits = &exits;
    c.stays = &stays;
    scatter(o);
    areas.push_back(o.getComponent<TriggerArea>());
  }
  auto overlapping = [&] {
    std::set<std::pair<TriggerArea*, TriggerArea*>> out;
    for (size_t i = 0; i < areas.size(); ++i)
      for (size_t j = i + 1; j < areas.size(); ++j)
        if (areas[i]->overlaps(*areas[j])) out.insert({areas[i], areas[j]});
    return out;
  };
  auto before = overlapping();
  steps(1);
  ASSERT_GT(before.size(), 50u);
  EXPECT_EQ(TriggerContacts::contactCount(), before.size());
  EXPECT_EQ(enters, static_cast<int>(2 * before.size()));  // each side hears it
  for (size_t i = 0; i < areas.size(); i += 3) scatter(areas[i]->gameObject());
  auto after = overlapping();
  int began = 0, ended = 0;
  for (auto& p : after) began += !before.count(p);
  for (auto& p : before) ended += !after.count(p);
  enters = exits = 0;
  steps(1);
  EXPECT_EQ(TriggerContacts::contactCount(), after.size());
  EXPECT_EQ(enters, 2 * began);
  EXPECT_EQ(exits, 2 * ended);
  // Nothing moves: every contact stays, none begins or ends; then one area is hidden.
  enters = exits = stays = 0;
  steps(2);
  EXPECT_EQ(stays, static_cast<int>(4 * after.size()));
  EXPECT_EQ(enters + exits, 0);
  TriggerArea* gone = after.begin()->first;
  int touches = 0;
  for (auto& p : after) touches += p.first == gone || p.second == gone;
  gone->gameObject().SetActive(false);
  EXPECT_EQ(exits, 2 * touches);
  steps(1);
  EXPECT_EQ(TriggerContacts::contactCount(), after.size() - static_cast<size_t>(touches));
  EXPECT_TRUE(log.empty());
}
