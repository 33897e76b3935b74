#include "game/scenes/Scenes.h"

#include "engine/core/Scene.h"

namespace lumi {

void registerScenes() {
  // Until the game's own scenes exist the application opens in an empty stage.
  eng::SceneManager::registerPlainScene("EmptyScene", [](eng::Scene& s) { s.createRoot("Stage"); });
}

std::string firstScene() {
  if (eng::SceneManager::hasScene("MenuScene")) return "MenuScene";
  return "EmptyScene";
}

}  // namespace lumi
