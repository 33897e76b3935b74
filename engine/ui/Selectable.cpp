/*
 * Implements the controls a pointer presses: the shared pressed and disabled tint, the button's
 * click, toggles with their group, and the slider. Toggle and Slider funnel value changes through
 * a private set(), which drops changes that alter nothing, updates the visuals and only then emits
 * the signal. A toggle turning on in an active group first has the group turn the others off.
 * Signal handlers may change the group's list or destroy toggles, which is why the group code
 * works on copies.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Atlas.h"
#include "engine/render/Viewport.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// ---- Selectable ----
void Selectable::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Drops the press, so the control does not come back looking pressed when it is made
  // interactable again.
  if (!on) pressed_ = false;
  applyTint();
}

Color Selectable::pressedTintFor(Color tone) {
  // The tone with its strongest channel at 1 keeps its hue; half of it over white, darkened,
  // deepens the graphic's own colour instead of greying it.
  float m = std::max({tone.r, tone.g, tone.b, 1e-3f});
  // A tone of (0.5, 0.25, 0) has m = 0.5 and gives 0.84, 0.63 and 0.42. The small floor in m
  // avoids dividing by zero for black, which gives 0.42 throughout.
  auto channel = [m](float v) { return (0.5f + 0.5f * v / m) * 0.84f; };
  return {channel(tone.r), channel(tone.g), channel(tone.b), 1};
}

void Selectable::applyTint() {
  if (!targetGraphic) return;
  Color pressed = pressedTint;
  if (auto* image = dynamic_cast<Image*>(targetGraphic))
    if (const Sprite* s = image->sprite(); s && s->hasTone) pressed = pressedTintFor(s->tone);
  // Disabled wins over pressed, and white stands for the normal state.
  Color t = !interactable_ ? disabledTint : pressed_ ? pressed : Color::white();
  targetGraphic->setTransitionTint(t);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!interactable_) return;
  pressed_ = true;
  applyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Done without checking interactable_, so a release always ends the press.
  pressed_ = false;
  applyTint();
}

void Selectable::Start() { applyTint(); }
void Selectable::OnEnable() { applyTint(); }

void Selectable::OnDisable() {
  // A control hidden in mid-press must not show as pressed when it returns.
  pressed_ = false;
  applyTint();
}

void Selectable::remap(const CloneMap& map) { targetGraphic = map(targetGraphic); }

// ---- Button ----
void Button::OnPointerClick(PointerEventData&) {
  if (!interactable_ || !isActiveAndEnabled()) return;
  clicked_.emit();
}

// ---- Toggle ----
std::vector<Toggle*> Toggle::collect(const GameObject& root) { return root.getComponentsInChildren<Toggle>(); }

// Leaves the old group before joining the new one. An inactive toggle only stores the pointer, and
// OnEnable registers it later. One that joins while on turns the other members off without
// reports.
void Toggle::setGroup(ToggleGroup* g) {
  if (group_ && isActiveAndEnabled()) group_->unregisterToggle(*this);
  group_ = g;
  if (group_ && isActiveAndEnabled()) {
    group_->registerToggle(*this);
    if (isOn_) group_->notifyToggleOn(*this, false);
  }
}

bool Toggle::inActiveGroup() const { return group_ && group_->isActiveAndEnabled() && isActiveAndEnabled(); }

void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  if (!on && inActiveGroup() && !group_->allowSwitchOff) {
    // Looks only at registered toggles, so hidden or disabled ones do not count as another that is
    // on.
    bool anotherOn = std::any_of(group_->toggles_.begin(), group_->toggles_.end(),
                                 [this](Toggle* t) { return t != this && t->isOn_; });
    if (!anotherOn) return;  // the group's one toggle that is on stays on
  }
  // Handlers run by notifyToggleOn may destroy this toggle; the check after that call keeps the
  // rest from touching a dead object.
  Weak<Toggle> self(this);
  // Set before the group is told, so handlers of the toggles going off already find this one on.
  isOn_ = on;
  if (on && inActiveGroup()) group_->notifyToggleOn(*this, notify);
  if (!self) return;
  showCheckmark();
  if (notify) changed_.emit(isOn_);
}

void Toggle::showCheckmark() {
  // Hides the checkmark by a clear tint; its object stays active.
  if (graphic) graphic->setTransitionTint(isOn_ ? Color::white() : Color::clear());
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!interactable_ || !isActiveAndEnabled()) return;
  setIsOn(!isOn_);
}

void Toggle::Awake() { showCheckmark(); }
void Toggle::Start() {
  Selectable::Start();
  showCheckmark();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  showCheckmark();
  if (group_) group_->registerToggle(*this);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (group_) group_->unregisterToggle(*this);
}

void Toggle::remap(const CloneMap& map) {
  Selectable::remap(map);
  graphic = map(graphic);
  // Only the pointer is switched here. A copied group starts with an empty list, which its toggles
  // fill through OnEnable.
  group_ = map(group_);
}

void Toggle::dump(nlohmann::json& out) const { out["isOn"] = isOn_; }

// ---- ToggleGroup ----
void ToggleGroup::registerToggle(Toggle& t) {
  // Both setGroup and OnEnable register, so a toggle already listed is left alone.
  if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}
void ToggleGroup::unregisterToggle(Toggle& t) { std::erase(toggles_, &t); }

void ToggleGroup::notifyToggleOn(Toggle& on, bool notify) {
  // Others report going off before the new one reports going on.
  auto members = toggles_;
  // Weak handles are taken before any handler runs, so a toggle destroyed by an earlier handler
  // reads as null and is skipped.
  std::vector<Weak<Toggle>> live(members.begin(), members.end());
  for (size_t i = 0; i < members.size(); ++i) {
    Toggle* t = live[i].get();
    if (!t || t == &on || !t->isOn_) continue;
    // Written directly, not through set(), so the allowSwitchOff rule has no say here.
    t->isOn_ = false;
    t->showCheckmark();
    if (notify) t->changed_.emit(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn_; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn_) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool keep = allowSwitchOff;
  // Without this, set() would refuse to turn off the last toggle that is on. The old setting is
  // put back after the loop.
  allowSwitchOff = true;
  // Callbacks can register or unregister toggles, which would upset a loop over toggles_ itself.
  auto members = toggles_;
  for (Toggle* t : members) t->set(false, sendCallback);
  allowSwitchOff = keep;
}

// ---- Slider ----
void Slider::setNormalizedValue(float t) {
  setValue(lerp(minValue, maxValue, t));
}

float Slider::normalizedValue() const {
  // An empty range reads as 0 instead of dividing by zero. A reversed range works too: from 10
  // down to 0, the value 7.5 gives 0.25.
  return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::set(float v, bool notify) {
  // std::clamp needs its bounds in order, so a reversed range is sorted first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) {
    // The range or the rectangles may have changed since the last call, so the visuals are
    // refreshed even when the value is the same; nothing is reported.
    updateVisuals();
    return;
  }
  value_ = v;
  updateVisuals();
  if (notify) changed_.emit(value_);
}

void Slider::updateVisuals() {
  float t = normalizedValue();
  // With no size delta the fill takes its whole size from the anchors: at t = 0.25 on a track 200
  // wide it is 50 wide. The handle has both x anchors at t and keeps its own width.
  if (fillRect) fillRect->drive({0, 0}, {t, 1}, {0, 0}, {0, 0});
  if (handleRect) handleRect->drive({t, 0}, {t, 1}, {0, 0}, {handleRect->sizeDelta().x, 0});
}

RectTransform* Slider::track() const {
  // The handle's or fill's anchors are fractions of its parent, so the pointer must be measured
  // against that same rectangle.
  RectTransform* ref = handleRect ? handleRect : fillRect;
  if (ref && ref->gameObject().parent())
    if (auto* p = ref->gameObject().parent()->getComponent<RectTransform>()) return p;
  return gameObject().getComponent<RectTransform>();
}

void Slider::setFromPointer(const PointerEventData& e) {
  RectTransform* t = track();
  if (!t) return;
  Rect r = t->canvasRect();
  if (r.w <= 0) return;
  float x = e.canvasPosition().x - grabOffset_;
  // With the track at 100 and 200 wide, a pointer at 160 and a grab offset of 10 give (150 - 100)
  // / 200 = 0.25. A pointer beyond either end holds the value at that end.
  setNormalizedValue(clamp01((x - r.x) / r.w));
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!interactable_) return;
  // Clears the offset of an earlier grab, which would otherwise shift a press on the track.
  grabOffset_ = 0;
  // Grabbing the handle keeps the value where it is; pressing the track jumps to the pointer.
  if (handleRect && handleRect->canvasRect().contains(e.canvasPosition())) {
    Rect h = handleRect->canvasRect();
    // The distance from the handle's centre, taken off again in setFromPointer so that the handle
    // does not jump under the pointer when the drag begins.
    grabOffset_ = e.canvasPosition().x - (h.x + h.w / 2);
    return;
  }
  setFromPointer(e);
}

void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
  if (!interactable_) return;
  setFromPointer(e);
}

void Slider::Awake() { updateVisuals(); }
void Slider::Start() {
  Selectable::Start();
  // Shows a range, value or rectangles assigned since Awake.
  updateVisuals();
}

void Slider::remap(const CloneMap& map) {
  Selectable::remap(map);
  fillRect = map(fillRect);
  handleRect = map(handleRect);
}

void Slider::dump(nlohmann::json& out) const { out["value"] = value_; }

}  // namespace eng
