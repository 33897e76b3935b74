// The game scene: its start-up (build plus the dressing room's start) and one frame while the
// player dresses the figure.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/girl2.h"
#include "game/scenes/Scenes.h"
#include "tests/support/HeadlessApp.h"

using namespace eng;

namespace {

test::HeadlessApp& app() {
  static auto* a = [] {
    Log::setStderr(false);
    auto* h = new test::HeadlessApp({.width = 540, .height = 960, .assetDir = {}});
    lumi::registerScenes();
    return h;
  }();
  return *a;
}

void BM_GameSceneStartUp(benchmark::State& state) {
  auto& a = app();
  for (auto _ : state) {
    a.engine().loadSceneNow("GameScene");  // build and activate
    a.frames(1);                           // the start-up of every component, one drawn frame
  }
}
BENCHMARK(BM_GameSceneStartUp)->Unit(benchmark::kMillisecond);

// A frame in which an item is put on: the press is reported, the handler runs, the figure is
// drawn again.
void BM_DressingFrame(benchmark::State& state) {
  auto& a = app();
  a.engine().loadSceneNow("GameScene");
  a.frames(2);
  girl2* g = GameObject::Find("GameManager")->getComponent<girl2>();
  size_t k = 0;
  for (auto _ : state) {
    Toggle* t = g->allhair_F[1 + k % (g->allhair_F.size() - 1)];
    ++k;
    EventSystem::current()->SetSelectedGameObject(&t->gameObject());
    t->setIsOn(true);
    a.frames(1);
  }
}
BENCHMARK(BM_DressingFrame)->Unit(benchmark::kMillisecond);

// A frame with nothing changing on the dressing screen.
void BM_StillDressingFrame(benchmark::State& state) {
  auto& a = app();
  a.engine().loadSceneNow("GameScene");
  a.frames(3);
  for (auto _ : state) a.frames(1);
}
BENCHMARK(BM_StillDressingFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
