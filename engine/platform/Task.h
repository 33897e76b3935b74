#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/MainThread.h"

namespace eng {

// The value of a task that ends without one.
struct Done {};

// An asynchronous operation of a platform service that ends once, with a value or with a
// failure and its reason. Handles are shared; every member is safe from any thread. While a
// task is under way it counts as background work (MainThread::beginWork).
template <class T>
class Task {
 public:
  Task() : s_(std::make_shared<State>()) { s_->work = MainThread::beginWork(); }

  static Task succeeded(T value) {
    Task t;
    t.succeed(std::move(value));
    return t;
  }
  static Task failed(std::string reason) {
    Task t;
    t.fail(std::move(reason));
    return t;
  }

  bool isCompleted() const {
    std::lock_guard l(s_->mutex);
    return s_->ended;
  }
  bool isFaulted() const {
    std::lock_guard l(s_->mutex);
    return s_->ended && !s_->value;
  }
  bool isCompletedSuccessfully() const {
    std::lock_guard l(s_->mutex);
    return s_->ended && s_->value.has_value();
  }
  // The value; empty while under way or after a failure.
  std::optional<T> result() const {
    std::lock_guard l(s_->mutex);
    return s_->value;
  }
  std::string error() const {
    std::lock_guard l(s_->mutex);
    return s_->error;
  }

  // Ending: only the first call counts. The continuations run on the calling thread.
  void succeed(T value) { end(std::move(value), {}); }
  void fail(std::string reason) { end(std::nullopt, std::move(reason)); }

  // fn runs once the task has ended: at once on this thread when it already has, otherwise on
  // the thread that ends it.
  void continueWith(std::function<void(const Task&)> fn) const {
    std::unique_lock l(s_->mutex);
    if (!s_->ended) {
      s_->next.push_back(std::move(fn));
      return;
    }
    l.unlock();
    fn(*this);
  }

  // fn runs on the main thread (through MainThread::post) once the task has ended; the
  // returned task ends after fn has run.
  Task<Done> continueWithOnMainThread(std::function<void(const Task&)> fn) const {
    Task<Done> after;
    continueWith([fn = std::move(fn), after](const Task& ended) {
      MainThread::post([fn, after, ended]() mutable {
        fn(ended);
        after.succeed({});
      });
    });
    return after;
  }

  // Blocks until the task has ended or timeout has passed; true when it has ended.
  bool waitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock l(s_->mutex);
    return s_->endedCv.wait_for(l, timeout, [&] { return s_->ended; });
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable endedCv;
    bool ended = false;
    std::optional<T> value;
    std::string error;
    std::vector<std::function<void(const Task&)>> next;
    MainThread::WorkToken work;
  };
  void end(std::optional<T> value, std::string reason) {
    std::vector<std::function<void(const Task&)>> next;
    MainThread::WorkToken work;
    {
      std::lock_guard l(s_->mutex);
      if (s_->ended) return;
      s_->ended = true;
      s_->value = std::move(value);
      s_->error = std::move(reason);
      next.swap(s_->next);
      work = std::move(s_->work);
    }
    s_->endedCv.notify_all();
    for (auto& fn : next) fn(*this);
    // The work counts as outstanding until its continuations have run (they may post).
  }

  std::shared_ptr<State> s_;
};

}  // namespace eng
