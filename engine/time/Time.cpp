#include "engine/time/Time.h"

namespace eng {
Time::State& Time::s() {
  static State state;
  return state;
}
}  // namespace eng
