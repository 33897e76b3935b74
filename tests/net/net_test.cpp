// The remote settings client, the address rule, the settings reader and the main-thread queue.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Net.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/SettingsText.h"
#include "engine/platform/ShareSheet.h"
#include "tests/net/TestServer.h"

using namespace eng;
using eng::test::TestServer;
using eng::test::testCerts;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(NetAddress, OnlyHttpsFilesAndPlainHttpToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.com/settings.json", true},
      {"HTTPS://example.com/x", true},
      {"file:///usr/share/lumidoll/settings.json", true},
      {"http://127.0.0.1:8080/s", true},
      {"http://127.3.2.1/s", true},
      {"http://localhost:1/s", true},
      {"http://[::1]:9/s", true},
      {"http://example.com/s", false},
      {"http://127.0.0.1.example.com/s", false},
      {"http://10.0.0.1/s", false},
      {"http://localhost.evil/s", false},
      {"ftp://example.com/s", false},
      {"gopher://127.0.0.1/", false},
      {"https://", false},
      {"https://exa mple.com/", false},
      {"https://example.com/\r\nHost: x", false},
      {"example.com/settings.json", false},
      {"", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(net::addressAllowed(c.url, &why), c.allowed) << c.url << ": " << why;
    // why must be filled exactly when the address is refused and stay empty otherwise.
    EXPECT_EQ(why.empty(), c.allowed) << c.url;
  }
}

TEST(SettingsText, AnObjectOfTextsAndNothingElse) {
  struct Case {
    std::string text;
    bool ok;
    std::map<std::string, std::string> values;
  };
  // Members that are not strings are skipped without an error: in the second case the number, the
  // null and the array go and latest_version stays. Text that is not an object, is cut short, is
  // empty or is not UTF-8 fails as a whole.
  const Case cases[] = {
      {R"({"min_version":"1.0","latest_version":"1.2"})", true, {{"min_version", "1.0"}, {"latest_version", "1.2"}}},
      {R"({"min_version":1.3,"latest_version":"1.2","x":null,"y":[1]})", true, {{"latest_version", "1.2"}}},
      {"{}", true, {}},
      {"[]", false, {}},
      {R"("1.2")", false, {}},
      {R"({"min_version":"1.0")", false, {}},
      {"", false, {}},
      {"{\"a\":\"\xff\"}", false, {}},  // not UTF-8
  };
  for (const Case& c : cases) {
    // The entry put in beforehand shows that a successful read replaces the map and does not add
    // to it. After a failure only the reason is checked, not the map.
    std::map<std::string, std::string> values{{"stale", "x"}};
    std::string why;
    EXPECT_EQ(readSettingsText(c.text, &values, &why), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(values, c.values) << c.text;
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
  std::map<std::string, std::string> back;
  // A line break and quotes have to be escaped in JSON, so this value comes back whole only if the
  // writer and the reader agree on escaping.
  ASSERT_TRUE(readSettingsText(writeSettingsText({{"a", "1\n\"2\""}}), &back));
  EXPECT_EQ(back.at("a"), "1\n\"2\"");
}

TEST(MainThreadQueue, WorkFromManyThreadsRunsOnTheMainThreadInPostedOrder) {
  // The queue is reached through static calls and shared by the tests, so work left over from
  // another one would spoil the counts below.
  MainThread::clear();
  const auto main = std::this_thread::get_id();
  // One list for each posting thread: the order is checked within a thread, while the way the four
  // interleave is left open. The lists need no lock because the posted work runs on the draining
  // thread alone.
  std::vector<std::vector<int>> seen(4);
  std::vector<std::thread> threads;
  // t and i are copied into the lambdas because the posted work runs much later, when both loops
  // are over.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i)
        MainThread::post([&, t, i] {
          EXPECT_EQ(std::this_thread::get_id(), main);
          seen[t].push_back(i);
        });
    });
  for (auto& th : threads) th.join();
  // Four threads with 200 pieces each. All have been joined, so nothing can arrive during this
  // drain.
  EXPECT_EQ(MainThread::drain(), 800);
  for (auto& s : seen) {
    ASSERT_EQ(s.size(), 200u);
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
  }
  // Work posted while draining waits for the next drain.
  int later = 0;
  // The outer piece posts the inner one while the first drain is running. That drain must count 1
  // and leave the inner one for the next; otherwise work that posts itself again could keep a
  // drain from ever ending.
  MainThread::post([&] { MainThread::post([&] { ++later; }); });
  EXPECT_EQ(MainThread::drain(), 1);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(MainThread::drain(), 1);
  EXPECT_EQ(later, 1);
}

