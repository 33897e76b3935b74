#include "engine/ui/UiSystems.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Language.h"
#include "engine/script/Commands.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyboardBar.h"

namespace eng {
namespace {

// The systems installUiSystems added to an engine.
struct UiSystemIds {
  std::vector<int> ids;
  Connection language;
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
  // A change of language reads every label again there and then, shown or hidden, so that
  // the frame drawn after the change is wholly in the new language.
  engine.services().get<UiSystemIds>().language =
      engine.services().get<Language>().changed().connect([&engine](const std::string&) {
        relocalizeScene(engine.persistentScene());
        if (Scene* s = engine.activeScene()) relocalizeScene(*s);
      });
}

void relocalizeScene(Scene& scene) {
  for (Text* t : scene.container().getComponentsInChildren<Text>(true)) t->relocalize();
}

void uninstallUiSystems(Engine& engine) {
  for (int id : systemIds(engine)) engine.removeSystem(id);
  systemIds(engine).clear();
  engine.services().get<UiSystemIds>().language.disconnect();
  TouchScreenKeyboard::reset();
  EventSystem::uninstall();
}

}  // namespace eng
