/*
 * Ties the scene names to their builders, the game scene through its own call since its builder
 * returns a SceneBuild.
 */
#include "game/scenes/Scenes.h"

#include "engine/core/Scene.h"
#include "game/scenes/SceneBuilders.h"

namespace lumi {

void registerScenes() {
  eng::SceneManager::registerPlainScene("MenuScene", buildMenuScene);
  eng::SceneManager::registerPlainScene("LoadScene", buildLoadScene);
  eng::SceneManager::registerScene("GameScene", buildGameScene);
}

std::string firstScene() { return "MenuScene"; }

}  // namespace lumi
