#pragma once
// A named pipe that no one writes to, for tests of code that must never wait on one. Code that
// does wait would block the test for ever; the rescue opens the pipe for writing after a few
// seconds, writes a line and closes it, so that such code goes on (and the test fails on what
// it read) instead of hanging.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace lumi::test {

class PipeRescue {
 public:
  static constexpr const char* kRescueText = "the reader waited on the pipe\n";

  // Makes the pipe at path; the rescue waits until the object goes.
  explicit PipeRescue(std::filesystem::path path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    if (made_) watcher_ = std::thread([this] { watch(); });
  }
  ~PipeRescue() {
    {
      std::lock_guard<std::mutex> lock(m_);
      done_ = true;
    }
    cv_.notify_all();
    if (watcher_.joinable()) watcher_.join();
  }
  PipeRescue(const PipeRescue&) = delete;
  PipeRescue& operator=(const PipeRescue&) = delete;

  bool made() const { return made_; }
  // True when a reader had to be rescued.
  bool rescued() const { return rescued_; }

 private:
  void watch() {
    std::unique_lock<std::mutex> lock(m_);
    while (!done_) {
      if (cv_.wait_for(lock, std::chrono::seconds(3), [this] { return done_; })) return;
      // A reader blocked in open() lets this open succeed; with none it fails with ENXIO.
      int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      rescued_ = true;
      std::string text = kRescueText;
      (void)!::write(fd, text.data(), text.size());
      ::close(fd);
    }
  }

  std::filesystem::path path_;
  bool made_ = false;
  std::atomic<bool> rescued_ = false;
  bool done_ = false;
  std::mutex m_;
  std::condition_variable cv_;
  std::thread watcher_;
};

}  // namespace lumi::test
