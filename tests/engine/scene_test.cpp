// Scene loads: plain and in the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/LateArt.h"

using namespace eng;

namespace {
struct Ticker : Component {
  ENG_COMPONENT(Ticker)
 public:
  int* ticks = nullptr;
  void Start() override {
    StartCoroutine([](int* t) -> Routine {
      for (;;) {
        ++*t;
        co_await NextFrame{};
      }
    }(ticks));
  }
};
}  // namespace

TEST(SceneTest, PlainLoadReplacesTheSceneAtTheEndOfTheFrameAndKillsItsRoutines) {
  Engine engine;
  int ticks = 0;
  engine.registerScene("A", [&](Scene& s) -> SceneBuild {
    s.createRoot("a").addComponent<Ticker>().ticks = &ticks;
    co_return;
  });
  engine.registerScene("B", [](Scene& s) -> SceneBuild {
    s.createRoot("b");
    co_return;
  });
  engine.loadSceneNow("A");
  engine.runFrames(3);
  EXPECT_EQ(ticks, 3);
  SceneManager::LoadScene("B");
  EXPECT_EQ(SceneManager::activeSceneName(), "A");  // not before the end of the frame
  engine.frame();
  EXPECT_EQ(SceneManager::activeSceneName(), "B");
  int at = ticks;
  engine.runFrames(3);
  EXPECT_EQ(ticks, at);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
  EXPECT_NE(GameObject::Find("b"), nullptr);
}

TEST(SceneTest, BackgroundLoadReportsRealProgressAndActivates) {
  Engine engine;
  engine.registerScene("Big", [](Scene& s) -> SceneBuild {
    for (int i = 0; i < 4; ++i) {
      s.createRoot("part" + std::to_string(i));
      co_yield (i + 1) / 4.0f;
    }
  });
  auto op = SceneManager::LoadSceneAsync("Big");
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  std::vector<float> seen;
  for (int i = 0; i < 10 && !op->isDone; ++i) {
    engine.frame();
    seen.push_back(op->progress);
    EXPECT_EQ(GameObject::Find("part0") != nullptr, op->isDone);  // invisible until active
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  // Several distinct steps below 0.9, then 0.9 for at least one frame, then 1.
  ASSERT_GE(seen.size(), 5u);
  EXPECT_GT(seen[0], 0.0f);
  EXPECT_LT(seen[0], 0.9f);
  EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(SceneManager::activeSceneName(), "Big");
}

TEST(SceneTest, ActivationWaitsForTheSwitchAndObjectsMarkedToSurviveAreKept) {
  Engine engine;
  engine.registerScene("Next", [](Scene& s) -> SceneBuild {
    s.createRoot("n");
    co_return;
  });
  GameObject& holder = GameObject::Create("Holder");
  GameObject::DontDestroyOnLoad(&holder);
  GameObject::Create("Temp");
  auto op = SceneManager::LoadSceneAsync("Next");
  op->allowSceneActivation = false;
  engine.runFrames(5);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(GameObject::Find("Temp"), nullptr);
  op->allowSceneActivation = true;
  engine.frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(GameObject::Find("Temp"), nullptr);
  EXPECT_EQ(holder.scene(), &engine.persistentScene());
  EXPECT_EQ(holder.name(), "Holder");  // still alive
}

// While art is still arriving (a browser fetching the rest after the menu), a background load
// builds its scene but activates it only in the frame after the last file came; its progress
// follows the bytes received and stays short of 0.9 until then. A plain load does not wait.
TEST(SceneTest, BackgroundLoadWaitsForTheArtStillOnItsWay) {
  Engine engine;
  engine.registerScene("Room", [](Scene& s) -> SceneBuild {
    s.createRoot("room");
    co_yield 0.5f;
    s.createRoot("rest");
  });
  engine.registerScene("Menu", [](Scene& s) -> SceneBuild {
    s.createRoot("menu");
    co_return;
  });
  LateArt& late = *engine.services().set(std::make_unique<LateArt>());
  late.expect("atlas1.png", 600);
  late.expect("font.ttf", 400);

  auto op = SceneManager::LoadSceneAsync("Room");
  engine.runFrames(5);  // built by now
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(GameObject::Find("room"), nullptr);
  const float built = op->progress;
  EXPECT_GT(built, 0.0f);
  EXPECT_LT(built, 0.2f) << "the art is most of the wait";

  std::vector<float> seen;
  for (uint64_t bytes : {300u, 600u, 900u}) {
    late.setReceived(bytes);
    if (bytes == 600u) late.arrived("atlas1.png");
    engine.frame();
    seen.push_back(op->progress);
    EXPECT_FALSE(op->isDone) << bytes;
  }
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GT(seen.front(), built);
  EXPECT_LT(seen.back(), 0.9f);

  late.arrived("font.ttf");
  engine.frame();
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone) << "activation comes in the frame after the art";
  engine.frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::activeSceneName(), "Room");

  // Art that is all there when the load begins costs the load nothing.
  auto again = SceneManager::LoadSceneAsync("Menu");
  engine.frame();
  EXPECT_FLOAT_EQ(again->progress, 0.9f);
  engine.frame();
  EXPECT_TRUE(again->isDone);
}

TEST(SceneTest, PlainLoadDoesNotWaitForLateArt) {
  Engine engine;
  engine.registerScene("Room", [](Scene& s) -> SceneBuild {
    s.createRoot("room");
    co_return;
  });
  engine.services().set(std::make_unique<LateArt>())->expect("atlas1.png", 10);
  SceneManager::LoadScene("Room");
  engine.frame();
  EXPECT_EQ(SceneManager::activeSceneName(), "Room");
}
