#pragma once
#include <string_view>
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
  // A handler that cares only for contacts with objects of one tag names that tag: it then
  // hears only those, and contacts nobody hears cost no report at all (a crowd of touching
  // items that each listen for one box pays for none of the stays between them). Empty:
  // every contact. Read once, when the engine first sees the handler (at the latest at the
  // next step); it must not change afterwards.
  virtual std::string_view contactTag() const { return {}; }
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

// The trigger contacts, stepped on every fixed step. A step costs what changed: only the
// pairs of areas that moved, changed shape or came are looked at again (an area that stayed
// keeps its contacts with every other that stayed), and only the contacts someone hears are
// reported. Reports come in a fixed order: ends in the order the contacts began, then stays
// in that order, then the new contacts by the order their areas were enabled; each to the
// earlier-enabled side first.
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
