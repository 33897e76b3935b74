#pragma once
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace eng {

// The rectangle of a UI element, placed relative to its parent's rectangle.
//
// anchorMin / anchorMax are fractions (0..1) of the parent's rectangle; the element's
// corners sit at the anchors plus offsetMin (left, bottom) and offsetMax (right, top).
// anchoredPosition is the pivot's distance from the anchors' reference point and sizeDelta
// is how much larger the element is than the anchors' span, as in most UI toolkits. Units
// are canvas units (1080 x 1920 for the full canvas) in the parent's local space.
//
// The object's Transform is kept in step: its local position is the pivot point relative
// to the parent's pivot point, so transform().position() is the pivot in world units. A
// position written straight to the Transform (an element following the pointer) is taken
// over into anchoredPosition at the next layout.
class RectTransform : public Component {
  ENG_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;

  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  void setSizeDelta(Vec2 v);
  void setOffsetMin(Vec2 leftBottom);
  void setOffsetMax(Vec2 rightTop);
  // Offsets from the anchors as a layout editor shows them: left and bottom move the
  // lower-left corner right and up, right and top move the upper-right corner left and down.
  void setOffsets(float left, float top, float right, float bottom);
  // Anchors spanning the whole parent with no offsets.
  void stretchToParent();
  // Anchors and pivot at one point of the parent (fractions), with a size.
  void place(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});

  // Sets anchors, anchored position and size at once, as a layout group drives its children;
  // reports a change only when something differs.
  void drive(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPos, Vec2 size);

  // The rectangle in the element's own local space, relative to its pivot (like the
  // rect of most toolkits: x, y is the lower-left corner).
  Rect rect() const;
  // The rectangle in canvas units of the screen canvas (origin bottom-left, y up), from the
  // world position and scale; exact after a layout.
  Rect canvasRect() const;
  // The same in window pixels (origin top-left), as drawn.
  Rect windowRect() const;

  // Writes the Transform's local position from the rectangle (taking over a position that
  // was written to the Transform since the last call). Canvas layout calls it top-down.
  void syncTransform();

  void dump(nlohmann::json& out) const override;

 private:
  RectTransform* parentRect() const;
  Vec2 localPivotPoint() const;  // in the parent's local space, relative to its pivot
  void absorbExternalMove();
  void changed();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  Vec2 written_{};        // the local position last written to the Transform
  bool hasWritten_ = false;
};

}  // namespace eng