TEST(MainThreadQueue, SettleWaitsForATaskAndRunsItsMainThreadContinuation) {
  MainThread::clear();
  Task<int> task;
  bool ran = false;
  task.continueWithOnMainThread([&](const Task<int>& t) { ran = t.result() == 7; });
  EXPECT_EQ(MainThread::outstandingWork(), 2u);  // the task and its continuation
  // The worker's copy of the task shares its state with the one above, so succeed() there
  // completes both. The pause makes it likely that settle() is already waiting by then.
  std::thread worker([task]() mutable {
    std::this_thread::sleep_for(30ms);
    task.succeed(7);
  });
  EXPECT_TRUE(MainThread::settle(10s));
  worker.join();
  EXPECT_TRUE(ran);
  EXPECT_EQ(MainThread::outstandingWork(), 0u);
  // Nothing completes this task, so settle() has to give up at its time limit and return false.
  Task<int> never;
  EXPECT_FALSE(MainThread::settle(20ms));
}

// ---- the desktop client against real servers ----

namespace {

// Each test gets an empty folder named after the process, and TearDown removes it, so no cache
// file reaches the next test.
struct SettingsTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("lumi_net_settings_" + std::to_string(::getpid()));
  LogCapture log;
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  // Clients made within one test share the same cache file, so a later one starts from what an
  // earlier one stored. Only the certificates in the test bundle are handed over as trusted.
  std::unique_ptr<RemoteSettings> client(const std::string& url, long timeoutMs = 10000) {
    return std::make_unique<RemoteSettings>(url, makeCurlSettingsTransport(testCerts().trusted.string(), timeoutMs),
                                            dir / "cache.json");
  }
  // Fetch, activation asked for at once (as the menu does), and the wait for the end.
  static Task<Done> fetchAndActivate(RemoteConfigClient& c) {
    // With an expiration of zero no earlier fetch is fresh enough, so the source is asked each
    // time. activate() is called while the fetch may still be running, and the values have to be
    // active once the fetch task has ended.
    Task<Done> f = c.fetch(0s);
    c.activate();
    EXPECT_TRUE(f.waitFor(20s));
    return f;
  }
};

eng::test::Tls good() { return eng::test::goodTls(); }

}  // namespace

TEST_F(SettingsTest, HttpsSettingsBecomeActiveAreCachedAndSurviveARestart) {
  TestServer server(
      [](TestServer::Conn& c) {
        c.send(TestServer::answer(200, "application/json", R"({"min_version":"1.0","latest_version":"1.2"})"));
      },
      good());
  auto c = client(server.url("/settings.json"));
  ASSERT_EQ(c->checkDependencies().result(), DependencyStatus::Available);
  // With nothing fetched and no cache file, a key reads as empty text and not as an error.
  EXPECT_EQ(c->value("min_version"), "");
  Task<Done> f = fetchAndActivate(*c);
  ASSERT_TRUE(f.isCompletedSuccessfully()) << f.error();
  EXPECT_EQ(c->value("min_version"), "1.0");  // active before the fetch task ended
  EXPECT_EQ(c->value("latest_version"), "1.2");
  EXPECT_EQ(c->value("other"), "");
  // Cache expiration zero: every fetch asks the server again.
  fetchAndActivate(*c);
  EXPECT_EQ(server.connections(), 2);
  // A longer expiration is served from the last fetch.
  EXPECT_TRUE(c->fetch(3600s).isCompletedSuccessfully());
  EXPECT_EQ(server.connections(), 2);
  // The first client ends before the second opens the same cache file, as in a real restart.
  c.reset();

  auto restarted = client(server.url("/settings.json"));
  EXPECT_EQ(restarted->value("latest_version"), "1.2");  // before any fetch
}

TEST_F(SettingsTest, FetchedValuesWaitForActivation) {
  TestServer server([](TestServer::Conn& c) { c.send(TestServer::answer(200, "application/json", R"({"k":"new"})")); },
                    good());
  // The cache gives the client an active value to begin with, so still reading "old" after the
  // fetch shows that fetching alone changes nothing a caller can see.
  files::writeWhole(dir / "cache.json", R"({"k":"old"})");
  auto c = client(server.url());
  Task<Done> f = c->fetch(0s);
  ASSERT_TRUE(f.waitFor(20s));
  EXPECT_EQ(c->value("k"), "old");
  EXPECT_TRUE(c->activate().isCompletedSuccessfully());
  EXPECT_EQ(c->value("k"), "new");
}

