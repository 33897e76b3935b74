// Trigger contacts between areas: begin, stay on every fixed step, end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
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

// A hook that hides an object while a contact is being reported to it ends the contact there
// and then, for both sides; nobody hears that contact stay or begin after its exit (a later
// hook on the same object included, and the side not told yet).
TEST_F(Triggers, AContactEndedWhileItIsReportedIsNotReportedAfterItsExit) {
  struct Hider : Component, TriggerHandler {
    ENG_COMPONENT(Hider)
   public:
    GameObject* target = nullptr;
    bool onEnter = false;
    void hide() {
      if (target) std::exchange(target, nullptr)->SetActive(false);
    }
    void OnTriggerEnter2D(TriggerArea&) override {
      if (onEnter) hide();
    }
    void OnTriggerStay2D(TriggerArea&) override {
      if (!onEnter) hide();
    }
  };
  auto& hider = sticker->addComponent<Hider>();
  sticker->addComponent<ContactLog>().log = &log;  // a second hook after the one that hides
  box->addComponent<ContactLog>().log = &log;
  struct Case {
    const char* name;
    bool onEnter;
    bool hideOwn;
  };
  for (Case c : {Case{"the enter hides the other side", true, false},
                 Case{"a stay hides the other side", false, false},
                 Case{"the enter hides its own object", true, true},
                 Case{"a stay hides its own object", false, true}}) {
    SCOPED_TRACE(c.name);
    sticker->SetActive(true);
    box->SetActive(true);
    sticker->transform().localPosition = {0, 0, 0};
    steps(1);
    log.clear();
    hider.onEnter = c.onEnter;
    hider.target = c.hideOwn ? sticker : box;
    sticker->transform().localPosition = {5, 0, 0};
    steps(2);
    auto firstExit = std::find_if(log.begin(), log.end(), [](const std::string& l) {
      return l.find(" exit ") != std::string::npos;
    });
    ASSERT_NE(firstExit, log.end());
    for (auto it = firstExit; it != log.end(); ++it)
      EXPECT_EQ(it->find(" exit "), it->find(' ')) << "after the exit: " << *it;
    EXPECT_EQ(count("Sticker exit deletebox"), 2);  // both hooks that hear exits
    EXPECT_EQ(count("DeleteBox exit sticker"), 1);
    EXPECT_EQ(TriggerContacts::contactCount(), 0u);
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

// ---- the contacts of each step against the same contacts worked out from scratch ----
namespace {

// Every contact report a hook hears, as one line: "enter Self other-area". With a tag, it
// hears only the contacts with objects of that tag.
struct EventLog : Component, TriggerHandler {
  ENG_COMPONENT(EventLog)
 public:
  std::vector<std::string>* log = nullptr;
  const std::map<const TriggerArea*, std::string>* names = nullptr;
  std::string hears;
  std::string_view contactTag() const override { return hears; }
  void note(const char* what, TriggerArea& other) {
    log->push_back(std::string(what) + " " + gameObject().name() + " " + names->at(&other));
  }
  void OnTriggerEnter2D(TriggerArea& o) override { note("enter", o); }
  void OnTriggerStay2D(TriggerArea& o) override { note("stay", o); }
  void OnTriggerExit2D(TriggerArea& o) override { note("exit", o); }
};

// The reports the engine owes, worked out from scratch: which enabled areas of different
// objects touch now (bounds first, then the shapes, as the pair's earlier area sees it), and
// against the contacts of the step before, in the order contacts keep: the ended ones in the
// order they began, the stays in that order, then the new ones by the order their areas came.
// Each report goes to the hooks of both sides (the earlier area's first) that hear the tag of
// the other side's object.
class ScratchContacts {
 public:
  using Pair = std::pair<TriggerArea*, TriggerArea*>;  // the earlier area first
  const std::map<const TriggerArea*, std::string>* names = nullptr;
  std::vector<TriggerArea*> enabled;  // in the order they were enabled
  std::vector<Pair> contacts;         // in the order they began

  void enable(TriggerArea* a) { enabled.push_back(a); }
  // The area goes away: its contacts end now, in their order.
  void disable(TriggerArea* a, std::vector<std::string>& out) {
    std::erase(enabled, a);
    std::vector<Pair> ending;
    std::erase_if(contacts, [&](const Pair& c) {
      bool mine = c.first == a || c.second == a;
      if (mine) ending.push_back(c);
      return mine;
    });
    for (auto& c : ending) report("exit", c, out);
  }
  void step(std::vector<std::string>& out) {
    std::vector<Pair> touching;
    for (size_t i = 0; i < enabled.size(); ++i)
      for (size_t j = i + 1; j < enabled.size(); ++j) {
        TriggerArea *a = enabled[i], *b = enabled[j];
        if (&a->gameObject() == &b->gameObject()) continue;
        Rect p = a->worldBounds(), q = b->worldBounds();
        bool boundsMeet =
            p.x <= q.x + q.w && q.x <= p.x + p.w && p.y <= q.y + q.h && q.y <= p.y + p.h;
        if (boundsMeet && a->overlaps(*b)) touching.push_back({a, b});
      }
    auto has = [](const std::vector<Pair>& list, const Pair& c) {
      return std::find(list.begin(), list.end(), c) != list.end();
    };
    std::vector<Pair> ended, stayed, began;
    for (auto& c : contacts) (has(touching, c) ? stayed : ended).push_back(c);
    for (auto& c : touching)
      if (!has(contacts, c)) began.push_back(c);
    for (auto& c : ended) report("exit", c, out);
    for (auto& c : stayed) report("stay", c, out);
    for (auto& c : began) report("enter", c, out);
    contacts = stayed;
    contacts.insert(contacts.end(), began.begin(), began.end());
  }

 private:
  void report(const char* what, const Pair& c, std::vector<std::string>& out) const {
    tell(what, *c.first, *c.second, out);
    tell(what, *c.second, *c.first, out);
  }
  void tell(const char* what, TriggerArea& self, TriggerArea& other,
            std::vector<std::string>& out) const {
    for (auto& comp : self.gameObject().components())
      if (auto* h = dynamic_cast<EventLog*>(comp.get());
          h && (h->hears.empty() || h->hears == other.gameObject().tag()))
        out.push_back(std::string(what) + " " + self.gameObject().name() + " " + names->at(&other));
  }
};

}  // namespace

// Seeded random moves of many areas of both shapes (some objects carry two), with resizes,
// hidden and shown objects, changed tags and hooks added between the steps; some hooks hear
// one tag only, some objects have none: every step's enters, stays and exits, in their order
// and to whom, are the ones a from-scratch computation gives, and so is the number of
// contacts.
TEST(TriggerContactsAgainstScratch, RandomMovesGiveTheSameReports) {
  for (unsigned seed : {7u, 2024u, 90210u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Made before the engine, whose end reports the last exits into them.
    std::vector<std::string> log, expected;
    std::map<const TriggerArea*, std::string> names;
    Engine engine;
    installPhysics(engine);
    int fixedSteps = 0;
    engine.addSystem(Phase::FixedStep, [&] { ++fixedSteps; });
    std::mt19937 rng(seed);
    auto uniform = [&](float lo, float hi) {
      return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };

    ScratchContacts scratch;
    scratch.names = &names;
    struct Item {
      GameObject* obj;
      std::vector<TriggerArea*> areas;
    };
    std::vector<Item> items;
    const std::vector<std::string> tags{"sticker", "balloon", "box"};
    auto addHook = [&](GameObject& o, const std::string& hears) {
      auto& h = o.addComponent<EventLog>();
      h.log = &log;
      h.names = &names;
      h.hears = hears;
    };
    auto place = [&](GameObject& o) {
      // Mostly in a crowd where many touch; now and then far off, or stacked on the middle.
      if (chance(0.1))
        o.transform().localPosition = {uniform(30, 40), uniform(-5, 5), 0};
      else if (chance(0.2))
        o.transform().localPosition = {0, 0, 0};
      else
        o.transform().localPosition = {uniform(-4, 4), uniform(-3, 3), 0};
    };
    GameObject& holder = engine.activeScene()->createRoot("Holder");  // moves some as a group
    for (int i = 0; i < 70; ++i) {
      std::string name = "o" + std::to_string(i);
      GameObject& o = i % 7 == 3 ? holder.addChild(name) : engine.activeScene()->createRoot(name);
      Item item{&o, {}};
      int shapes = i % 9 == 0 ? 2 : 1;  // an object with two areas never touches itself
      for (int s = 0; s < shapes; ++s) {
        TriggerArea* a;
        if ((i + s) % 2) {
          auto& c = o.addComponent<CircleArea>();
          c.radius = uniform(0.1f, 0.9f);
          a = &c;
        } else {
          auto& b = o.addComponent<BoxArea>();
          b.size = {uniform(0.2f, 2.0f), uniform(0.2f, 1.5f)};
          a = &b;
        }
        a->offset = {uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f)};
        names[a] = name + (s ? "b" : "a");
        scratch.enable(a);
        item.areas.push_back(a);
      }
      o.transform().localScale = {i % 5 == 0 ? 1.5f : 1.0f, i % 4 == 0 ? 0.6f : 1.0f, 1};
      o.setTag(tags[rng() % tags.size()]);
      if (i % 6 != 5) addHook(o, i % 3 == 1 ? "box" : "");  // a few hear nothing
      place(o);
      items.push_back(item);
    }
    auto step = [&] {
      for (int target = fixedSteps + 1; fixedSteps < target;) engine.frame();
      scratch.step(expected);
    };
    size_t contactsSeen = 0;
    for (int round = 0; round < 300; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      log.clear();
      expected.clear();
      int moves = chance(0.1) ? 40 : static_cast<int>(rng() % 4);  // now and then, many at once
      for (int m = 0; m < moves; ++m) {
        Item& it = items[rng() % items.size()];
        if (!it.obj->activeSelf()) continue;
        if (chance(0.8)) {
          if (chance(0.5))
            place(*it.obj);
          else
            it.obj->transform().localPosition = it.obj->transform().localPosition +
                                                Vec3{uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f), 0};
        } else if (chance(0.5)) {
          it.obj->transform().localScale = {uniform(0.5f, 1.6f), uniform(0.5f, 1.6f), 1};
        } else if (auto* c = dynamic_cast<CircleArea*>(it.areas[0])) {
          c->radius = uniform(0.1f, 0.9f);  // a change of shape where it stands
        } else {
          static_cast<BoxArea*>(it.areas[0])->size = {uniform(0.2f, 2.0f), uniform(0.2f, 1.5f)};
        }
      }
      if (chance(0.1)) holder.transform().localPosition = {uniform(-1, 1), uniform(-1, 1), 0};
      if (chance(0.1))  // heard from now on by the hooks of that tag, where it stands
        items[rng() % items.size()].obj->setTag(tags[rng() % tags.size()]);
      if (chance(0.03))  // a hook more: it hears the stays of contacts that began before it
        addHook(*items[rng() % items.size()].obj, chance(0.5) ? "" : tags[rng() % tags.size()]);
      if (chance(0.15)) {  // hidden: its contacts end at once; shown: it comes as a new one
        Item& it = items[rng() % items.size()];
        if (it.obj->activeSelf()) {
          for (TriggerArea* a : it.areas) scratch.disable(a, expected);
          it.obj->SetActive(false);
        } else {
          it.obj->SetActive(true);
          for (TriggerArea* a : it.areas) scratch.enable(a);
        }
      }
      step();
      ASSERT_EQ(log, expected);
      ASSERT_EQ(TriggerContacts::contactCount(), scratch.contacts.size());
      contactsSeen += scratch.contacts.size();
    }
    EXPECT_GT(contactsSeen, 300u * 40);  // crowded enough that most steps have many contacts
    uninstallPhysics(engine);
  }
}
