// How long ending the network clients takes (it is part of quitting): the messaging client
// with its stream open, and while it waits to open the stream again; the settings client with
// a read under way. Each against a plain http server on the loopback address that accepts and
// then says nothing more.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Messaging.h"
#include "engine/platform/RemoteConfig.h"

using namespace eng;

namespace {

// Accepts connections; answers each with head (may be empty) and keeps it open.
class SilentServer {
 public:
  explicit SilentServer(std::string head) : head_(std::move(head)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 64);
    // The port was left at 0, so the system picked a free one at the bind; it is read back here
    // for url().
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, since the loop reads fd_ and url() needs port_, both set above.
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The 20 ms limit lets the loop look at stop_ again when nobody connects, so the
        // destructor's join waits about that long at most.
        if (::poll(&p, 1, 20) <= 0) continue;
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        if (!head_.empty()) ::send(c, head_.data(), head_.size(), MSG_NOSIGNAL);
        open_.push_back(c);
        // Counted after the head is sent, so whoever sees the new count knows the send has already
        // been tried.
        ++accepted;
      }
    });
  }
  ~SilentServer() {
    stop_ = true;
    // Joined before the sockets are closed: the thread polls fd_ and appends to open_ without a
    // lock.
    thread_.join();
    for (int c : open_) ::close(c);
    ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::atomic<int> accepted{0};

 private:
  std::string head_;
  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  // Held until the destructor, so a client never sees its connection closed from this side during
  // a run.
  std::vector<int> open_;
  std::thread thread_;
};

// There is no time limit, so call it only once a client that will connect has been started.
void waitFor(const std::atomic<int>& n, int atLeast) {
  while (n.load() < atLeast) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BM_EndMessagingWithTheStreamOpen(benchmark::State& state) {
  Log::setStderr(false);
  SilentServer server("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n\r\n");
  for (auto _ : state) {
    state.PauseTiming();
    // The count runs on over the iterations, so it is read before the client starts: with 3
    // accepted so far, the wait below is for the 4th.
    int before = server.accepted;
    EventStreamMessaging::Options o;
    o.url = server.url();
    auto c = std::make_unique<EventStreamMessaging>(o, [] { return std::string(64, 'a'); });
    c->checkDependencies();
    waitFor(server.accepted, before + 1);
    // The count only tells that the server has sent its head; the pause gives the client time to
    // read it.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    state.ResumeTiming();
    c.reset();
  }
  Log::setStderr(true);
}
BENCHMARK(BM_EndMessagingWithTheStreamOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EndMessagingWhileWaitingToReconnect(benchmark::State& state) {
  Log::setStderr(false);
  // A complete answer with an empty body: the client can tell it is over though the connection
  // stays open.
  SilentServer server("HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n");
  for (auto _ : state) {
    state.PauseTiming();
    int before = server.accepted;
    EventStreamMessaging::Options o;
    o.url = server.url();
    // Far longer than the 20 ms pause below, so the client is ended well inside its wait.
    o.firstDelay = std::chrono::seconds(60);
    auto c = std::make_unique<EventStreamMessaging>(o, [] { return std::string(64, 'a'); });
    c->checkDependencies();
    waitFor(server.accepted, before + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    state.ResumeTiming();
    c.reset();
  }
  Log::setStderr(true);
}
BENCHMARK(BM_EndMessagingWhileWaitingToReconnect)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EndSettingsClientWithAReadUnderWay(benchmark::State& state) {
  Log::setStderr(false);
  // With an empty head nothing is sent after the accept, so the read is still pending when the
  // client is ended.
  SilentServer server("");
  for (auto _ : state) {
    state.PauseTiming();
    int before = server.accepted;
    auto c = std::make_unique<RemoteSettings>(server.url(), makeCurlSettingsTransport(), std::filesystem::path{});
    auto f = c->fetch(std::chrono::seconds(0));
    waitFor(server.accepted, before + 1);
    state.ResumeTiming();
    c.reset();
  }
  Log::setStderr(true);
}
BENCHMARK(BM_EndSettingsClientWithAReadUnderWay)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
