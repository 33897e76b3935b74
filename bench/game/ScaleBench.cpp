// How the dressing room scales with what lies on the picture: 0, 20, 100 and 500 stickers, and
// 0, 50 and 200 speech balloons, all where the lists put them (stacked at the world origin, so
// every pair of them touches). One row per count; each column the mean of its kind:
//   frame_ms  a frame of a drag: the player holds one more sticker (balloon) of the list and
//             carries it over the stack and off it and back, through the real pointer input;
//   contacts_ms  the part of that frame spent in the trigger contacts (5 frames in 6 have a
//             fixed step at 50 a second);
//   bare_ms   the floor of that frame's drawing: the same draw calls replayed with plain SDL
//             where the frame changed (BareFloor), not counted in frame_ms;
//   place_ms  placing one more from the list, until the step of the contacts has seen it
//             (one frame, or two when the first has no fixed step); place_contacts_ms and
//             place_bare_ms, its trigger contacts and the bare floor of its drawing, as above;
//   save_ms   the save of a player's pause (the game's own pause notice: the save file and
//             the kept look), after a change to the look.
// Run it as a table:
//   build/bench/game/game_bench --benchmark_filter=Scale --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

#include "bench/game/BareReplay.h"
#include "bench/game/BenchApp.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TriggerArea.h"
#include "engine/render/Viewport.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/girl2.h"

using namespace eng;

