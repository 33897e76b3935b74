/*
 * Carries functions from other threads to the main one through a single locked queue, and counts
 * background work by tokens. The condition variable is signalled when a function is posted or a
 * token ends, which is what settle() sleeps on between drains.
 */
#include "engine/platform/MainThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace eng {
namespace {
struct QueueState {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> queue;
  std::size_t work = 0;
  std::function<void()> wake;
};
QueueState& state() {
  static QueueState s;
  return s;
}
}  // namespace

void MainThread::post(std::function<void()> fn) {
  auto& s = state();
  std::function<void()> wake;
  {
    std::lock_guard lock(s.mutex);
    s.queue.push_back(std::move(fn));
    // Copied so that the handler runs after the lock is released; it may then call back into this
    // class without deadlock.
    wake = s.wake;
  }
  s.changed.notify_all();
  if (wake) wake();
}

int MainThread::drain() {
  auto& s = state();
  std::deque<std::function<void()>> now;
  {
    std::lock_guard lock(s.mutex);
    // Taking the whole queue at once lets the functions run unlocked and post more, which lands in
    // the emptied queue.
    now.swap(s.queue);
  }
  int ran = 0;
  for (auto& fn : now) {
    fn();
    ++ran;
  }
  return ran;
}

std::size_t MainThread::pending() {
  std::lock_guard lock(state().mutex);
  return state().queue.size();
}

void MainThread::clear() {
  std::deque<std::function<void()>> dropped;  // destroyed outside the lock
  std::lock_guard lock(state().mutex);
  dropped.swap(state().queue);
}

MainThread::WorkToken MainThread::beginWork() {
  auto& s = state();
  {
    std::lock_guard lock(s.mutex);
    ++s.work;
  }
  // A shared_ptr runs its deleter even for a null pointer, so the token counts although it tests
  // as false.
  return std::shared_ptr<void>(nullptr, [](void*) {
    auto& st = state();
    {
      std::lock_guard lock(st.mutex);
      --st.work;
    }
    st.changed.notify_all();
  });
}

std::size_t MainThread::outstandingWork() {
  std::lock_guard lock(state().mutex);
  return state().work;
}

bool MainThread::settle(std::chrono::milliseconds timeout) {
  auto& s = state();
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    drain();
    std::unique_lock lock(s.mutex);
    // Work must post its result before it releases its token, or this may see both empty too
    // early.
    if (s.work == 0 && s.queue.empty()) return true;
    if (!s.changed.wait_until(lock, until, [&] { return !s.queue.empty() || s.work == 0; })) return false;
  }
}

void MainThread::setWakeHandler(std::function<void()> fn) {
  std::lock_guard lock(state().mutex);
  state().wake = std::move(fn);
}

}  // namespace eng
