#pragma once
// A small HTTP(S) server on the loopback address for the network clients' tests: a free port
// chosen by the system, one thread per connection, a handler per test that answers each
// request (or answers slowly, or not at all), and certificates made with the openssl command.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace eng::test {

struct TestCerts {
  std::filesystem::path dir;
  std::filesystem::path trusted;  // what the client trusts: the good and the wrong-name certificate
  std::filesystem::path goodCert, goodKey;            // for 127.0.0.1 and localhost
  std::filesystem::path wrongNameCert, wrongNameKey;  // trusted, but for another host name
  std::filesystem::path untrustedCert, untrustedKey;  // right name, nobody trusts it
};
// Makes them under dir (once per test program); fails the test when openssl is missing.
const TestCerts& testCerts();

using Tls = std::optional<std::pair<std::filesystem::path, std::filesystem::path>>;
inline Tls goodTls() { return std::pair{testCerts().goodCert, testCerts().goodKey}; }
inline Tls wrongNameTls() { return std::pair{testCerts().wrongNameCert, testCerts().wrongNameKey}; }
inline Tls untrustedTls() { return std::pair{testCerts().untrustedCert, testCerts().untrustedKey}; }

class TestServer {
 public:
  class Conn {
   public:
    std::string path;     // of the request line
    std::string request;  // the whole request head
    // False once the client has gone.
    bool send(std::string_view bytes);
    // Waits ms unless the server stops first; false when it stopped.
    bool sleep(int ms);

   private:
    friend class TestServer;
    struct Impl;
    std::shared_ptr<Impl> impl_;
  };
  using Handler = std::function<void(Conn&)>;

  // With a certificate and key: https; without: plain http.
  explicit TestServer(Handler handler, Tls tls = {});
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path = "/") const;
  int connections() const { return connections_.load(); }
  // Request heads seen so far.
  std::vector<std::string> requests() const;

  // A whole HTTP answer.
  static std::string answer(int status, const std::string& type, const std::string& body,
                            const std::string& extraHeaders = "", bool withLength = true);

 private:
  void acceptLoop();
  void serve(int fd);

  Handler handler_;
  bool tls_ = false;
  void* ctx_ = nullptr;  // SSL_CTX
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::condition_variable stopCv_;
  std::vector<int> fds_;
  std::vector<std::string> requests_;
  std::vector<std::thread> threads_;
  std::thread acceptThread_;
};

}  // namespace eng::test
