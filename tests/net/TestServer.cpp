#include "tests/net/TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace eng::test {

namespace {
// Kept at file level because a function registered with atexit takes no arguments.
fs::path g_certDir;
// The certificates are made once per test process; their folder goes when the process ends.
void removeCertDir() {
  // With an error_code, remove_all reports a failure here instead of throwing; an exception
  // leaving an atexit function would terminate the process.
  std::error_code ec;
  fs::remove_all(g_certDir, ec);
}

bool run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

// Makes a self-signed certificate (-x509) whose key has no passphrase (-nodes), so the server can
// load it unattended. The names and paths are put between single quotes in a shell command, so
// none of them may contain one.
bool makeCert(const fs::path& cert, const fs::path& key, const std::string& cn, const std::string& san) {
  return run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=" + cn +
             "' -addext 'subjectAltName=" + san + "' -keyout '" + key.string() + "' -out '" + cert.string() + "'");
}
}  // namespace

const TestCerts& testCerts() {
  static TestCerts certs = [] {
    TestCerts c;
    // The process id keeps test programs that run side by side out of each other's folders.
    c.dir = fs::temp_directory_path() / ("lumi_net_certs_" + std::to_string(::getpid()));
    fs::create_directories(c.dir);
    g_certDir = c.dir;
    std::atexit(removeCertDir);
    c.goodCert = c.dir / "good.pem", c.goodKey = c.dir / "good.key";
    c.wrongNameCert = c.dir / "wrong.pem", c.wrongNameKey = c.dir / "wrong.key";
    c.untrustedCert = c.dir / "untrusted.pem", c.untrustedKey = c.dir / "untrusted.key";
    // Each bad certificate is wrong in one way only, so a refusal in a test can have just the one
    // cause.
    bool ok = makeCert(c.goodCert, c.goodKey, "127.0.0.1", "IP:127.0.0.1,DNS:localhost") &&
              makeCert(c.wrongNameCert, c.wrongNameKey, "other.example", "DNS:other.example") &&
              makeCert(c.untrustedCert, c.untrustedKey, "127.0.0.1", "IP:127.0.0.1,DNS:localhost");
    EXPECT_TRUE(ok) << "the openssl command could not make the test certificates";
    c.trusted = c.dir / "trusted.pem";
    // A PEM bundle is simply the certificates one after the other. The stream closes as the lambda
    // returns, so the file is complete before a client gets its path.
    std::ofstream out(c.trusted);
    out << std::ifstream(c.goodCert).rdbuf() << std::ifstream(c.wrongNameCert).rdbuf();
    return c;
  }();
  return certs;
}

// Keeps the OpenSSL type out of the header. ssl stays null for plain HTTP, which is how send()
// chooses its call. Nothing is freed here: serve() frees ssl and the server's destructor closes
// fd.
struct TestServer::Conn::Impl {
  TestServer* server = nullptr;
  int fd = -1;
  SSL* ssl = nullptr;
};

bool TestServer::Conn::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // A call may take fewer bytes than it was given, so the loop drops what went out and sends the
    // rest.
    long n = impl_->ssl ? SSL_write(impl_->ssl, bytes.data(), static_cast<int>(bytes.size()))
                        : ::send(impl_->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool TestServer::Conn::sleep(int ms) {
  TestServer* s = impl_->server;
  std::unique_lock l(s->mutex_);
  // wait_for returns the predicate's value, true when the server is stopping, hence the negation.
  // The destructor sets stop_ under the same mutex, so the change cannot fall between the check
  // and the wait.
  return !s->stopCv_.wait_for(l, std::chrono::milliseconds(ms), [&] { return s->stop_.load(); });
}

TestServer::TestServer(Handler handler, Tls tls)
    : handler_(std::move(handler)) {
  std::signal(SIGPIPE, SIG_IGN);  // a client that goes away must not end the test program
  if (tls) {
    tls_ = true;
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    EXPECT_EQ(SSL_CTX_use_certificate_file(ctx, tls->first.c_str(), SSL_FILETYPE_PEM), 1);
    EXPECT_EQ(SSL_CTX_use_PrivateKey_file(ctx, tls->second.c_str(), SSL_FILETYPE_PEM), 1);
    ctx_ = ctx;
  }
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // the system picks a free port: parallel runs never clash
  EXPECT_EQ(::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_EQ(::listen(listenFd_, 16), 0);
  // Port 0 was asked for, so the number the system chose has to be read back; it comes in network
  // byte order.
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, when the socket is listening and the members that the thread reads have been
  // set.
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

TestServer::~TestServer() {
  {
    std::lock_guard l(mutex_);
    stop_ = true;
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);  // wakes reads and writes in progress
  }
  stopCv_.notify_all();
  // Once the accept thread has ended, threads_ and fds_ no longer change, so they can be walked
  // without the lock.
  acceptThread_.join();
  for (auto& t : threads_) t.join();
  for (int fd : fds_) ::close(fd);
  ::close(listenFd_);
  if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

std::string TestServer::url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestServer::requests() const {
  std::lock_guard l(mutex_);
  return requests_;
}

std::string TestServer::answer(int status, const std::string& type, const std::string& body,
                               const std::string& extraHeaders, bool withLength) {
  std::ostringstream s;
  s << "HTTP/1.1 " << status << " X\r\nContent-Type: " << type << "\r\n";
  // Without a length, the client learns where the body ends from the closing of the connection.
  if (withLength) s << "Content-Length: " << body.size() << "\r\n";
  s << extraHeaders << "Connection: close\r\n\r\n" << body;
  return s.str();
}

void TestServer::acceptLoop() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // Wakes at least every 20 ms to look at stop_, which nothing else would bring to this thread's
    // notice.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard l(mutex_);
    // Checked again under the lock: the destructor may already have shut down the listed sockets,
    // and one added now would be left out, so its thread could block the join.
    if (stop_) {
      ::close(fd);
      break;
    }
    fds_.push_back(fd);
    threads_.emplace_back([this, fd] { serve(fd); });
  }
}

void TestServer::serve(int fd) {
  // Counted before the handshake, so a client that refuses the certificate counts as a connection
  // too.
  ++connections_;
  Conn conn;
  conn.impl_ = std::make_shared<Conn::Impl>();
  conn.impl_->server = this;
  conn.impl_->fd = fd;
  SSL* ssl = nullptr;
  if (tls_) {
    ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {  // a client that refuses the certificate ends here
      ERR_clear_error();
      SSL_free(ssl);
      return;
    }
    conn.impl_->ssl = ssl;
  }
  std::string head;
  char buf[4096];
  // Reads up to the blank line that ends the head. The size is checked before each read, so a head
  // without that line can pass 65536 by at most 4095 bytes.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    long n = ssl ? SSL_read(ssl, buf, sizeof buf) : ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    head.append(buf, static_cast<size_t>(n));
  }
  if (head.find("\r\n\r\n") != std::string::npos) {
    // For "GET /s HTTP/1.1" the spaces are at 3 and 6, so the path is the 6 - 3 - 1 = 2 characters
    // from index 4: "/s".
    size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
    conn.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    conn.request = head;
    {
      // Recorded before the handler runs, so requests() lists a request whose answer is still
      // under way. The lock is released first because a handler may call sleep(), which takes the
      // same mutex.
      std::lock_guard l(mutex_);
      requests_.push_back(head);
    }
    handler_(conn);
  }
  if (ssl) {
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
  std::lock_guard l(mutex_);
  ::shutdown(fd, SHUT_RDWR);
  // The descriptor stays open (and listed) until the server ends, so shutdown() above never
  // reaches a number reused by another connection.
}

}  // namespace eng::test
