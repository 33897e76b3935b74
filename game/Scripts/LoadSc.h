#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Image;
}

// The loading screen: loads the game scene in the background and moves the progress bar
// toward the load's progress, closing in faster the longer it lags.
class LoadSc : public eng::Component {
  ENG_COMPONENT(LoadSc)
 public:
  static std::string nextScene;
  eng::Image* progressBar = nullptr;

  // Remembers the scene name and opens the loading screen; the loading routine always
  // continues to the game scene.
  static void LoadScene(const std::string& sceneName);

  void Start() override;

 private:
  eng::Routine LoadSceneRoutine();
};
