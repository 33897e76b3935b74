/*
 * Turns the operand of a co_await into an awaiter and notes on the promise what ready() will test
 * later. Timed and frame waits suspend without exception, whereas a condition or an inner routine
 * may let the body run straight on.
 */
#pragma once
// Inline parts of Routine that need the clock.
#include "engine/time/Time.h"

namespace eng {

namespace detail {
// The wait is already on the promise when this suspends, so control simply goes back to whoever
// resumed the routine.
struct RoutineWait {
  Routine::promise_type* promise;
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept {}
};
}  // namespace detail

inline auto Routine::promise_type::await_transform(Seconds s) {
  wait = WaitKind::GameTime;
  // Seconds{2} asked at time 10 in frame 100 gives until = 12 and frame = 101; a negative value
  // counts as 0.
  until = Time::timeExact() + (s.value > 0 ? s.value : 0);
  frame = Time::frameCount() + 1;  // never resumes in the frame it was asked in
  return detail::RoutineWait{this};
}
inline auto Routine::promise_type::await_transform(RealSeconds s) {
  wait = WaitKind::RealTime;
  until = Time::realtimeExact() + (s.value > 0 ? s.value : 0);
  frame = Time::frameCount() + 1;
  return detail::RoutineWait{this};
}
inline auto Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::Frame;
  frame = Time::frameCount() + 1;
  return detail::RoutineWait{this};
}
inline auto Routine::promise_type::await_transform(EndOfFrame) {
  wait = WaitKind::EndOfFrame;
  // The current frame, not the next, so the end-of-frame phase still ahead can satisfy it.
  frame = Time::frameCount();
  return detail::RoutineWait{this};
}
inline auto Routine::promise_type::await_transform(Until u) {
  struct Awaiter {
    promise_type* self;
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(co::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };
  // An empty predicate counts as false, and ready() never passes it, so such a wait does not end.
  bool now = u.predicate && u.predicate();
  if (!now) {
    wait = WaitKind::Predicate;
    predicate = std::move(u.predicate);
    frame = Time::frameCount() + 1;
  }
  return Awaiter{this, now};
}
inline auto Routine::promise_type::await_transform(Routine&& inner) {
  struct Awaiter {
    promise_type* self;
    Handle innerHandle;
    bool await_ready() const noexcept { return !innerHandle || innerHandle.done(); }
    co::coroutine_handle<> await_suspend(Handle me) noexcept {
      self->wait = WaitKind::None;
      self->child = innerHandle;
      innerHandle.promise().parent = me;
      return innerHandle;  // start the inner routine at once
    }
    void await_resume() {
      // No child was stored if await_ready() let the body run on.
      if (!self->child) return;
      // Copied out first, as the error is stored in the frame about to be destroyed.
      auto err = self->child.promise().error;
      self->child.destroy();
      self->child = {};
      if (err) std::rethrow_exception(err);
    }
  };
  // Takes the frame away from inner, whose destructor would otherwise destroy it; from
  // await_suspend() on, the promise's child owns it.
  Handle h = std::exchange(inner.handle_, {});
  if (h && h.done()) {
    auto err = h.promise().error;
    h.destroy();
    if (err) std::rethrow_exception(err);
    h = {};
  }
  return Awaiter{this, h};
}

}  // namespace eng