namespace {

using clock_type = std::chrono::steady_clock;

double msSince(clock_type::time_point t0) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

void press(Toggle* t) {
  EventSystem::current()->SetSelectedGameObject(&t->gameObject());
  t->setIsOn(true);
}

// One kind of item: its list's buttons and the parent of the placed ones.
struct Kind {
  std::vector<Toggle*> buttons;
  GameObject* parent = nullptr;
  std::function<void()> removed;  // keeps the game's counter as a removal on the box does
};

Kind stickers(girl2& g) {
  Kind k;
  for (Toggle* t : g.allsticker) k.buttons.push_back(t);
  k.parent = g.stickerParent;
  k.removed = [] { --Control::instance()->stickercount; };
  return k;
}

Kind balloons(girl2& g) {
  Kind k;
  if (GameObject* grid = ScriptRunner::resolve(
          "Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid", nullptr))
    for (auto& cell : grid->children())
      if (auto* t = cell->getComponent<Toggle>()) k.buttons.push_back(t);
  k.parent = g.BalloonParent;
  k.removed = [] { --Control::instance()->balloncount; };
  return k;
}

// The fixed steps run so far, and the time spent in their trigger contacts: the contact
// step is put between two clocks of its own (the contacts found afresh once, before the
// measuring starts).
struct ContactClock {
  int steps = 0;
  double ms = 0;
  clock_type::time_point t0;
  int before, after;
  ContactClock() {
    Engine& e = bench::app().engine();
    uninstallPhysics(e);
    before = e.addSystem(Phase::FixedStep, [this] { t0 = clock_type::now(); });
    installPhysics(e);
    after = e.addSystem(Phase::FixedStep, [this] {
      ms += msSince(t0);
      ++steps;
    });
  }
  ~ContactClock() {
    bench::app().engine().removeSystem(before);
    bench::app().engine().removeSystem(after);
  }
};

void scaleRow(benchmark::State& state, Kind (*kindOf)(girl2&)) {
  auto& a = bench::app();
  girl2& g = bench::freshDressingRoom(2);
  Kind kind = kindOf(g);
  if (kind.buttons.empty() || !kind.parent) {
    state.SkipWithError("the list or its parent is missing");
    return;
  }
  const auto count = static_cast<size_t>(state.range(0));
  for (size_t i = 0; i < count; ++i) press(kind.buttons[i % kind.buttons.size()]);
  ContactClock counter;
  a.frames(3);
  bench::BareFloor bare(a.engine(), a.platform().renderer());
  const int kDragFrames = 150, kPlacements = 30, kSaves = 10;
  double frameMs = 0, contactMs = 0, bareMs = 0, saveMs = 0;
  double placeMs = 0, placeContactMs = 0, placeBareMs = 0;
  for (auto _ : state) {
    // The drag: one more item, pressed where the list put it (on top of the stack), carried
    // 8 canvas units a frame to 200 on either side and back, then let go.
    press(kind.buttons[0]);
    a.frames(2);
    GameObject* held = kind.parent->child(kind.parent->childCount() - 1);
    const Vec2 origin = Viewport::worldToCanvas({0, 0});
    a.pointerMove(origin);
    a.pointerDown(origin);
    a.frames(1);
    Vec3 before = held->transform().position();

    Vec2 pointer = origin;
    const double contactsBefore = counter.ms;
    for (int f = 0; f < kDragFrames; ++f) {
      int phase = (f + 25) % 100;  // from the stack outwards first
      pointer.x = origin.x + 8.0f * static_cast<float>(phase < 50 ? phase : 100 - phase) - 200.0f;
      auto t0 = clock_type::now();
      a.pointerMove(pointer);
      a.frames(1);
      frameMs += msSince(t0);
      bareMs += bare.frame();
    }
    contactMs += counter.ms - contactsBefore;
    a.pointerUp(pointer);
    a.frames(2);
    if (held->transform().position() == before) {
      state.SkipWithError("the drag did not move the item");
      return;
    }
    GameObject::Destroy(held);
    kind.removed();
    a.frames(2);

    // Placing one more, then (not timed) taking it away again.
    bare.frame();  // from the frame the drag left
    for (int p = 0; p < kPlacements; ++p) {
      int stepped = counter.steps;
      const double contactsBefore = counter.ms;
      auto t0 = clock_type::now();
      press(kind.buttons[static_cast<size_t>(p) % kind.buttons.size()]);
      placeMs += msSince(t0);
      while (counter.steps == stepped) {
        auto t1 = clock_type::now();
        a.frames(1);
        placeMs += msSince(t1);
        placeBareMs += bare.frame();
      }
      placeContactMs += counter.ms - contactsBefore;
      GameObject::Destroy(kind.parent->child(kind.parent->childCount() - 1));
      kind.removed();
      for (int f = 0; f < 2; ++f) {
        a.frames(1);
        bare.frame();
      }
    }

    // A pause after a change: another front hair, its step taken by the history.
    for (int s = 0; s < kSaves; ++s) {
      press(g.allhair_F[1 + static_cast<size_t>(s) % (g.allhair_F.size() - 1)]);
      a.frames(2);
      auto t0 = clock_type::now();
      a.engine().notifyPause(true);
      saveMs += msSince(t0);
      a.engine().notifyPause(false);
      a.frames(1);
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frameMs / (n * kDragFrames);
  state.counters["contacts_ms"] = contactMs / (n * kDragFrames);
  state.counters["bare_ms"] = bareMs / (n * kDragFrames);
  state.counters["place_ms"] = placeMs / (n * kPlacements);
  state.counters["place_contacts_ms"] = placeContactMs / (n * kPlacements);
  state.counters["place_bare_ms"] = placeBareMs / (n * kPlacements);
  state.counters["save_ms"] = saveMs / (n * kSaves);
  state.counters["contacts"] = static_cast<double>(TriggerContacts::contactCount());
  state.counters["placed"] = static_cast<double>(kind.parent->childCount());
}

void BM_ScaleStickers(benchmark::State& state) {
  scaleRow(state, stickers);
}
BENCHMARK(BM_ScaleStickers)
    ->ArgName("stickers")
    ->Arg(0)
    ->Arg(20)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ScaleBalloons(benchmark::State& state) {
  scaleRow(state, balloons);
}
BENCHMARK(BM_ScaleBalloons)
    ->ArgName("balloons")
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A drag of one sticker over the figure, through the real pointer input: the press on it
// (where it was put, on the figure), 150 frames carrying it 8 canvas units a frame across the
// figure and back, and the release. press_ms, frame_ms and release_ms are the means of each.
void BM_DragOverFigure(benchmark::State& state) {
  auto& a = bench::app();
  girl2& g = bench::freshDressingRoom(2);
  Kind kind = stickers(g);
  if (kind.buttons.empty() || !kind.parent) {
    state.SkipWithError("the list or its parent is missing");
    return;
  }
  press(kind.buttons[0]);
  a.frames(3);
  GameObject* held = kind.parent->child(kind.parent->childCount() - 1);
  const Vec2 origin = Viewport::worldToCanvas({0, 0});
  const int kDragFrames = 150;
  double pressMs = 0, frameMs = 0, releaseMs = 0;
  int drags = 0;
  Vec2 at = origin;
  for (auto _ : state) {
    Vec3 before = held->transform().position();
    bool moved = false;
    a.pointerMove(at);
    a.frames(2);
    auto t0 = clock_type::now();
    a.pointerDown(at);
    a.frames(1);
    pressMs += msSince(t0);
    Vec2 pointer = at;
    for (int f = 0; f < kDragFrames; ++f) {
      int phase = (f + 25) % 100;
      pointer.x = origin.x + 8.0f * static_cast<float>(phase < 50 ? phase : 100 - phase) - 200.0f;
      auto t1 = clock_type::now();
      a.pointerMove(pointer);
      a.frames(1);
      frameMs += msSince(t1);
      if (held->transform().position() != before) moved = true;
    }
    auto t2 = clock_type::now();
    a.pointerUp(pointer);
    a.frames(1);
    releaseMs += msSince(t2);
    a.frames(2);
    at = pointer;
    ++drags;
    if (!moved) {
      state.SkipWithError("the drag did not move the sticker");
      return;
    }
  }
  state.counters["press_ms"] = pressMs / drags;
  state.counters["frame_ms"] = frameMs / (drags * double(kDragFrames));
  state.counters["release_ms"] = releaseMs / drags;
  state.counters["width"] = Viewport::windowWidth();
}
BENCHMARK(BM_DragOverFigure)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
