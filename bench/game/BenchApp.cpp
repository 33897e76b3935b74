#include "bench/game/BenchApp.h"

#include <cstdio>
#include <cstdlib>

#include "engine/backend/sdl/SdlFrame.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "game/Scripts/KeptLook.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/girl2.h"
#include "game/scenes/Scenes.h"

namespace bench {

eng::test::HeadlessApp& app() {
  static auto* a = [] {
    eng::Log::setStderr(false);
    // LUMI_BENCH_WINDOW=WxH times another window size (the canvas is scaled to it).
    int w = 1080, h = 1920;
    if (const char* size = std::getenv("LUMI_BENCH_WINDOW"))
      if (std::sscanf(size, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) w = 1080, h = 1920;
    auto* headless = new eng::test::HeadlessApp({.width = w, .height = h, .assetDir = {}});
    // LUMI_BENCH_DIRECT_STRETCH=1: stretched sprites drawn by SDL as they are copied, not from
    // pictures at their size (which a redraw may cut), as before those pictures were kept.
    if (std::getenv("LUMI_BENCH_DIRECT_STRETCH"))
      eng::SdlFrame::current()->renderer2D().useScaledPictures(false);
    lumi::registerScenes();
    return headless;
  }();
  return *a;
}

void forgetEarlierRooms() {
  // The room that is open keeps its look when it closes, so it closes first.
  app().engine().loadSceneNow("Test");
  KeptLook::Forget();
  lumi::GameData& data = lumi::DataController::Instance().gameData();
  data = lumi::GameData{};
  data.colorPaletteRecovery = 1;  // repaired already, as after a first run
}

girl2& freshDressingRoom(int settleFrames) {
  auto& a = app();
  forgetEarlierRooms();
  a.engine().loadSceneNow("GameScene");
  a.frames(settleFrames);
  return *eng::GameObject::Find("GameManager")->getComponent<girl2>();
}

}  // namespace bench
