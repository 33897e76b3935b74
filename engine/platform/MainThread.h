#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace eng {

// Work handed to the main thread from other threads: posted from any thread and run by the
// frame loop once a frame (before the components' updates), in the order it was posted.
//
// Background work (a settings fetch on a worker thread) holds a work token while it is under
// way; settle() lets a headless scripted run wait for it, so that what the script sees does
// not depend on how fast a thread was.
class MainThread {
 public:
  // Any thread.
  static void post(std::function<void()> fn);
  // Main thread: runs what was posted before the call (work posted while it runs waits for
  // the next drain). Returns how many ran.
  static int drain();
  static std::size_t pending();
  // Drops what is queued (a new engine starts with an empty queue).
  static void clear();

  using WorkToken = std::shared_ptr<void>;
  // Outstanding until the last copy of the token is released.
  static WorkToken beginWork();
  static std::size_t outstandingWork();
  // Main thread: drains until no work is outstanding and nothing is queued, or until timeout
  // has passed. True when everything settled.
  static bool settle(std::chrono::milliseconds timeout);

  // Called after every post, on the posting thread: a frame loop that sleeps while idle can
  // wake up for the posted work. Empty: none.
  static void setWakeHandler(std::function<void()> fn);
};

}  // namespace eng
