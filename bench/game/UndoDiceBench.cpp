// Undo and the dice on a full figure: every category wearing something, custom colours and
// 20 placed stickers. One undo (an item, or a sticker move that makes the 20 stickers again)
// and one random look, each on the real game scene; a frame budget of 16 ms is the ceiling.
#include <benchmark/benchmark.h>

#include "bench/game/BenchApp.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/OutfitDice.h"
#include "game/Scripts/OutfitHistory.h"
#include "game/Scripts/System/GameRandom.h"
#include "game/Scripts/girl2.h"

using namespace eng;

namespace {

struct Room {
  girl2* g;
  OutfitHistory* history;
  OutfitDice* dice;
};

using bench::app;

void press(Toggle* t) {
  EventSystem::current()->SetSelectedGameObject(&t->gameObject());
  t->setIsOn(true);
}

// The game scene with every category wearing item 3 (the hair lists by name), custom shirt
// and background colours, and 20 stickers spread over the picture.
Room fullFigure() {
  auto& a = app();
  lumi::GameRandom::fixSeed(1);  // the same random looks in every run
  Room r{&bench::freshDressingRoom(2), nullptr, nullptr};
  GameObject* tools = GameObject::Find("OutfitTools");
  r.history = tools->getComponent<OutfitHistory>();
  r.dice = tools->getComponent<OutfitDice>();
  girl2& g = *r.g;
  for (ToggleArray* list :
       {&g.allhair_F, &g.allhair_B, &g.allhair_S, &g.allhair_Ex, &g.alldresses, &g.allshoes,
        &g.allears, &g.allbags, &g.allnecks, &g.allsocks, &g.allmouth, &g.alleyes, &g.allblush,
        &g.allBGc, &g.allhat, &g.alleyebrows, &g.allouterwear, &g.allglasses})
    if (list->size() > 3) press((*list)[3]);
  g.shirtColorBoximg->setColor(Color{0.3f, 0.5f, 0.8f, 1});
  g.customeShirtColorChangeOn();
  g.BGColorBoximg->setColor(Color{0.95f, 0.9f, 0.7f, 1});
  g.customeBGColorchangeOn();
  for (int i = 0; i < 20; ++i) {
    press(g.allsticker[static_cast<size_t>(i % 10)]);
    g.stickerParent->child(static_cast<size_t>(i))
        ->transform()
        .setPosition({-4.0f + 0.4f * i, 2.0f - 0.3f * i, 0});
  }
  a.frames(2);
  return r;
}

// One undo of an item change (and its redo, in turn): the stickers stay in place.
void BM_UndoItemOnFullFigure(benchmark::State& state) {
  Room r = fullFigure();
  press(r.g->allmouth[5]);
  app().frames(1);
  bool back = true;
  for (auto _ : state) {
    if (back)
      r.history->Undo();
    else
      r.history->Redo();
    back = !back;
  }
}
BENCHMARK(BM_UndoItemOnFullFigure)->Unit(benchmark::kMicrosecond);

// One undo of a sticker move: the 20 stickers are made again (the frame between, not timed,
// removes the ones made before).
void BM_UndoStickerMoveOnFullFigure(benchmark::State& state) {
  Room r = fullFigure();
  r.g->stickerParent->child(0)->transform().setPosition({3, 3, 0});
  app().frames(1);
  bool back = true;
  for (auto _ : state) {
    if (back)
      r.history->Undo();
    else
      r.history->Redo();
    back = !back;
    state.PauseTiming();
    app().frames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoStickerMoveOnFullFigure)->Unit(benchmark::kMicrosecond);

// One press of the dice on the full figure (the stickers stay).
void BM_RandomLookOnFullFigure(benchmark::State& state) {
  Room r = fullFigure();
  for (auto _ : state) {
    r.dice->RandomLook();
  }
}
BENCHMARK(BM_RandomLookOnFullFigure)->Unit(benchmark::kMicrosecond);

// What watching for changes costs every frame: one look taken and compared.
void BM_LookWatchOnFullFigure(benchmark::State& state) {
  Room r = fullFigure();
  for (auto _ : state) r.history->Commit();
}
BENCHMARK(BM_LookWatchOnFullFigure)->Unit(benchmark::kMicrosecond);

}  // namespace
