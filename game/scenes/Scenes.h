#pragma once
#include <string>

namespace lumi {

// Registers every scene of the game with the engine.
void registerScenes();
// The scene the application opens in.
std::string firstScene();

}  // namespace lumi
