#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace eng {

class TriggerArea;

// Contact hooks: a component on an object with a trigger area derives from this to hear
// when the area begins touching another (enter), on every fixed step while they touch
// (stay), and when they stop touching (exit). other is the other object's area; its tag is
// other.gameObject().tag(). Exit is also reported, to both sides, when either area is
// hidden, disabled or destroyed.
class TriggerHandler {
 public:
  virtual ~TriggerHandler() = default;
  virtual void OnTriggerEnter2D(TriggerArea& /*other*/) {}
  virtual void OnTriggerStay2D(TriggerArea& /*other*/) {}
  virtual void OnTriggerExit2D(TriggerArea& /*other*/) {}
};

// A region of the world around its object (offset and size scale with the object). Areas
// touch other areas, and the event system's drags reach the objects that carry one.
class TriggerArea : public Component {
 public:
  Vec2 offset{};
  // World-space centre.
  Vec2 worldCenter() const;
  virtual bool containsPoint(Vec2 world) const = 0;
  virtual bool overlaps(const TriggerArea& other) const = 0;
  // World-space bounding box (x, y the lower-left corner).
  virtual Rect worldBounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;

  // Every enabled area shown in a live scene.
  static const std::vector<TriggerArea*>& all();
  // This area as a circle, or null (a cheap test of the shape, for the overlap tests).
  virtual const class CircleArea* asCircle() const { return nullptr; }

  // The bounds the last contact step saw (a step with no area moved, added or removed keeps
  // every contact as it was).
  Rect steppedBounds{};
  bool stepped = false;

 protected:
  Vec2 worldScale() const;
};

class BoxArea : public TriggerArea {
  ENG_COMPONENT(BoxArea)
 public:
  Vec2 size{1, 1};  // world units at scale 1
  bool containsPoint(Vec2 world) const override;
  bool overlaps(const TriggerArea& other) const override;
  Rect worldBounds() const override;
};

class CircleArea : public TriggerArea {
  ENG_COMPONENT(CircleArea)
 public:
  float radius = 0.5f;  // world units at scale 1 (the larger axis of the scale applies)
  float worldRadius() const;
  const CircleArea* asCircle() const override { return this; }
  bool containsPoint(Vec2 world) const override;
  bool overlaps(const TriggerArea& other) const override;
  Rect worldBounds() const override;
};

// The trigger contacts, stepped on every fixed step.
class TriggerContacts {
 public:
  // Reports begin, stay and end contacts for this step.
  static void step();
  // Ends every contact of an area at once (it is going away), reporting to both sides.
  static void endContactsOf(TriggerArea& area);
  static size_t contactCount();
  static void clear();
};

}  // namespace eng
