// Routines and scheduled calls, with exact frame timing.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

// Checks in which frame a suspended routine or a delayed call goes on. The fixture builds an
// engine whose real clock is a variable set by hand, and one host component on the active scene. A
// test starts routines or delayed calls on that host, steps the engine frame by frame, and
// compares recorded frame numbers, logs or counters. Game time moves with the frames stepped,
// while real time stands still until a test changes the variable.
struct Host : Component {
  ENG_COMPONENT(Host)
};

struct RoutineTest : ::testing::Test {
  double fakeReal = 0;
  // Members are built in this order: the clock lambda reads fakeReal through this, so fakeReal
  // comes before the engine, and the host needs the engine's active scene, so it comes last.
  Engine engine{[this] {
    EngineOptions o;
    o.realClock = [this] { return fakeReal; };
    return o;
  }()};
  Host& host = engine.activeScene()->createRoot("host").addComponent<Host>();
};

// Records the frame at which each step ran.
Routine waitThen(std::vector<long long>& at, float seconds) {
  // Written during StartCoroutine itself, because the body runs at once up to its first wait. The
  // vector is held by reference and must outlive the routine.
  at.push_back(Time::frameCount());
  co_await Seconds{seconds};
  at.push_back(Time::frameCount());
}

}  // namespace

TEST_F(RoutineTest, GameTimeWaitsCountExactFrames) {
  struct Case {
    float seconds;
    long long frames;
  };
  // The table rests on 60 frames to a game second: 0.5 s is 30 frames and 1/60 s is one. Zero and
  // negative waits still cost one frame.
  for (Case c : {Case{0.0f, 1}, Case{-1.0f, 1}, Case{0.5f, 30}, Case{1.0f / 60, 1}, Case{1.0f, 60}}) {
    std::vector<long long> at;
    engine.frame();
    host.StartCoroutine(waitThen(at, c.seconds));
    ASSERT_EQ(at.size(), 1u);  // ran at once up to the wait
    // Two frames more than expected, so that a wait ending slightly late still records its entry
    // and the comparison shows by how much.
    engine.runFrames(static_cast<int>(c.frames) + 2);
    ASSERT_EQ(at.size(), 2u) << c.seconds;
    EXPECT_EQ(at[1] - at[0], c.frames) << "wait of " << c.seconds << " s";
  }
}

// A wait of 0 seconds started inside a frame (from an update, before that frame's routine step,
// and from a routine during it) resumes on the next frame, never in the frame that started it.
TEST_F(RoutineTest, AZeroWaitStartedInsideAFrameResumesOnTheNextFrame) {
  struct Starter : Component {
    ENG_COMPONENT(Starter)
   public:
    std::vector<long long>* at = nullptr;
    float seconds = 0;
    bool started = false;
    void Update() override {
      // Without this guard each later update would start another wait and add entries. It also
      // keeps a starter left over from the first pass away from its vector, which is gone by then.
      if (started) return;
      started = true;
      StartCoroutine(waitThen(*at, seconds));
    }
  };
  for (float seconds : {0.0f, -1.0f}) {
    std::vector<long long> fromUpdate;
    Starter& starter = engine.activeScene()->createRoot("starter").addComponent<Starter>();
    starter.at = &fromUpdate;
    starter.seconds = seconds;
    engine.frame();  // the update starts the wait: the routine step of this frame must skip it
    ASSERT_EQ(fromUpdate.size(), 1u) << seconds;
    engine.frame();
    ASSERT_EQ(fromUpdate.size(), 2u) << seconds;
    EXPECT_EQ(fromUpdate[1] - fromUpdate[0], 1) << "from an update, wait of " << seconds;

    std::vector<long long> fromRoutine;
    // The captures live in this lambda object and not in the routine, so it must stay alive until
    // the routine ends. Entries come in the first, second and third of the four frames run below.
    auto chain = [&, seconds]() -> Routine {
      co_await NextFrame{};  // now inside a routine step
      fromRoutine.push_back(Time::frameCount());
      co_await Seconds{seconds};
      fromRoutine.push_back(Time::frameCount());
      co_await Seconds{seconds};
      fromRoutine.push_back(Time::frameCount());
    };
    host.StartCoroutine(chain());
    engine.runFrames(4);
    ASSERT_EQ(fromRoutine.size(), 3u) << seconds;
    EXPECT_EQ(fromRoutine[1] - fromRoutine[0], 1) << "from a routine, wait of " << seconds;
    EXPECT_EQ(fromRoutine[2] - fromRoutine[1], 1) << "from a routine, wait of " << seconds;
  }
}

