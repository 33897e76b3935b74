#pragma once
#include <vector>

#include "engine/core/Signal.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {

class RectTransform;
class ToggleGroup;

// A control the pointer can press. A press selects it (EventSystem) before any handler runs;
// while pressed its target graphic is darkened, and while not interactable it is greyed.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Graphic* targetGraphic = nullptr;
  // While pressed the target graphic is tinted darker in its own colour: the tone of its
  // sprite, when known, deepened; else this tint.
  Color pressedTint = Color::fromBytes(200, 200, 200);
  // The pressed tint of a graphic whose sprite has the colour tone: tone's hue, darker.
  static Color pressedTintFor(Color tone);
  Color disabledTint = Color::fromBytes(200, 200, 200, 128);

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  // Builders set the fields after the component is made; Start shows the state they set.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void remap(const CloneMap& map) override;

 protected:
  void applyTint();
  bool interactable_ = true;
  bool pressed_ = false;
};

// Reports a click.
class Button : public Selectable, public IPointerClickHandler {
  ENG_COMPONENT(Button)
 public:
  Sink<> onClick() { return clicked_.sink(); }
  void OnPointerClick(PointerEventData& e) override;

 private:
  // A copy of a button (a placed copy of a template) does what the template's does.
  Signal<> clicked_{SignalCopy::kOwnedBindings};
};

// An on/off switch. Its checkmark graphic is shown while it is on. In a ToggleGroup at most
// one toggle is on: turning one on turns the others off first, each reporting its change.
class Toggle : public Selectable, public IPointerClickHandler {
  ENG_COMPONENT(Toggle)
 public:
  Graphic* graphic = nullptr;  // the checkmark
  Sink<bool> onValueChanged() { return changed_.sink(); }

  bool isOn() const { return isOn_; }
  // Reports the change through onValueChanged (and the group's other toggles theirs).
  void setIsOn(bool on) { set(on, true); }
  // The same change without any report (the group's other toggles are still turned off,
  // silently).
  void setIsOnWithoutNotify(bool on) { set(on, false); }

  ToggleGroup* group() const { return group_; }
  void setGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void remap(const CloneMap& map) override;
  void dump(nlohmann::json& out) const override;

  // The toggles on root and below it, depth-first (an object before its children, children
  // in child order), leaving out those on hidden objects.
  static std::vector<Toggle*> collect(const GameObject& root);

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showCheckmark();
  bool inActiveGroup() const;
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
  // A copy of a toggle reports to the handlers its template was bound to.
  Signal<bool> changed_{SignalCopy::kOwnedBindings};
};

// Keeps at most one of its toggles on. Without allowSwitchOff, the toggle that is on cannot
// be turned off by pressing it: the press changes nothing and reports nothing.
class ToggleGroup : public Component {
  ENG_COMPONENT(ToggleGroup)
 public:
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Toggles taking part now (shown and enabled members).
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void registerToggle(Toggle& t);
  void unregisterToggle(Toggle& t);
  void notifyToggleOn(Toggle& on, bool notify);
  std::vector<Toggle*> toggles_;
};

// A value between minValue and maxValue picked by pressing the track or dragging the
// handle, left to right. The fill rectangle's right anchor and the handle's anchors follow
// the value.
class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
  ENG_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  Sink<float> onValueChanged() { return changed_.sink(); }

  float value() const { return value_; }
  void setValue(float v) { set(v, true); }
  void setValueWithoutNotify(float v) { set(v, false); }
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  bool useDragThreshold() const override { return false; }
  void Awake() override;
  void Start() override;
  void remap(const CloneMap& map) override;
  void dump(nlohmann::json& out) const override;

 private:
  void set(float v, bool notify);
  void updateVisuals();
  void setFromPointer(const PointerEventData& e);
  RectTransform* track() const;
  float value_ = 0;
  float grabOffset_ = 0;  // where on the handle it was grabbed, canvas units
  // A copy of a slider reports to the handlers its template was bound to.
  Signal<float> changed_{SignalCopy::kOwnedBindings};
};

}  // namespace eng
