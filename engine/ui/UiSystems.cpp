#include "engine/ui/UiSystems.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/script/Commands.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyboardBar.h"

namespace eng {
namespace {

std::vector<int>& systemIds() {
  static std::vector<int> ids;
  return ids;
}

}  // namespace

void installUiSystems(Engine& engine) {
  uninstallUiSystems(engine);
  EventSystem::install();
  TouchScreenKeyboard::reset();
  systemIds().push_back(engine.addSystem(Phase::UiEvents, [] {
    TouchScreenKeyboard::processInput();
    KeyboardBarCanvas::sync();
    if (auto* es = EventSystem::current()) es->process();
  }));
  registerPointerCommands();
}

void uninstallUiSystems(Engine& engine) {
  for (int id : systemIds()) engine.removeSystem(id);
  systemIds().clear();
  TouchScreenKeyboard::reset();
  EventSystem::uninstall();
}

}  // namespace eng
