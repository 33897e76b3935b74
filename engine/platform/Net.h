#pragma once
// Network reads of the platform services (remote settings, the messaging stream), with
// libcurl: the address rule, certificate and host-name checks, timeouts, size limits,
// redirects, and transfers that another thread can stop at once.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng::net {

// The addresses the services accept: https:// anywhere, file:// (a file on this machine), and
// plain http:// only to the loopback address (127.0.0.0/8, ::1, localhost), for tests and a
// server of one's own on the same machine. Puts the reason for a refusal in *why.
bool addressAllowed(const std::string& url, std::string* why = nullptr);
bool isFileAddress(const std::string& url);

struct Limits {
  long connectTimeoutMs = 3000;
  long totalTimeoutMs = 10000;  // 0: none (a stream stays open)
  std::size_t maxBody = 0;      // 0: none
  long maxRedirects = 3;        // redirects are followed only to https://
};

// Stops the transfers and waits of one client from another thread (quit): every transfer that
// watches it ends within a moment, and waitFor returns early.
class Stopper {
 public:
  void stop();
  bool stopped() const { return stopped_.load(); }
  // Sleeps up to d; false when stopped meanwhile.
  bool waitFor(std::chrono::milliseconds d);

 private:
  friend class Transfer;
  bool watch(void* multi);
  void unwatch(void* multi);
  std::mutex mutex_;
  std::condition_variable cv_;
  std::atomic<bool> stopped_{false};
  std::vector<void*> multis_;
};

struct Request {
  std::string url;
  Limits limits;
  std::string caFile;                // empty: the system's certificate authorities
  std::vector<std::string> headers;  // "Name: value"
  // Content type an http(s) answer must have (prefix, e.g. "text/event-stream"); empty: any.
  std::string contentType;
  // Each piece of the body as it arrives; return false to end the transfer (an error).
  std::function<bool(std::string_view)> onData;
};

struct Outcome {
  bool ok = false;
  bool stopped = false;  // ended by the Stopper
  long status = 0;       // http(s) status; 0 for file://
  std::string error;     // why it failed, for the log
};

// One GET to its end, on the calling thread (a worker thread).
Outcome get(const Request& request, Stopper& stopper);

// One GET whose whole body is kept, within limits.maxBody.
Outcome getBody(Request request, Stopper& stopper, std::string* body);

}  // namespace eng::net
