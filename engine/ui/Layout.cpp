/*
 * Arranges a grid's active children row by row from the top left, giving each the same cell size.
 * apply() gets the column count first, since the rows, the block's size and its alignment all
 * follow from it.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {
// Horizontal and vertical share (0, 0.5, 1) of spare room that goes before the block.
Vec2 alignmentShare(TextAnchor a) {
  // Relies on the anchors being numbered three to a row: index 5 gives (1, 0.5).
  int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}
}  // namespace

int GridLayoutGroup::columnCount(int n) const {
  if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
  auto* rt = gameObject().getComponent<RectTransform>();
  float width = rt ? rt->rect().w : 0;
  // One extra spacing is added because the last column has no gap after it: width 320 with cells
  // of 100 and spacing 10 gives 330 / 110, three columns.
  float avail = width - padding.left - padding.right + spacing.x;
  int cols = cellSize.x + spacing.x > 0 ? static_cast<int>(std::floor(avail / (cellSize.x + spacing.x) + 0.001f)) : n;
  return std::max(1, cols);
}

void GridLayoutGroup::apply() {
  auto* self = gameObject().getComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> cells;
  for (auto& ch : gameObject().children())
    if (ch->activeSelf())
      if (auto* rt = ch->getComponent<RectTransform>()) cells.push_back(rt);
  if (cells.empty()) return;
  int n = static_cast<int>(cells.size());
  // Capped at the cell count so that a part-filled single row is aligned by its real width.
  int cols = std::min(columnCount(n), n);
  int rows = (n + cols - 1) / cols;
  Rect r = self->rect();
  float needW = cols * cellSize.x + (cols - 1) * spacing.x;
  float needH = rows * cellSize.y + (rows - 1) * spacing.y;
  Vec2 share = alignmentShare(childAlignment);
  float startX = padding.left + (r.w - padding.left - padding.right - needW) * share.x;
  float startY = padding.top + (r.h - padding.top - padding.bottom - needH) * share.y;
  for (int i = 0; i < n; ++i) {
    int col = i % cols, row = i / cols;
    float x = startX + col * (cellSize.x + spacing.x);
    float y = startY + row * (cellSize.y + spacing.y);  // from the top edge, downward
    Vec2 p = cells[i]->pivot();
    // Anchored to the parent's top left with y up, hence the minus: y 110, height 100 and pivot
    // 0.5 give -160.
    cells[i]->drive({0, 1}, {0, 1}, {x + p.x * cellSize.x, -(y + (1 - p.y) * cellSize.y)}, cellSize);
  }
}

}  // namespace eng
