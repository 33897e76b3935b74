#pragma once

namespace eng {
class Engine;
class Scene;
// Installs the UI event system and the text-entry keyboard into the engine's frame loop.
void installUiSystems(Engine& engine);
void uninstallUiSystems(Engine& engine);
// Reads every label of the scene (hidden ones too) again in the current language.
void relocalizeScene(Scene& scene);
}  // namespace eng
