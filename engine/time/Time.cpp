/*
 * Reads the clock state from the current engine's services, so an engine must be current.
 */
#include "engine/time/Time.h"

#include "engine/core/Engine.h"

namespace eng {
Time::State& Time::s() {
  return Engine::current().services().get<State>();
}
}  // namespace eng
