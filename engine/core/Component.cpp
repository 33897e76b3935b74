#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool on) {
  if (enabled == on) return;
  enabled = on;
  if (owner_ && Engine::hasCurrent()) Engine::current().refreshActive(*owner_);
}

RoutineId Component::StartCoroutine(Routine routine) {
  if (!routine.valid() || destroyed_) return 0;
  auto slot = std::make_unique<RoutineSlot>(RoutineSlot{nextRoutine_++, std::move(routine)});
  RoutineSlot* raw = slot.get();
  RoutineId id = raw->id;
  routines_.push_back(std::move(slot));
  // Runs synchronously up to its first wait. Finished slots are only removed by the frame
  // loop, never here: this may be called from inside another routine of this component.
  raw->routine.start();
  return id;
}

void Component::StopCoroutine(RoutineId id) {
  for (auto& s : routines_)
    if (s->id == id) s->stopped = true;
}

void Component::StopAllCoroutines() {
  for (auto& s : routines_) s->stopped = true;
}

size_t Component::routineCount() const {
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->stopped && !s->routine.done(); }));
}

void Component::pollRoutines(bool endOfFrame) {
  std::weak_ptr<void> alive = life_;
  // Routines started while polling wait for the next poll; index loop survives growth.
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineSlot* s = routines_[i].get();
    if (!s->stopped && !s->routine.done()) s->routine.poll(endOfFrame);
    if (alive.expired()) return;
  }
  std::erase_if(routines_, [](auto& s) { return s->stopped || s->routine.done(); });
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
  invokes_.push_back(
      {std::move(name), Time::timeExact() + std::max(0.0f, delay), Time::frameCount() + 1, std::move(fn)});
}

bool Component::IsInvoking(std::string_view name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& c) { return c.name == name; });
}

void Component::CancelInvoke(std::string_view name) {
  std::erase_if(invokes_, [&](auto& c) { return c.name == name; });
}

void Component::runDueInvokes() {
  if (invokes_.empty()) return;
  std::weak_ptr<void> alive = life_;
  double now = Time::timeExact();
  long long frame = Time::frameCount();
  // Take the due calls out first: a call may schedule or cancel others.
  std::vector<ScheduledCall> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (frame >= it->frame && now >= it->due - 1e-9) {
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due < b.due; });
  for (auto& c : due) {
    c.fn();
    if (alive.expired()) return;
  }
}

}  // namespace eng
