#pragma once
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/render/Renderer2D.h"

namespace eng {

// Places the shown children that have a RectTransform in a grid of equal cells, row by row
// from the upper-left corner, in child order; hidden children take no cell.
class GridLayoutGroup : public Component {
  ENG_COMPONENT(GridLayoutGroup)
 public:
  enum class Constraint { Flexible, FixedColumnCount };
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Padding padding;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 1;
  // Where the block of cells sits when the rectangle has room to spare.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Columns in use for n cells with the current rectangle.
  int columnCount(int n) const;
  // Lays the children out now (the canvas does it before every draw and event pass).
  void apply();
};

}  // namespace eng
