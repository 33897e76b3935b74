#include "engine/ui/UiSystems.h"

namespace eng {
void installUiSystems(Engine&) {}
void uninstallUiSystems(Engine&) {}
}  // namespace eng
