#include "engine/ui/UiSystems.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/script/Commands.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyboardBar.h"

namespace eng {
namespace {

// The systems installUiSystems added to an engine.
struct UiSystemIds {
  std::vector<int> ids;
};
std::vector<int>& systemIds(Engine& engine) {
  return engine.services().get<UiSystemIds>().ids;
}

}  // namespace

void installUiSystems(Engine& engine) {
  uninstallUiSystems(engine);
  EventSystem::install();
  TouchScreenKeyboard::reset();
  systemIds(engine).push_back(engine.addSystem(Phase::UiEvents, [] {
    TouchScreenKeyboard::processInput();
    KeyboardBarCanvas::sync();
    if (auto* es = EventSystem::current()) es->process();
  }));
  registerPointerCommands();
}

void uninstallUiSystems(Engine& engine) {
  for (int id : systemIds(engine)) engine.removeSystem(id);
  systemIds(engine).clear();
  TouchScreenKeyboard::reset();
  EventSystem::uninstall();
}

}  // namespace eng
