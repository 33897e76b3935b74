// The game scene at the canvas's full 1080 x 1920: its start-up in a warm process (build plus
// the dressing room's start), frames while the player dresses the figure, and a tap on an item
// beside a bare SDL replay of the same draw calls, and a clean picture of the look.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "bench/game/BareReplay.h"
#include "bench/game/BenchApp.h"
#include "engine/backend/sdl/SdlFrame.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Viewport.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/LookPicture.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/System/TextInput.h"
#include "game/Scripts/girl2.h"
#include "game/closet/ClosetRecord.h"

using namespace eng;

namespace {

using bench::app;

girl2& dressingRoom(int settleFrames) {
  return bench::freshDressingRoom(settleFrames);
}

// Warm: the pages, fonts and caches of the process are already there.
void BM_GameSceneStartUp_Warm(benchmark::State& state) {
  auto& a = app();
  bench::forgetEarlierRooms();
  for (auto _ : state) {
    a.engine().loadSceneNow("GameScene");  // build and activate
    a.frames(1);                           // the start-up of every component, one drawn frame
  }
}
BENCHMARK(BM_GameSceneStartUp_Warm)->Unit(benchmark::kMillisecond);

// The start of a run's game scene with a closet of N saved slots, each with 20 stickers: the
// save file read at the record's first access (and written back), the scene built, the
// dressing room's start-up with the preview figures of the saved slots. Warm, as above.
void BM_GameSceneStartUpWithCloset_Warm(benchmark::State& state) {
  auto& a = app();
  bench::forgetEarlierRooms();
  lumi::DataController& store = lumi::DataController::Instance();
  lumi::GameData& data = store.gameData();
  data = lumi::GameData{};
  data.colorPaletteRecovery = 1;
  for (int i = 0; i < state.range(0); ++i) {
    lumi::Outfit o;
    o.hairFint = o.hairBint = o.hairSint = o.hairEint = o.dressint = o.shirtint = o.skirtint =
        i % 5;
    o.hatint = o.eyesint = o.blushint = o.outerwearint = i % 4;
    o.colors[lumi::kHair] = {-1, Color{0.25f, 0.5f, 0.75f, 1}};
    o.colors[lumi::kShirt] = {i % 43};
    o.SkirtSortingOrderint = i % 2 ? 35 : 30;
    for (int k = 0; k < 20; ++k)
      o.stickers.push_back({k % 10, {k * 0.37f - 3.1f, 2.5f - k * 0.29f, 0}});
    lumi::WriteClosetSlot(data, i, o);
    data.closetSaveDate[static_cast<size_t>(i)] = "24/05/17";
  }
  store.SaveGameData();
  for (auto _ : state) {
    store._gameData.reset();               // a new run reads the save file
    a.engine().loadSceneNow("GameScene");  // build and activate
    a.frames(1);                           // the start-up of every component, one drawn frame
  }
}
BENCHMARK(BM_GameSceneStartUpWithCloset_Warm)->Arg(0)->Arg(40)->Unit(benchmark::kMillisecond);

// Turning the pages of a closet of 40 saved slots (each with its preview figure and 20
// stickers) with the arrows, as the player taps them: press_ms the frame of the press,
// turn_ms the frame of the release that shows the next page; each page turned to once
// before the measuring (its previews drawn once), then right to the end and back.
void BM_ClosetPageTurn(benchmark::State& state) {
  auto& a = app();
  bench::forgetEarlierRooms();
  lumi::DataController& store = lumi::DataController::Instance();
  lumi::GameData& data = store.gameData();
  for (int i = 0; i < 40; ++i) {
    lumi::Outfit o;
    o.hairFint = o.hairBint = o.dressint = o.skirtint = i % 5;
    o.hatint = o.eyesint = i % 4;
    for (int k = 0; k < 20; ++k)
      o.stickers.push_back({k % 10, {k * 0.37f - 3.1f, 2.5f - k * 0.29f, 0}});
    lumi::WriteClosetSlot(data, i, o);
    data.closetSaveDate[static_cast<size_t>(i)] = "24/05/17";
  }
  a.engine().loadSceneNow("GameScene");
  a.frames(3);
  auto point = [](const char* path) {
    GameObject* o = ScriptRunner::resolve(path, nullptr);
    Rect w = o ? o->getComponent<RectTransform>()->windowRect() : Rect{};
    return Viewport::windowToCanvas({w.x + w.w / 2, w.y + w.h / 2});
  };
  a.click(point("Canvas/GirlList2/closetBtn"));
  a.frames(3);
  girl2* g = GameObject::Find("GameManager")->getComponent<girl2>();
  const Vec2 right = point("ClosetCanvas/closetBd/Frame/closetRightArrow");
  const Vec2 left = point("ClosetCanvas/closetBd/Frame/closetLeftArrow");
  if (!g || !g->closetBd || !g->closetBd->activeSelf() || right.x == 0) {
    state.SkipWithError("the closet board did not open");
    return;
  }
  using clock = std::chrono::steady_clock;
  double pressMs = 0, turnMs = 0;
  int turns = 0;
  auto turn = [&](Vec2 arrow, bool timed) {
    auto t0 = clock::now();
    a.pointerDown(arrow);
    a.frames(1);
    auto t1 = clock::now();
    a.pointerUp(arrow);
    a.frames(1);
    auto t2 = clock::now();
    a.frames(2);
    if (!timed) return;
    pressMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    turnMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    ++turns;
  };
  for (int p = 0; p + 1 < girl2::kClosetPages; ++p) turn(right, false);
  for (int p = 0; p + 1 < girl2::kClosetPages; ++p) turn(left, false);
  for (auto _ : state) {
    for (int p = 0; p + 1 < girl2::kClosetPages; ++p) turn(right, true);
    for (int p = 0; p + 1 < girl2::kClosetPages; ++p) turn(left, true);
  }
  if (g->currentPageint != 0) state.SkipWithError("the pages did not turn back to the first");
  state.counters["press_ms"] = pressMs / std::max(1, turns);
  state.counters["turn_ms"] = turnMs / std::max(1, turns);
  state.counters["pixels"] = double(SdlFrame::current()->stats().lastPixels);
}
BENCHMARK(BM_ClosetPageTurn)->Iterations(2)->Unit(benchmark::kMillisecond);

// A frame in which an item is put on: the handler runs, the figure is drawn again.
void BM_DressingFrame(benchmark::State& state) {
  girl2& g = dressingRoom(2);
  size_t k = 0;
  for (auto _ : state) {
    Toggle* t = g.allhair_F[1 + k % (g.allhair_F.size() - 1)];
    ++k;
    EventSystem::current()->SetSelectedGameObject(&t->gameObject());
    t->setIsOn(true);
    app().frames(1);
  }
}
BENCHMARK(BM_DressingFrame)->Unit(benchmark::kMillisecond);

// A frame with nothing changing on the dressing screen.
void BM_StillDressingFrame(benchmark::State& state) {
  dressingRoom(3);
  for (auto _ : state) app().frames(1);
}
BENCHMARK(BM_StillDressingFrame)->Unit(benchmark::kMillisecond);

// A line of /proc/self/status in bytes (Linux): "VmHWM:" the peak resident memory so far,
// "VmRSS:" the resident memory now.
double statusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) * 1024;
  return 0;
}
double peakResidentBytes() { return statusBytes("VmHWM:"); }