TEST_F(RoutineTest, FrameEndOfFrameUntilAndNestedWaits) {
  std::vector<std::string> log;
  bool flag = false;
  auto inner = [&]() -> Routine {
    log.push_back("inner");
    co_await NextFrame{};
    log.push_back("inner-done@" + std::to_string(Time::frameCount()));
  };
  auto outer = [&]() -> Routine {
    long long f0 = Time::frameCount();
    co_await NextFrame{};
    log.push_back("next+" + std::to_string(Time::frameCount() - f0));
    // Reached during the routine step of a frame, this wait ends later in that same frame, hence
    // "eof+1" and not "eof+2".
    co_await EndOfFrame{};
    log.push_back("eof+" + std::to_string(Time::frameCount() - f0));
    co_await Until{[&] { return flag; }};
    log.push_back("until");
    co_await inner();
    log.push_back("after-inner@" + std::to_string(Time::frameCount()));
  };
  engine.frame();
  host.StartCoroutine(outer());
  engine.runFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"next+1", "eof+1"}));
  flag = true;
  // One frame carries the outer routine past the condition and into the inner one, up to its
  // NextFrame.
  engine.frame();
  long long f = Time::frameCount();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[2], "until");
  EXPECT_EQ(log[3], "inner");
  engine.frame();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[4], "inner-done@" + std::to_string(f + 1));
  // The outer routine goes on in the very frame in which the inner one ends; nesting costs no
  // extra frame.
  EXPECT_EQ(log[5], "after-inner@" + std::to_string(f + 1));
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
  bool done = false;
  auto r = [&]() -> Routine {
    co_await RealSeconds{1.0f};
    done = true;
  };
  Time::setTimeScale(0);
  engine.frame();
  host.StartCoroutine(r());
  fakeReal = 0.5;
  engine.frame();
  EXPECT_FALSE(done);
  // Exactly 1.0 s since the start is enough to end the wait, though game time has not moved.
  fakeReal = 1.0;
  engine.frame();
  EXPECT_TRUE(done);
  Time::setTimeScale(1);
}

TEST_F(RoutineTest, RoutinesDieWithTheirObjectAndCanBeStopped) {
  int steps = 0;
  auto forever = [&]() -> Routine {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  };
  GameObject& o = engine.activeScene()->createRoot("o");
  auto& h = o.addComponent<Host>();
  h.StartCoroutine(forever());
  RoutineId stopMe = host.StartCoroutine(forever());
  engine.runFrames(2);
  // Two steps from the starts themselves, then two routines over two frames.
  EXPECT_EQ(steps, 2 + 4);
  host.StopCoroutine(stopMe);
  GameObject::Destroy(&o);
  engine.frame();  // the destroyed one still ran this frame; the stopped one did not
  int after = steps;
  engine.runFrames(3);
  EXPECT_EQ(steps, after);
  EXPECT_EQ(host.routineCount(), 0u);
}

TEST_F(RoutineTest, ExceptionsAreRethrownNotSwallowed) {
  auto bad = []() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  };
  engine.frame();
  host.StartCoroutine(bad());
  // The start does not throw, as the body is suspended before its throw; the exception leaves
  // through the frame that resumes it.
  EXPECT_THROW(engine.frame(), std::runtime_error);
}

TEST_F(RoutineTest, ScheduledCallsRunAfterTheirDelayAndReportPending) {
  int calls = 0;
  engine.frame();
  host.Invoke("Ready", 0.5f, [&] { ++calls; });
  EXPECT_TRUE(host.IsInvoking("Ready"));
  EXPECT_FALSE(host.IsInvoking("Other"));
  // 0.5 s is 30 frames, so after 29 the call is still due and the next frame makes it.
  engine.runFrames(29);
  EXPECT_EQ(calls, 0);
  engine.frame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(host.IsInvoking("Ready"));
  host.Invoke("Ready", 0.1f, [&] { ++calls; });
  host.CancelInvoke("Ready");
  // Longer than the 6 frames that 0.1 s takes, so a call that was not cancelled would show.
  engine.runFrames(10);
  EXPECT_EQ(calls, 1);
}
