#pragma once
// The scenes' builders, and the shell every scene has.
#include "engine/core/Scene.h"

class Control;

namespace lumi {

// The scene's shell: an object "Control" with the audio source and the button sound.
Control& addControl(eng::Scene& scene);

void buildMenuScene(eng::Scene& scene);
void buildLoadScene(eng::Scene& scene);
// The game scene is built over several frames when it loads in the background.
eng::SceneBuild buildGameScene(eng::Scene& scene);

}  // namespace lumi