// A still frame of the dressing screen with 500 stickers spread over the picture: nothing
// changes, but the trigger contacts of all of them are stepped (a fixed step falls in most
// frames).
void BM_StillFrameWith500Stickers(benchmark::State& state) {
  auto& a = app();
  girl2* g = &dressingRoom(2);
  GameObject* grid = g->StickerGrid;
  for (int i = 0; i < 500; ++i) {
    EventSystem::current()->SetSelectedGameObject(grid->child(static_cast<size_t>(i % 10)));
    g->StickerOn();
    GameObject* s = g->stickerParent->child(g->stickerParent->childCount() - 1);
    s->transform().setPosition({-4.5f + (i % 25) * 0.375f, -3.0f + (i / 25) * 0.45f, 0});
  }
  a.frames(3);
  for (auto _ : state) a.frames(1);
  state.counters["stickers"] = static_cast<double>(g->stickerParent->childCount());
}
BENCHMARK(BM_StillFrameWith500Stickers)->Unit(benchmark::kMillisecond);

// A frame of the dressing screen with N speech balloons placed in a crowd over the picture:
// each carries a text and a trigger area, so both the text drawing and the contacts between
// many touching areas are in it.
void BM_FrameWithBalloons(benchmark::State& state) {
  auto& a = app();
  girl2* g = &dressingRoom(2);
  GameObject* grid =
      ScriptRunner::resolve("Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid", nullptr);
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; grid && i < count; ++i) {
    EventSystem::current()->SetSelectedGameObject(
        grid->child(static_cast<size_t>(i) % grid->childCount()));
    g->BalloonOn();
    GameObject* b = g->BalloonParent->child(g->BalloonParent->childCount() - 1);
    b->transform().setPosition({-4.0f + (i % 10) * 0.8f, -3.0f + (i / 10) * 0.3f, 0});
  }
  a.frames(3);
  // Moving: one balloon is carried a little every frame (as a drag does), so the frame is
  // drawn and the contacts of a moved area are worked out again; still: nothing changes.
  const bool moving = state.range(1) != 0;
  GameObject* carried =
      g->BalloonParent && g->BalloonParent->childCount() ? g->BalloonParent->child(0) : nullptr;
  int step = 0;
  for (auto _ : state) {
    if (moving && carried)
      carried->transform().setPosition({-4.0f + 0.01f * static_cast<float>(step++ % 400), 0, 0});
    a.frames(1);
  }
  state.counters["balloons"] =
      g->BalloonParent ? static_cast<double>(g->BalloonParent->childCount()) : 0;
}
BENCHMARK(BM_FrameWithBalloons)
    ->ArgsProduct({{1, 50, 100, 200}, {0, 1}})
    ->ArgNames({"balloons", "moving"})
    ->Unit(benchmark::kMillisecond);

