#pragma once
#include "engine/core/Component.h"

// Divides a grid panel into equal cells from a column and a row count, once, when the
// scene starts.
class DynamicGrid : public eng::Component {
  ENG_COMPONENT(DynamicGrid)
 public:
  int col = 1;
  int row = 1;
  void Start() override;
};
