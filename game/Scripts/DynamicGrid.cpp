#include "game/Scripts/DynamicGrid.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

void DynamicGrid::Start() {
  auto* grid = gameObject().getComponent<GridLayoutGroup>();
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!grid || !rt) return;
  Rect r = rt->rect();
  // Counts below 1 would divide by zero; the scene always sets at least 1.
  float c = static_cast<float>(std::max(1, col));
  float rows = static_cast<float>(std::max(1, row));
  grid->cellSize = {r.w / c, r.h / rows};
}
