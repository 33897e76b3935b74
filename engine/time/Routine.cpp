/*
 * Drives a chain of nested coroutines from the outside. The owner holds the outermost handle, and
 * each promise points to the routine it awaits, so the innermost one decides when the chain may go
 * on. start() and poll() resume that leaf, and an error that reaches the outermost routine is
 * rethrown to their caller.
 */
#include "engine/time/Routine.h"

#include <algorithm>
#include <limits>

namespace eng {

void Routine::destroy() {
  if (!handle_) return;
  // Destroy awaited inner routines first (innermost last-created first).
  Handle h = handle_;
  while (h) {
    // The child must be read before h.destroy(), since the promise is part of the frame that goes
    // away.
    Handle child = h.promise().child;
    h.promise().child = {};
    h.destroy();
    h = child;
  }
  handle_ = {};
}

Routine::Handle Routine::leaf() const {
  Handle h = handle_;
  while (h && h.promise().child && !h.promise().child.done()) h = h.promise().child;
  return h;
}

bool Routine::waitsForEndOfFrame() const {
  Handle h = leaf();
  return h && h.promise().wait == WaitKind::EndOfFrame;
}

double Routine::secondsUntilReady() const {
  Handle h = leaf();
  if (!h || h.done()) return std::numeric_limits<double>::infinity();
  const auto& p = h.promise();
  switch (p.wait) {
    case WaitKind::GameTime: {
      float scale = Time::timeScale();
      if (scale <= 0) return std::numeric_limits<double>::infinity();
      // Game time left is turned into real time: 2 seconds left at scale 0.5 is 4 real seconds.
      return std::max(0.0, (p.until - Time::timeExact()) / scale);
    }
    case WaitKind::RealTime: return std::max(0.0, p.until - Time::realtimeExact());
    default: return 0;
  }
}

bool Routine::ready(bool endOfFrame) const {
  Handle h = leaf();
  if (!h || h.done()) return false;
  auto& p = h.promise();
  long long frame = Time::frameCount();
  switch (p.wait) {
    // A routine that has not started yet has no wait and is ready in the ordinary phase.
    case WaitKind::None: return !endOfFrame;
    case WaitKind::Frame: return !endOfFrame && frame >= p.frame;
    case WaitKind::GameTime:
      // The small tolerance keeps rounding in the time sums from costing an extra frame.
      return !endOfFrame && frame >= p.frame && Time::timeExact() >= p.until - 1e-9;
    case WaitKind::RealTime:
      return !endOfFrame && frame >= p.frame && Time::realtimeExact() >= p.until - 1e-9;
    case WaitKind::EndOfFrame: return endOfFrame && frame >= p.frame;
    // The predicate comes last, so it isn't called in the wrong phase or before its frame.
    case WaitKind::Predicate: return !endOfFrame && frame >= p.frame && p.predicate && p.predicate();
  }
  return false;
}

void Routine::resumeLeaf() {
  Handle h = leaf();
  // Cleared before resuming, because the body records its next wait during resume(); clearing
  // afterwards would wipe that out.
  h.promise().wait = WaitKind::None;
  h.promise().predicate = nullptr;
  h.resume();
  // An inner routine that failed hands its error to the one awaiting it through
  // await_resume; the outermost keeps it here for the runner.
  if (handle_.done() && handle_.promise().error) {
    auto err = handle_.promise().error;
    // Taken off the promise so that the error is thrown once.
    handle_.promise().error = nullptr;
    std::rethrow_exception(err);
  }
}

void Routine::start() {
  if (!handle_ || handle_.done()) return;
  resumeLeaf();
}

void Routine::poll(bool endOfFrame) {
  if (!handle_ || handle_.done()) return;
  if (ready(endOfFrame)) resumeLeaf();
}

}  // namespace eng
