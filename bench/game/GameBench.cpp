// The game scene: its start-up (build plus the dressing room's start) and one frame while the
// player dresses the figure.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/DataController.h"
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

// The start of a run's game scene with a closet of N saved slots, each with 20 stickers: the
// save file read at the record's first access (and written back), the scene built, the
// dressing room's start-up with the preview figures of the saved slots.
void BM_GameSceneStartUpWithCloset(benchmark::State& state) {
  auto& a = app();
  lumi::DataController& store = lumi::DataController::Instance();
  lumi::GameData& data = store.gameData();
  data = lumi::GameData{};
  data.colorPaletteRecovery = 1;
  for (int i = 0; i < state.range(0); ++i) {
    lumi::Outfit o;
    o.hairFint = o.hairBint = o.hairSint = o.hairEint = o.dressint = o.shirtint = o.skirtint = i % 5;
    o.hatint = o.eyesint = o.blushint = o.outerwearint = i % 4;
    o.colors[lumi::kHair] = {-1, Color{0.25f, 0.5f, 0.75f, 1}};
    o.colors[lumi::kShirt] = {i % 43};
    o.SkirtSortingOrderint = i % 2 ? 35 : 30;
    for (int k = 0; k < 20; ++k) o.stickers.push_back({k % 10, {k * 0.37f - 3.1f, 2.5f - k * 0.29f, 0}});
    lumi::WriteClosetSlot(data, i, o);
    data.closetSaveDate[static_cast<size_t>(i)] = "24/05/17";
  }
  store.SaveGameData();
  for (auto _ : state) {
    store._gameData.reset();                // a new run reads the save file
    a.engine().loadSceneNow("GameScene");  // build and activate
    a.frames(1);                           // the start-up of every component, one drawn frame
  }
}
BENCHMARK(BM_GameSceneStartUpWithCloset)->Arg(0)->Arg(40)->Unit(benchmark::kMillisecond);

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