TEST_F(SettingsTest, AnswersThatAreRefused) {
  // {"k":"v"} is 9 bytes long, so the text has exactly kMaxSettingsBytes + extra bytes: 9 + 65527
  // = 65536 when extra is 0. Spaces after the object are valid JSON, which leaves the size as the
  // only ground for refusal.
  auto padded = [&](size_t extra) { return R"({"k":"v"})" + std::string(kMaxSettingsBytes - 9 + extra, ' '); };
  struct Case {
    const char* what;
    std::function<void(TestServer::Conn&)> handler;
    eng::test::Tls cert;
    long timeoutMs;
    std::string error;  // empty: accepted
  };
  // Declared outside the loop because the redirect cases send the client on to it after their own
  // server has answered.
  std::unique_ptr<TestServer> target;  // for redirects: the address they lead to
  target = std::make_unique<TestServer>(
      [](TestServer::Conn& c) { c.send(TestServer::answer(200, "application/json", R"({"k":"v"})")); }, good());
  std::string targetUrl = target->url("/end");
  // error holds only a part of the expected message. The two cases that are a byte over differ in
  // what the client can know: with a length it can refuse from the header, without one it has to
  // count while it reads. The servers that hang are paired with a limit of 300 ms to keep the test
  // short.
  const Case cases[] = {
      {"exactly the limit", [&](auto& c) { c.send(TestServer::answer(200, "application/json", padded(0))); }, good(),
       10000, ""},
      {"one byte over, with a length",
       [&](auto& c) { c.send(TestServer::answer(200, "application/json", padded(1))); }, good(), 10000,
       "larger than 65536 bytes"},
      {"one byte over, without a length",
       [&](auto& c) { c.send(TestServer::answer(200, "application/json", padded(1), "", false)); }, good(), 10000,
       "larger than 65536 bytes"},
      {"a certificate nobody trusts", [&](auto& c) { c.send(TestServer::answer(200, "application/json", "{}")); },
       eng::test::untrustedTls(), 10000, "certificate"},
      {"a certificate for another host",
       [&](auto& c) { c.send(TestServer::answer(200, "application/json", "{}")); },
       eng::test::wrongNameTls(), 10000, "127.0.0.1"},
      {"a server that never answers", [&](auto& c) { c.sleep(20000); }, good(), 300, "Timeout"},
      {"a server that stops halfway",
       [&](auto& c) {
         // Promises 100 bytes, sends 5 and then keeps the connection open, so the time limit has
         // to cover the body as well as the wait for the head.
         c.send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"k\":");
         c.sleep(20000);
       },
       good(), 300, "Timeout"},
      {"a server error", [&](auto& c) { c.send(TestServer::answer(500, "text/plain", "down")); }, good(), 10000,
       "answered 500"},
      {"not JSON", [&](auto& c) { c.send(TestServer::answer(200, "text/html", "<html>")); }, good(), 10000,
       "not JSON"},
      {"a redirect to https", [&](auto& c) { c.send(TestServer::answer(302, "text/plain", "", "Location: " + targetUrl + "\r\n")); },
       good(), 10000, ""},
      {"a redirect to plain http",
       [&](auto& c) {
         // This address would be allowed as a starting point, since it is plain http to this
         // machine. It must still be refused here, because a redirect may not lead from https down
         // to http.
         c.send(TestServer::answer(302, "text/plain", "", "Location: http://127.0.0.1:" + std::to_string(target->port()) + "/\r\n"));
       },
       good(), 10000, "Protocol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "cache.json");  // the active values of the case before
    // The server is declared before the client, so the client is destroyed first and its fetch is
    // over when the server shuts down.
    TestServer server(c.handler, c.cert);
    auto cl = client(server.url("/s"), c.timeoutMs);
    Task<Done> f = fetchAndActivate(*cl);
    if (c.error.empty()) {
      EXPECT_TRUE(f.isCompletedSuccessfully()) << f.error();
      EXPECT_EQ(cl->value("k"), "v");
    } else {
      EXPECT_TRUE(f.isFaulted());
      EXPECT_NE(f.error().find(c.error), std::string::npos) << f.error();
      // activate() was called in these cases too, so an empty value shows that a refused answer
      // leaves nothing behind to be activated.
      EXPECT_EQ(cl->value("k"), "");
    }
  }
}

namespace {
// A transport that hands the reader whatever body it is given, with no limit of its own.
struct HandingTransport : SettingsTransport {
  std::string body;
  // Calls done on the caller's thread before get() returns; the address is never contacted.
  void get(const std::string&, std::function<void(Result)> done) override {
    done({true, body, {}});
  }
};
}  // namespace

