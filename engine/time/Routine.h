#pragma once
#include "engine/core/Compat.h"
#include <exception>
#include <functional>
#include <utility>

namespace eng {

// What a suspended routine waits for.
struct Seconds {
  float value;
};  // game time; 0 or less resumes on the next frame
struct RealSeconds {
  float value;
};  // real time, unaffected by the time scale
struct NextFrame {};
struct EndOfFrame {};  // after this frame is drawn (a capture reads the frame just drawn)
struct Until {
  std::function<bool()> predicate;
};  // checked once per frame; goes on at once when already true

// A C++20 coroutine run by the engine's frame loop. Move-only with one owner (a component, or
// the engine for scripts); destroying it destroys the coroutine frame. An exception thrown
// inside is kept and rethrown by whoever runs it. A routine may co_await another routine:
// the inner one runs to its end first.
class Routine {
 public:
  enum class WaitKind { None, GameTime, RealTime, Frame, EndOfFrame, Predicate };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;       // GameTime / RealTime deadline
    long long frame = 0;    // Frame: resume at or after this frame
    std::function<bool()> predicate;
    std::exception_ptr error;
    co::coroutine_handle<promise_type> child;   // a routine being awaited (owned)
    co::coroutine_handle<> parent;              // who awaits this one

    Routine get_return_object() {
      return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
        if (auto p = h.promise().parent) return p;
        return co::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Awaitables.
    auto await_transform(Seconds s);
    auto await_transform(RealSeconds s);
    auto await_transform(NextFrame);
    auto await_transform(EndOfFrame);
    auto await_transform(Until u);
    auto await_transform(Routine&& inner);
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Runs until the next wait that is not yet satisfied, or to the end.
  // Rethrows an exception raised inside.
  void start();
  // Called by the runner once per phase: resumes when the innermost wait is satisfied.
  // endOfFrame tells whether this is the end-of-frame phase.
  void poll(bool endOfFrame);
  // Which phase the innermost wait belongs to.
  bool waitsForEndOfFrame() const;
  // Real seconds until the innermost wait may be over at the present time scale: 0 for a wait
  // of a frame or a condition, infinity for game time that stands still or a finished routine.
  double secondsUntilReady() const;

 private:
  Handle leaf() const;
  bool ready(bool endOfFrame) const;
  void resumeLeaf();
  void destroy();
  Handle handle_{};
};

}  // namespace eng

#include "engine/time/RoutineImpl.h"
