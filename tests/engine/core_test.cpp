// Object tree, components and their lifecycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"

using namespace eng;

namespace {

std::vector<std::string>* g_events = nullptr;

struct Recorder : Component {
  ENG_COMPONENT(Recorder)
 public:
  std::string id;
  explicit Recorder(std::string i = "") : id(std::move(i)) {}
  void note(const char* what) {
    if (g_events) g_events->push_back(id + ":" + what);
  }
  void Awake() override { note("awake"); }
  void OnEnable() override { note("enable"); }
  void Start() override { note("start"); }
  void Update() override { note("update"); }
  void OnDisable() override { note("disable"); }
  void OnDestroy() override { note("destroy"); }
  void OnApplicationPause(bool p) override { note(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { note("quit"); }
};

struct Fixture : ::testing::Test {
  std::vector<std::string> events;
  Engine engine;
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
  size_t indexOf(const std::string& e) const {
    return static_cast<size_t>(std::find(events.begin(), events.end(), e) - events.begin());
  }
};

}  // namespace

using CoreTest = Fixture;

TEST_F(CoreTest, FindSkipsHiddenBranchesAndReturnsFirstMatchInChildOrder) {
  Scene& s = *engine.activeScene();
  GameObject& a = s.createRoot("A");
  GameObject& hidden = a.addChild("Hidden");
  GameObject& inHidden = hidden.addChild("Target");
  GameObject& b = a.addChild("B");
  GameObject& deep = b.addChild("C").addChild("Target");
  GameObject& later = s.createRoot("Target");
  hidden.SetActive(false);

  EXPECT_EQ(GameObject::Find("Target"), &deep);  // depth-first: A/B/C/Target before root Target
  deep.SetActive(false);
  EXPECT_EQ(GameObject::Find("Target"), &later);
  later.SetActive(false);
  EXPECT_EQ(GameObject::Find("Target"), nullptr);  // the one in the hidden branch never counts
  hidden.SetActive(true);
  EXPECT_EQ(GameObject::Find("Target"), &inHidden);
  EXPECT_FALSE(inHidden.activeInHierarchy() == false);
}

TEST_F(CoreTest, SiblingIndexCountsHiddenSiblingsAndMoves) {
  GameObject& p = engine.activeScene()->createRoot("P");
  GameObject& x = p.addChild("x");
  GameObject& y = p.addChild("y");
  GameObject& z = p.addChild("z");
  y.SetActive(false);
  EXPECT_EQ(z.siblingIndex(), 2);
  x.setAsLastSibling();
  EXPECT_EQ(p.child(0), &y);
  EXPECT_EQ(p.child(2), &x);
  EXPECT_EQ(x.siblingIndex(), 2);
  EXPECT_EQ(p.findChild("z"), &z);
  EXPECT_EQ(p.findChild("nope"), nullptr);
}

TEST_F(CoreTest, DestructionIsDeferredToTheEndOfTheFrame) {
  GameObject& o = engine.activeScene()->createRoot("Doomed");
  o.addComponent<Recorder>("d");
  o.addChild("Kid").addComponent<Recorder>("k");
  engine.frame();
  Weak<GameObject> weak(&o);
  GameObject::Destroy(&o);
  EXPECT_TRUE(weak);  // still there within the frame
  EXPECT_EQ(GameObject::Find("Kid") != nullptr, true);
  engine.frame();
  EXPECT_FALSE(weak);
  EXPECT_EQ(GameObject::Find("Kid"), nullptr);
  EXPECT_EQ(count("d:destroy"), 1);
  EXPECT_EQ(count("k:destroy"), 1);
}

TEST_F(CoreTest, EveryComponentOfASceneAwakesBeforeAnyStarts) {
  engine.registerScene("S", [](Scene& s) -> SceneBuild {
    s.createRoot("one").addComponent<Recorder>("1");
    s.createRoot("two").addChild("deep").addComponent<Recorder>("2");
    co_return;
  });
  engine.loadScene("S");
  engine.frame();
  engine.frame();
  ASSERT_EQ(count("1:start"), 1);
  EXPECT_LT(indexOf("2:awake"), indexOf("1:start"));
  EXPECT_LT(indexOf("1:start"), indexOf("1:update"));
}

TEST_F(CoreTest, HiddenObjectsWakeWhenFirstShown) {
  GameObject& o = engine.activeScene()->createRoot("Later");
  o.SetActive(false);
  o.addComponent<Recorder>("h");
  engine.frame();
  EXPECT_EQ(count("h:awake"), 0);
  o.SetActive(true);
  EXPECT_EQ(count("h:awake"), 1);
  engine.frame();
  EXPECT_EQ(count("h:start"), 1);
  EXPECT_EQ(count("h:update"), 1);
  o.SetActive(false);
  EXPECT_EQ(count("h:disable"), 1);
  engine.frame();
  EXPECT_EQ(count("h:update"), 1);  // hidden: no update
}

TEST_F(CoreTest, InstantiateCopiesTheSubtreeWithComponents) {
  GameObject& tmpl = engine.activeScene()->createRoot("Template");
  tmpl.setTag("sticker");
  tmpl.transform().localPosition = {1, 2, 0};
  tmpl.SetActive(false);  // templates are kept hidden
  tmpl.addChild("Part").addComponent<Recorder>("copy");
  GameObject& holder = engine.activeScene()->createRoot("Holder");
  GameObject& copy = GameObject::Instantiate(tmpl, &holder);
  copy.SetActive(true);
  EXPECT_EQ(copy.tag(), "sticker");
  EXPECT_EQ(copy.parent(), &holder);
  EXPECT_EQ(copy.transform().localPosition, (Vec3{1, 2, 0}));
  ASSERT_NE(copy.findChild("Part"), nullptr);
  auto* r = copy.findChild("Part")->getComponent<Recorder>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(&r->gameObject(), copy.findChild("Part"));
  EXPECT_EQ(count("copy:awake"), 1);  // only the shown copy woke
  EXPECT_EQ(holder.getComponentInChildren<Recorder>(), r);
}

TEST_F(CoreTest, PauseAndQuitNoticesReachComponents) {
  engine.activeScene()->createRoot("a").addComponent<Recorder>("a");
  GameObject& keep = engine.activeScene()->createRoot("keep");
  keep.addComponent<Recorder>("p");
  GameObject::DontDestroyOnLoad(&keep);
  engine.frame();
  engine.notifyPause(true);
  engine.notifyPause(false);
  EXPECT_EQ(count("a:pause"), 1);
  EXPECT_EQ(count("p:pause"), 1);
  EXPECT_EQ(count("a:resume"), 1);
  engine.requestQuit();
  engine.frame();
  EXPECT_TRUE(engine.quitDone());
  EXPECT_EQ(count("a:quit"), 1);
  EXPECT_EQ(count("p:quit"), 1);
}

TEST_F(CoreTest, SignalLeadsToTheQuitNotice) {
  engine.activeScene()->createRoot("a").addComponent<Recorder>("a");
  engine.frame();
  // The signal's own thread wakes the loop; waited for, so that the wake-up lands here and
  // not in whichever test runs next.
  std::atomic<bool> woken{false};
  Engine::setMainLoopWaker([&] { woken = true; });
  Engine::installSignalHandlers();
  std::raise(SIGTERM);
  EXPECT_FALSE(engine.quitDone());  // nothing happens inside the signal handler
  engine.frame();
  EXPECT_TRUE(engine.quitDone());
  EXPECT_EQ(count("a:quit"), 1);
  while (!woken) std::this_thread::yield();
  Engine::setMainLoopWaker(nullptr);
}

TEST_F(CoreTest, SignalConnectionsLiveAsLongAsTheirOwnerOrTheirHolder) {
  Signal<int> sig{SignalCopy::kEmpty};
  int owned = 0, scoped = 0;
  {
    GameObject& o = engine.activeScene()->createRoot("o");
    auto& r = o.addComponent<Recorder>("r");
    sig.sink().connect([&](int v) { owned += v; }, r.lifeToken());
    Connection held = sig.sink().connect([&](int v) { scoped += v; });
    sig.emit(1);
    Connection moved = std::move(held);  // moving keeps it connected
    EXPECT_FALSE(held.connected());
    EXPECT_TRUE(moved.connected());
    sig.emit(2);
    GameObject::Destroy(&o);
    engine.frame();
  }  // the holder of the scoped connection is gone too
  sig.emit(10);
  EXPECT_EQ(owned, 3);
  EXPECT_EQ(scoped, 3);
  EXPECT_EQ(sig.size(), 0u);
  // An owner that is already gone connects nothing.
  std::weak_ptr<void> gone;
  { gone = std::make_shared<int>(0); }
  sig.sink().connect([&](int) { ++owned; }, gone);
  sig.emit(1);
  EXPECT_EQ(owned, 3);
}

TEST_F(CoreTest, ConnectingAndDisconnectingDuringAnEmit) {
  Signal<int> sig{SignalCopy::kEmpty};
  int calls = 0;
  Connection first, added;
  first = sig.sink().connect([&](int) {
    ++calls;
    first.disconnect();
    added = sig.sink().connect([&](int) { ++calls; });
  });
  sig.emit(0);
  EXPECT_EQ(calls, 1);  // the one added during the emit waits for the next
  sig.emit(0);
  EXPECT_EQ(calls, 2);
  // A handler that drops a later handler's connection stops it in the same emit.
  Signal<> drop{SignalCopy::kEmpty};
  Connection later;
  int laterCalls = 0;
  Connection dropper = drop.sink().connect([&] { later.disconnect(); });
  later = drop.sink().connect([&] { ++laterCalls; });
  drop.emit();
  EXPECT_EQ(laterCalls, 0);
  // A connection may outlive its signal.
  Connection outlives;
  {
    Signal<> shortLived{SignalCopy::kEmpty};
    outlives = shortLived.sink().connect([] {});
    EXPECT_TRUE(outlives.connected());
  }
  EXPECT_FALSE(outlives.connected());
  outlives.disconnect();
}

// A signal's copy (made when its component is copied from a template) follows the policy
// the signal was declared with, and never shares a connection with the original: nothing
// done to one reaches the other.
TEST_F(CoreTest, ASignalsCopyHasConnectionsOfItsOwn) {
  auto owner = std::make_shared<int>(0);
  struct Case {
    SignalCopy policy;
    int copyCallsOwned;  // the owned binding, emitted on the copy
  };
  for (Case c : {Case{SignalCopy::kOwnedBindings, 1}, Case{SignalCopy::kEmpty, 0}}) {
    SCOPED_TRACE(c.policy == SignalCopy::kEmpty ? "empty" : "owned bindings");
    Signal<> original{c.policy};
    int owned = 0, scoped = 0;
    original.sink().connect([&] { ++owned; }, owner);
    Connection held = original.sink().connect([&] { ++scoped; });

    auto copy = std::make_unique<Signal<>>(original);
    copy->emit();
    EXPECT_EQ(owned, c.copyCallsOwned);
    EXPECT_EQ(scoped, 0);  // a scoped connection belongs to its holder: it stays behind

    // Clearing and destroying the copy leave the original's connections alone.
    owned = scoped = 0;
    copy->clear();
    copy.reset();
    original.emit();
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(scoped, 1);

    // Dropping the original's connection does not stop the copy's own binding.
    Signal<> second(original);
    owned = scoped = 0;
    held.disconnect();
    second.emit();
    original.emit();
    EXPECT_EQ(owned, c.copyCallsOwned + 1);
    EXPECT_EQ(scoped, 0);
  }
}

namespace {
struct NoHooks : eng::Component {
  ENG_COMPONENT(NoHooks)
};
struct Updates : eng::Component {
  ENG_COMPONENT(Updates)
 public:
  int calls = 0;
  void Update() override { ++calls; }
};
struct InheritsUpdate : Updates {
  ENG_COMPONENT(InheritsUpdate)
};
struct Steps : eng::Component {
  ENG_COMPONENT(Steps)
 public:
  void FixedUpdate() override {}
};
struct WithoutMacro : eng::Component {
  int calls = 0;
  void Update() override { ++calls; }
};
}  // namespace

// The frame loop calls Update and FixedUpdate only where a class overrides them; a class
// that does not say (no ENG_COMPONENT) gets every call.
TEST(FrameHooks, FollowWhatTheClassOverrides) {
  using C = eng::Component;
  EXPECT_EQ(NoHooks{}.frameHooks(), 0u);
  EXPECT_EQ(Updates{}.frameHooks(), unsigned(C::kUpdateHook));
  EXPECT_EQ(InheritsUpdate{}.frameHooks(), unsigned(C::kUpdateHook));
  EXPECT_EQ(Steps{}.frameHooks(), unsigned(C::kFixedUpdateHook));
  EXPECT_EQ(WithoutMacro{}.frameHooks(), unsigned(C::kUpdateHook | C::kFixedUpdateHook));

  eng::Engine engine;
  auto& root = engine.activeScene()->createRoot("root");
  root.addComponent<NoHooks>();
  auto& inherited = root.addComponent<InheritsUpdate>();
  auto& plain = root.addComponent<WithoutMacro>();
  engine.runFrames(3);
  EXPECT_EQ(inherited.calls, 3);
  EXPECT_EQ(plain.calls, 3);
}
