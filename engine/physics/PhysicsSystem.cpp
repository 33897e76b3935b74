/*
 * Runs the trigger contacts in the fixed step; install and uninstall both drop contacts without
 * exit reports.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Engine.h"
#include "engine/physics/TriggerArea.h"

namespace eng {
namespace {
int g_system = 0;
}

void installPhysics(Engine& engine) {
  TriggerContacts::clear();
  g_system = engine.addSystem(Phase::FixedStep, [] { TriggerContacts::step(); });
}

void uninstallPhysics(Engine& engine) {
  // 0 means not installed: nothing to remove.
  if (g_system) engine.removeSystem(g_system);
  g_system = 0;
  TriggerContacts::clear();
}

}  // namespace eng
