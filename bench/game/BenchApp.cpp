#include "bench/game/BenchApp.h"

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
    auto* h = new eng::test::HeadlessApp({.width = 1080, .height = 1920, .assetDir = {}});
    lumi::registerScenes();
    return h;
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