TEST_F(SettingsTest, TheReaderItselfRefusesAnAnswerPastTheLimit) {
  for (size_t extra : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(extra);
    fs::remove(dir / "cache.json");  // the active values of the case before
    // With the curl transport out of the way, a refusal can come only from RemoteSettings, so its
    // own size check is what is tested here.
    auto transport = std::make_unique<HandingTransport>();
    transport->body = R"({"k":"v"})" + std::string(kMaxSettingsBytes - 9 + extra, ' ');
    // Guards the 9 in the line above: if the object's text were changed, the test would no longer
    // sit exactly on the limit.
    ASSERT_EQ(transport->body.size(), kMaxSettingsBytes + extra);
    RemoteSettings cl("https://example.com/s", std::move(transport), dir / "cache.json");
    Task<Done> f = fetchAndActivate(cl);
    if (extra == 0) {
      EXPECT_TRUE(f.isCompletedSuccessfully()) << f.error();
      EXPECT_EQ(cl.value("k"), "v");
    } else {
      EXPECT_TRUE(f.isFaulted());
      EXPECT_NE(f.error().find("larger than 65536 bytes"), std::string::npos) << f.error();
      EXPECT_EQ(cl.value("k"), "");
    }
  }
}

TEST_F(SettingsTest, RedirectsAreFollowedAtMostThreeTimes) {
  for (int hops : {3, 4}) {
    SCOPED_TRACE(hops);
    // The handler needs the port for its Location header, but the port is known only once the
    // server exists. It is filled in before the client is made, so no request can see 0, and it is
    // atomic because the connection threads read it.
    std::atomic<int> port{0};
    TestServer server(
        [&](TestServer::Conn& c) {
          // The path counts down: "/3" leads to "/2", "/1" and "/0", which answers 200, so that is
          // three redirects. Starting from "/4" takes four and has to fail.
          int n = std::stoi(c.path.substr(1));
          if (n == 0) c.send(TestServer::answer(200, "application/json", R"({"k":"v"})"));
          else
            c.send(TestServer::answer(302, "text/plain", "",
                                      "Location: https://127.0.0.1:" + std::to_string(port.load()) + "/" +
                                          std::to_string(n - 1) + "\r\n"));
        },
        good());
    port = server.port();
    auto cl = client(server.url("/" + std::to_string(hops)));
    Task<Done> f = fetchAndActivate(*cl);
    EXPECT_EQ(f.isCompletedSuccessfully(), hops <= 3) << f.error();
  }
}

TEST_F(SettingsTest, SettingsFromAFileAndTheirLimit) {
  // The same object padded with spaces to 100 bytes and to one byte past the limit, so a file is
  // held to the same bound as an answer from a server.
  for (size_t size : {size_t{100}, kMaxSettingsBytes + 1}) {
    fs::path file = dir / "settings.json";
    std::string body = R"({"k":"v"})";
    body.resize(size, ' ');
    files::writeWhole(file, body);
    auto cl = client(fileUrl(file));
    Task<Done> f = fetchAndActivate(*cl);
    EXPECT_EQ(f.isCompletedSuccessfully(), size <= kMaxSettingsBytes) << f.error();
  }
  // A file that is not there has to fault the fetch and not pass for empty settings.
  auto missing = client(fileUrl(dir / "none.json"));
  EXPECT_TRUE(fetchAndActivate(*missing).isFaulted());
  auto refused = client("http://example.com/s");
  // The address is judged when the dependencies are checked, and a fetch that is tried all the
  // same has to fault as well.
  EXPECT_EQ(refused->checkDependencies().result(), DependencyStatus::AddressRefused);
  EXPECT_TRUE(fetchAndActivate(*refused).isFaulted());
}

TEST_F(SettingsTest, EndingTheClientStopsAFetchUnderWay) {
  std::atomic<bool> asked{false};
  TestServer server(
      [&](TestServer::Conn& c) {
        // Set once the request head has arrived, so the client is known to be waiting for its
        // answer when it is ended below.
        asked = true;
        c.sleep(20000);
      },
      good());
  auto cl = client(server.url());
  Task<Done> f = cl->fetch(0s);
  while (!asked) std::this_thread::sleep_for(5ms);
  cl.reset();  // joins at once instead of after the 10 s limit
  // Checked right after the reset without a wait: the client must complete its task as faulted
  // before it is gone, or whoever holds the task would wait for good.
  ASSERT_TRUE(f.isCompleted());
  EXPECT_TRUE(f.isFaulted());
}