// 2,000 letters typed into a balloon one at a time, one frame each, with the letter limit
// lifted so that the keyboard bar and the text cache see the whole text: the counter is how
// far the process's peak memory rose above what the game had needed before.
void BM_TypingTwoThousandLettersPeakMemory(benchmark::State& state) {
  auto& a = app();
  for (auto _ : state) {
    girl2* g = &dressingRoom(2);
    GameObject* list = ScriptRunner::resolve("Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid", nullptr);
    EventSystem::current()->SetSelectedGameObject(list ? list->child(0) : nullptr);
    g->BalloonOn();
    a.frames(1);
    GameObject* balloon = g->BalloonParent->child(0);
    EventSystem::current()->SetSelectedGameObject(balloon);
    GameObject::Find("TextInput")->getComponent<TextInput>()->BallonClick();
    auto kb = TouchScreenKeyboard::visibleKeyboard();
    kb->characterLimit = 0;
    a.frames(2);
    double before = peakResidentBytes(), residentBefore = statusBytes("VmRSS:");
    const char* letters[] = {"가", "나", "다", "W", "m", " ", "루", "미"};
    for (int i = 0; i < 2000; ++i) {
      InputEvent e;
      e.kind = InputEvent::Kind::Text;
      e.text = letters[i % 8];
      Input::queue(std::move(e));
      a.frames(1);
    }
    state.counters["game_peak_MB"] = before / (1 << 20);
    state.counters["peak_rise_MB"] = (peakResidentBytes() - before) / (1 << 20);
    state.counters["resident_rise_MB"] = (statusBytes("VmRSS:") - residentBefore) / (1 << 20);
    state.counters["letters"] = TouchScreenKeyboard::letterCount(kb->text);
    kb->close();
  }
}
BENCHMARK(BM_TypingTwoThousandLettersPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- a tap on an item beside a bare replay ----

// The middle of an object's rectangle in canvas units (origin bottom-left).
Vec2 canvasPoint(GameObject& o) {
  Rect w = o.getComponent<RectTransform>()->windowRect();
  return Viewport::windowToCanvas({w.x + w.w / 2, w.y + w.h / 2});
}

// The player taps dress after dress in the open dress list: the press shows on the item, the
// release puts the dress on. Each tap's two frames are timed in the game and, from the same
// draw lists, in the bare replay, which redraws only where the frame changed (the areas the
// game's own frame redraws, worked out before its clock starts), as a bare loop that knows
// what it changed would.
void BM_DressingTapOverBareReplay(benchmark::State& state) {
  auto& a = app();
  girl2& g = dressingRoom(2);
  a.click(canvasPoint(*GameObject::Find("menu11")));
  a.frames(2);
  std::vector<Vec2> items;
  for (Toggle* t : g.alldresses) items.push_back(canvasPoint(t->gameObject()));
  items.resize(std::min<size_t>(items.size(), 5));  // the first row: all on screen
  static auto* bare = new bench::BareFloor(a.engine(), a.platform().renderer());
  using clock = std::chrono::steady_clock;
  double game = 0, floor = 0;
  size_t k = 0;
  auto timedFrame = [&](auto input) {
    auto t0 = clock::now();
    input();
    a.frames(1);
    game += std::chrono::duration<double>(clock::now() - t0).count();
    floor += bare->frame() / 1000;
  };
  for (auto _ : state) {
    Vec2 p = items[k++ % items.size()];
    timedFrame([&] { a.pointerDown(p); });
    timedFrame([&] { a.pointerUp(p); });
  }
  double n = std::max<double>(1, double(k));
  state.counters["game_ms"] = game * 1000 / n;
  state.counters["bare_ms"] = floor * 1000 / n;
  state.counters["ratio"] = floor > 0 ? game / floor : 0;
}
BENCHMARK(BM_DressingTapOverBareReplay)->Unit(benchmark::kMillisecond);

// A clean picture of the look drawn off-screen, with the background, at 1x and 2x; and its
// PNG encoding.
void BM_LookPicture(benchmark::State& state) {
  dressingRoom(3);
  auto* picture = GameObject::Find("LookPicture")->getComponent<LookPicture>();
  picture->scale = int(state.range(0));
  picture->withBackground = true;
  for (auto _ : state) benchmark::DoNotOptimize(picture->DrawLook());
}
BENCHMARK(BM_LookPicture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LookPictureEncode(benchmark::State& state) {
  dressingRoom(3);
  auto* picture = GameObject::Find("LookPicture")->getComponent<LookPicture>();
  picture->scale = int(state.range(0));
  picture->withBackground = false;
  std::optional<RgbaImage> img = picture->DrawLook();
  for (auto _ : state) benchmark::DoNotOptimize(encodePngRgba(*img));
}
BENCHMARK(BM_LookPictureEncode)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
