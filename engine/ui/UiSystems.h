#pragma once

namespace eng {
class Engine;
// Installs the UI event system and the text-entry keyboard into the engine's frame loop.
void installUiSystems(Engine& engine);
void uninstallUiSystems(Engine& engine);
}  // namespace eng
