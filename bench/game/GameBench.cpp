// The game scene: its start-up (build plus the dressing room's start), one frame while the
// player dresses the figure, and a clean picture of the look.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Log.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/LookPicture.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/System/TextInput.h"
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
  a.engine().loadSceneNow("GameScene");
  a.frames(2);
  girl2* g = GameObject::Find("GameManager")->getComponent<girl2>();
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

// 2,000 letters typed into a balloon one at a time, one frame each, with the letter limit
// lifted so that the keyboard bar and the text cache see the whole text: the counter is how
// far the process's peak memory rose above what the game had needed before.
void BM_TypingTwoThousandLettersPeakMemory(benchmark::State& state) {
  auto& a = app();
  for (auto _ : state) {
    a.engine().loadSceneNow("GameScene");
    a.frames(2);
    girl2* g = GameObject::Find("GameManager")->getComponent<girl2>();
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
    state.counters["peak_rise_MB"] = (peakResidentBytes() - before) / (1 << 20);
    state.counters["resident_rise_MB"] = (statusBytes("VmRSS:") - residentBefore) / (1 << 20);
    state.counters["letters"] = TouchScreenKeyboard::letterCount(kb->text);
    kb->close();
  }
}
BENCHMARK(BM_TypingTwoThousandLettersPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// A clean picture of the look drawn off-screen, with the background, at 1x and 2x; and its
// PNG encoding.
void BM_LookPicture(benchmark::State& state) {
  auto& a = app();
  a.engine().loadSceneNow("GameScene");
  a.frames(3);
  auto* picture = GameObject::Find("LookPicture")->getComponent<LookPicture>();
  picture->scale = int(state.range(0));
  picture->withBackground = true;
  for (auto _ : state) benchmark::DoNotOptimize(picture->DrawLook());
}
BENCHMARK(BM_LookPicture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LookPictureEncode(benchmark::State& state) {
  auto& a = app();
  a.engine().loadSceneNow("GameScene");
  a.frames(3);
  auto* picture = GameObject::Find("LookPicture")->getComponent<LookPicture>();
  picture->scale = int(state.range(0));
  picture->withBackground = false;
  std::optional<RgbaImage> img = picture->DrawLook();
  for (auto _ : state) benchmark::DoNotOptimize(encodePngRgba(*img));
}
BENCHMARK(BM_LookPictureEncode)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
