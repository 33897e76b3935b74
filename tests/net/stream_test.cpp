// The event-stream reader and the desktop messaging client against a real HTTPS stream.
#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/EventStream.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Messaging.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/ShareSheet.h"
#include "tests/net/TestServer.h"

using namespace eng;
using eng::test::TestServer;
using eng::test::testCerts;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
// Feeds the pieces one after another and turns each outcome into text: "type=data" for an event,
// "refused type" for one past max. The small default limit lets short texts reach it.
std::vector<std::string> parse(const std::vector<std::string>& pieces, size_t max = 64) {
  std::vector<std::string> out;
  EventStreamParser p(
      max, [&](const EventStreamParser::Event& e) { out.push_back(e.type + "=" + e.data); },
      [&](const std::string& type) { out.push_back("refused " + type); });
  for (auto& piece : pieces) p.feed(piece);
  return out;
}
}  // namespace

TEST(EventStream, ReadsEventsWhateverTheLineEndsAndPieces) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::vector<std::string> events;
  };
  // Past the default limit of 64 bytes in a single line. The case with two lines of 40 passes it
  // as 40 + 1 + 40 = 81.
  const std::string big(70, 'x');
  // An event without a type is called message, one space after the colon is dropped, and data
  // lines are joined by line breaks, so the bare "data" adds an empty third line. In the split
  // case a CR ends one piece and its LF begins the next. The pair has to count as one line end;
  // otherwise the LF would read as a blank line and the type token would be lost.
  const Case cases[] = {
      {"plain", {"event: token\ndata: a\n\ndata: b\n\n"}, {"token=a", "message=b"}},
      {"CRLF and CR", {"event: token\r\ndata: a\r\n\r\ndata: b\r\rdata: c\n\n"}, {"token=a", "message=b", "message=c"}},
      {"split anywhere", {"ev", "ent: tok", "en\r", "\ndata:a", "\r", "\n\r", "\n"}, {"token=a"}},
      {"several data lines", {"data: 1\ndata:2\ndata\n\n"}, {"message=1\n2\n"}},
      {"comments and unknown fields", {": keep-alive\nid: 7\nretry: 1\nfoo: bar\ndata: x\n\n"}, {"message=x"}},
      {"no data, no event", {"event: token\n\n"}, {}},
      {"an event not yet ended", {"data: a\n"}, {}},
      {"a byte-order mark at the start", {"\xEF\xBB", "\xBF" "data: a\n\n"}, {"message=a"}},
      {"too large, then on", {"data: " + big + "\n\ndata: ok\n\n"}, {"refused message", "message=ok"}},
      {"too large over several lines", {"event: m\ndata: " + std::string(40, 'y') + "\ndata: " + std::string(40, 'y') + "\n\n"},
       {"refused m"}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.pieces), c.events) << c.what;
}

TEST(EventStream, DataOfExactlyTheLimitIsReadAndOneByteMoreRefused) {
  constexpr size_t kMax = kMaxMessageBytes;
  // Only the n bytes of data count towards the limit; the field name, the space and the line end
  // do not.
  auto line = [](size_t n, const char* end = "\n") { return "data: " + std::string(n, 'd') + end; };
  struct Case {
    const char* what;
    std::string stream;
    size_t dataBytes;  // 0: refused
  };
  // With two lines, 100 + 1 + (kMax - 101) is exactly kMax and is read, while 100 + 1 + (kMax -
  // 100) is kMax + 1 and is refused.
  const Case cases[] = {
      {"one line of the limit", line(kMax) + "\n", kMax},
      {"one line a byte over", line(kMax + 1) + "\n", 0},
      {"one line of the limit, no space after the colon", "data:" + std::string(kMax, 'd') + "\n\n",
       kMax},
      {"one line of the limit, CRLF", line(kMax, "\r\n") + "\r\n", kMax},
      // Two lines count with the line break that joins them.
      {"two lines of the limit", line(100) + line(kMax - 101) + "\n", kMax},
      {"two lines a byte over", line(100) + line(kMax - 100) + "\n", 0},
  };
  for (const Case& c : cases) {
    // A small event follows each case, so a refusal has to end with the event it concerns and
    // leave the parser ready for the next one.
    std::vector<std::string> events = parse({c.stream + "data: next\n\n"}, kMax);
    ASSERT_EQ(events.size(), 2u) << c.what;
    EXPECT_EQ(events[1], "message=next") << c.what;
    if (c.dataBytes == 0)
      EXPECT_EQ(events[0], "refused message") << c.what;
    else
      EXPECT_EQ(events[0].size(), std::string("message=").size() + c.dataBytes) << c.what;
  }
}

TEST(RemoteMessage, FromAndAnOptionalNotification) {
  struct Case {
    const char* data;
    bool ok;
    bool notification;
  };
  // from is required and must be a string. notification may be absent or null, and a title alone
  // is enough, but a notification that is not an object, or a title that is not a string, fails
  // the whole message.
  const Case cases[] = {
      {R"({"from":"s","notification":{"title":"t","body":"b"}})", true, true},
      {R"({"from":"s","notification":{"title":"t"}})", true, true},
      {R"({"from":"s","data":{"k":"v"}})", true, false},
      {R"({"from":"s","notification":null})", true, false},
      {R"({"notification":{"title":"t","body":"b"}})", false, false},
      {R"({"from":1})", false, false},
      {R"({"from":"s","notification":"x"})", false, false},
      {R"({"from":"s","notification":{"title":5}})", false, false},
      {"not json", false, false},
  };
  for (const Case& c : cases) {
    RemoteMessage m;
    EXPECT_EQ(readRemoteMessage(c.data, &m), c.ok) << c.data;
    if (c.ok) {
      EXPECT_EQ(m.notification.has_value(), c.notification) << c.data;
    }
  }
}

TEST(RemoteMessage, AMessageOfExactlyTheLimitIsReadAndOneByteMoreRefused) {
  // {"from":"zz…z"}: 11 bytes around the sender.
  for (size_t size : {kMaxMessageBytes, kMaxMessageBytes + 1}) {
    // The 11 bytes are the 9 of {"from":" and the 2 of "}. The limit applies to the whole JSON
    // text and not to the sender alone.
    std::string data = R"({"from":")" + std::string(size - 11, 'z') + R"("})";
    ASSERT_EQ(data.size(), size);
    RemoteMessage m;
    std::string why;
    EXPECT_EQ(readRemoteMessage(data, &m, &why), size == kMaxMessageBytes) << size << ": " << why;
  }
}

TEST(DeviceToken, MadeOnceFromRandomBytesAndKept) {
  Engine engine;  // whose preference store keeps the token
  fs::path file = fs::temp_directory_path() / ("lumi_net_prefs_" + std::to_string(::getpid()) + ".json");
  Prefs::instance().open(file);
  // Starts from an empty store, so the first call has to make a token and cannot find one.
  Prefs::instance().deleteAll();
  std::string a = deviceToken();
  // 64 hexadecimal digits, two for each of 32 bytes.
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(deviceToken(), a);
  Prefs::instance().open(file);  // as after a restart
  EXPECT_EQ(deviceToken(), a);
  // Seven characters, some of them not hexadecimal, cannot be a token. The stored one has been
  // overwritten, so the old value must not come back.
  Prefs::instance().setString("PushToken", "damaged");
  EXPECT_NE(deviceToken(), a);
  fs::remove(file);
}

namespace {

// Gathers what the client's handlers report. They may run on another thread while the test reads,
// so each method takes the lock, and get() returns a copy and not a reference.
struct Received {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::string> lines;
  void add(std::string s) {
    {
      std::lock_guard l(m);
      lines.push_back(std::move(s));
    }
    // Called after the lock is released, so a woken waiter does not run straight into a held
    // mutex.
    cv.notify_all();
  }
  size_t size() {
    std::lock_guard l(m);
    return lines.size();
  }
  std::vector<std::string> get() {
    std::lock_guard l(m);
    return lines;
  }
  // The deadline only bounds a hang.
  bool waitFor(size_t n) {
    std::unique_lock l(m);
    return cv.wait_for(l, 20s, [&] { return lines.size() >= n; });
  }
};

// Waits for a condition that another thread makes true; the deadline only bounds a hang.
template <class Pred>
bool eventually(Pred pred) {
  // The steady clock is not moved by changes to the system time, so the limit holds whatever
  // happens to that.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Stands in for deviceToken(), so that lines and headers can be compared exactly and no preference
// store is needed.
const std::string kToken(64, 'a');

// The handlers keep a reference to got, so it has to outlive the client; the tests declare it
// first for that reason. Events become lines such as "token aaa", "from srv" or, with a
// notification, "from srv T/B".
std::unique_ptr<EventStreamMessaging> streamClient(EventStreamMessaging::Options o, Received& got) {
  auto c = std::make_unique<EventStreamMessaging>(o, [] { return kToken; });
  c->subscribeTokenReceived([&got](const void*, const TokenReceivedEventArgs* e) { got.add("token " + e->token); });
  c->subscribeMessageReceived([&got](const void*, const MessageReceivedEventArgs* e) {
    const auto& m = e->message;
    got.add("from " + m.from + (m.notification ? " " + m.notification->title + "/" + m.notification->body : ""));
  });
  return c;
}

// The short first delay lets the tests see a second connection quickly.
std::unique_ptr<EventStreamMessaging> streamClient(const std::string& url, Received& got,
                                                   std::chrono::milliseconds firstDelay = 50ms) {
  EventStreamMessaging::Options o;
  o.url = url;
  o.caFile = testCerts().trusted.string();
  o.firstDelay = firstDelay;
  return streamClient(o, got);
}

// A stream kept in a file: read once, to its end, with no reconnection.
struct StreamFile {
  fs::path path =
      fs::temp_directory_path() / ("lumi_net_stream_" + std::to_string(::getpid()) + ".txt");
  // The file has to stay until the client has read it, so this object must outlive that reading.
  // The name depends only on the process id, so two of these must not exist at the same time.
  explicit StreamFile(const std::string& events) { files::writeWhole(path, events); }
  ~StreamFile() { fs::remove(path); }
  EventStreamMessaging::Options options() const {
    EventStreamMessaging::Options o;
    o.url = fileUrl(path);
    return o;
  }
};

// from goes into the JSON as it is, so it must not contain quotes, backslashes or control
// characters.
std::string messageEvent(const std::string& from) {
  return "event: message\ndata: {\"from\":\"" + from + "\"}\n\n";
}

// Gives no Content-Length: the body has no set end, and the stream lasts until the connection
// closes.
const char* kStreamHead = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n\r\n";

}  // namespace

TEST(EventStreamMessaging, TokenAndMessagesComeThroughAndADroppedStreamIsOpenedAgain) {
  LogCapture log;
  TestServer server(
      [](TestServer::Conn& c) {
        c.send(kStreamHead);
        // The comment raises nothing. The token event has a data line, and even an empty one makes
        // it an event; the token reported comes from the client's own callback and not from the
        // stream.
        c.send(": hello\n\nevent: token\ndata:\n\n");
        c.send("event: message\ndata: {\"from\":\"srv\",\"notification\":{\"title\":\"T\",\"body\":\"B\"}}\n\n");
        // The JSON around the sender adds 11 bytes to a text already at the limit, so this event
        // is refused while the one after it still has to come through.
        c.send("event: message\ndata: {\"from\":\"" + std::string(kMaxMessageBytes, 'z') + "\"}\n\n");
        c.send("event: message\ndata: {\"from\":\"srv\"}\n\n");
        // and the stream drops
      },
      eng::test::goodTls());
  Received got;
  auto c = streamClient(server.url("/events"), got);
  ASSERT_EQ(c->checkDependencies().result(), DependencyStatus::Available);
  // Each connection gives three lines: the token, the message with a notification and the one
  // without. Six can only be reached by connecting twice.
  ASSERT_TRUE(got.waitFor(6));  // two connections' worth
  // Ended before the lines are read, so no more can arrive. A third connection may already have
  // added some, which is why only the first six are compared.
  c.reset();
  std::vector<std::string> lines = got.get();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{"token " + kToken, "from srv T/B", "from srv", "token " + kToken,
                                      "from srv T/B", "from srv"}));
  EXPECT_GE(server.connections(), 2);
  EXPECT_TRUE(log.containsPart("larger than 16384 bytes was refused"));
  EXPECT_TRUE(log.containsPart("opening it again in 50 ms"));
  auto requests = server.requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_NE(requests[0].find("Authorization: Bearer " + kToken), std::string::npos);
  EXPECT_NE(requests[0].find("Accept: text/event-stream"), std::string::npos);
  // The token goes to the server in a header but must not turn up in any log line.
  for (auto& l : log.texts()) EXPECT_EQ(l.find(kToken), std::string::npos) << l;
}

TEST(EventStreamMessaging, ReconnectDelaysGrowToAMinuteAndStartOverAfterAnEvent) {
  std::vector<long> delays;
  std::chrono::milliseconds d{0};
  // Each call takes the wait before it: zero gives the first delay, and after that the wait
  // doubles up to the maximum. 32000 would become 64000, which is held at 60000 and stays there.
  for (int i = 0; i < 9; ++i) delays.push_back((d = EventStreamMessaging::nextDelay(d, 1000ms, 60000ms)).count());
  EXPECT_EQ(delays, (std::vector<long>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));

  // A server that fails every time: each wait is longer than the one before.
  LogCapture log;
  TestServer server([](TestServer::Conn& c) { c.send(TestServer::answer(503, "text/plain", "busy")); },
                    eng::test::goodTls());
  Received got;
  auto c = streamClient(server.url(), got, 20ms);
  c->checkDependencies();
  // Allows up to 2000 × 5 ms = 10 s for four connections. The fourth follows the third wait, so by
  // then the waits of 20, 40 and 80 ms have all been announced.
  for (int i = 0; i < 2000 && server.connections() < 4; ++i) std::this_thread::sleep_for(5ms);
  c.reset();
  EXPECT_TRUE(log.containsPart("the server answered 503); opening it again in 20 ms"));
  EXPECT_TRUE(log.containsPart("opening it again in 40 ms"));
  EXPECT_TRUE(log.containsPart("opening it again in 80 ms"));
}

TEST(EventStreamMessaging, RefusedStreamsAndAddresses) {
  LogCapture log;
  Received got;
  // Not an event stream, and a certificate nobody trusts: never read, opened again later.
  TestServer html([](TestServer::Conn& c) { c.send(TestServer::answer(200, "text/html", "data: x\n\n")); },
                  eng::test::goodTls());
  // The head and the event are both valid, so only the certificate can keep this stream from being
  // read.
  TestServer untrusted([](TestServer::Conn& c) { c.send(kStreamHead), c.send("data: {\"from\":\"x\"}\n\n"); },
                       eng::test::untrustedTls());
  // A second connection to each server shows that a refusal does not end the client. The untrusted
  // server counts connections before the handshake, so the refused ones count as well.
  for (TestServer* s : {&html, &untrusted}) {
    auto c = streamClient(s->url(), got);
    c->checkDependencies();
    for (int i = 0; i < 2000 && s->connections() < 2; ++i) std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(got.size(), 0u);
  EXPECT_TRUE(log.containsPart("the answer is not text/event-stream"));
  EXPECT_TRUE(log.containsPart("certificate"));

  // Both results follow from the address alone: an empty one means that messaging is not set up,
  // which is told apart from an address that is refused.
  EXPECT_EQ(streamClient("", got)->checkDependencies().result(), DependencyStatus::NotConfigured);
  EXPECT_EQ(streamClient("http://example.com/e", got)->checkDependencies().result(), DependencyStatus::AddressRefused);
}

TEST(EventStreamMessaging, EndingTheClientStopsAnOpenStreamAndAWaitAtOnce) {
  std::atomic<int> open{0};
  TestServer holding(
      [&](TestServer::Conn& c) {
        c.send(kStreamHead);
        // Raised only after the head has been sent, so the client is on an open stream when it is
        // ended. The handler then holds that stream for up to 30 s.
        ++open;
        c.sleep(30000);
      },
      eng::test::goodTls());
  TestServer dropping([](TestServer::Conn& c) { c.send(TestServer::answer(503, "text/plain", "")); },
                      eng::test::goodTls());
  Received got;
  auto streaming = streamClient(holding.url(), got);
  streaming->checkDependencies();
  while (!open) std::this_thread::sleep_for(5ms);
  // After the 503 this client faces a minute's wait before it tries again, so it is ended during
  // that wait and not while it reads.
  auto waiting = streamClient(dropping.url(), got, 60s);
  waiting->checkDependencies();
  while (dropping.connections() < 1) std::this_thread::sleep_for(5ms);
  // Neither waits for its server or its delay (a minute here); how long it takes is measured
  // in bench/.
  streaming.reset();
  waiting.reset();
  // Still one: being ended must break off the wait and not cut it short into another connection.
  EXPECT_EQ(dropping.connections(), 1);
}

TEST(EventStreamMessaging, MessagesOfExactlyTheLimitComeThroughAndOneByteMoreIsRefused) {
  LogCapture log;
  // {"from":"zz…z"}: 11 bytes around the sender.
  StreamFile file(messageEvent(std::string(kMaxMessageBytes - 11, 'z')) +
                  messageEvent(std::string(kMaxMessageBytes - 10, 'y')) + messageEvent("end"));
  Received got;
  auto c = streamClient(file.options(), got);
  ASSERT_EQ(c->checkDependencies().result(), DependencyStatus::Available);
  // Two of the three messages come through. The second is 11 + (kMaxMessageBytes - 10) bytes, one
  // over the limit, and "end" shows that reading goes on after it.
  ASSERT_TRUE(got.waitFor(2));
  // The lines received say nothing about when the error is logged, so the log gets a wait of its
  // own.
  ASSERT_TRUE(eventually([&] { return log.countLevel(LogLevel::Error) > 0; }));
  c.reset();
  EXPECT_EQ(got.get(), (std::vector<std::string>{"from " + std::string(kMaxMessageBytes - 11, 'z'),
                                                 "from end"}));
  EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.containsPart("push event \"message\" larger than 16384 bytes was refused"));
}

TEST(EventRateLimit, ABurstThenTheRateTheRestCountedAndReportedOncePerPeriod) {
  // An allowance of 3 that refills at 2 a second. The times are passed in as plain numbers, so the
  // test does not depend on a clock.
  EventRateLimit limit(/*perSecond=*/2, /*burst=*/3, /*reportEvery=*/10);
  auto admitted = [&](double at, int n) {
    int in = 0;
    for (int i = 0; i < n; ++i) in += limit.admit(at);
    return in;
  };
  // Of five at 0, the burst lets in 3 and 2 are dropped. Half a second at 2 a second allows one
  // more, so 4 are dropped at 0.5 and again at 1. By 100 the refill would be 198 but is held at 3,
  // and 2 are dropped: 12 in all.
  EXPECT_EQ(admitted(0, 5), 3);                    // the burst
  EXPECT_EQ(admitted(0.5, 5), 1);                  // half a second: one more
  EXPECT_EQ(limit.droppedToReport(0.5).count, 0);  // not yet a period since the first drop
  EXPECT_EQ(admitted(1, 5), 1);
  EXPECT_EQ(admitted(100, 5), 3);  // a long quiet time fills no more than the burst
  EventRateLimit::Dropped d = limit.droppedToReport(100);
  EXPECT_EQ(d.count, 2 + 4 + 4 + 2);
  // Measured from the first drop, at 0, to the report at 100.
  EXPECT_DOUBLE_EQ(d.seconds, 100);
  EXPECT_EQ(limit.droppedToReport(100).count, 0);  // counting starts again
  // No time has passed since the allowance ran out at 100, so both are dropped and a new count
  // begins there.
  EXPECT_EQ(admitted(100, 2), 0);
  // Only 5 of the 10 seconds have passed, so the 2 drops are held back but not lost. takeDropped()
  // does not wait for the period and returns them 6 seconds after they began.
  EXPECT_EQ(limit.droppedToReport(105).count, 0);
  d = limit.takeDropped(106);  // the stream has ended: at once
  EXPECT_EQ(d.count, 2);
  EXPECT_DOUBLE_EQ(d.seconds, 6);
  EXPECT_EQ(limit.takeDropped(107).count, 0);
}

TEST(EventStreamMessaging, AFloodIsCutToTheBoundAndTheDroppedAreCountedOnOneLine) {
  LogCapture log;
  // Events that do nothing (a ping) cost nothing; a token, a message and one refused for its
  // size each take their place.
  std::string events = "event: ping\ndata: x\n\n";
  events += "event: token\ndata:\n\n" + messageEvent("first") +
            "data: " + std::string(kMaxMessageBytes + 1, 'x') + "\n\n";
  // The token, the message "first" and the oversized event have used up the burst of 3 by now, so
  // all 1000 of these are dropped.
  for (int i = 0; i < 1000; ++i) events += messageEvent("flood " + std::to_string(i));
  StreamFile file(events);
  EventStreamMessaging::Options o = file.options();
  o.eventBurst = 3;
  o.eventsPerSecond = 1e-9;  // nothing more comes through while the file is read
  Received got;
  auto c = streamClient(o, got);
  c->checkDependencies();
  // The client is ended only after the warning is in the log; before that, it might not have read
  // the file to its end.
  ASSERT_TRUE(eventually([&] { return log.countLevel(LogLevel::Warning) > 0; }));
  c.reset();
  // Two lines from three places: the oversized event used up the third but ends as an error in the
  // log and not as a message.
  EXPECT_EQ(got.get(), (std::vector<std::string>{"token " + kToken, "from first"}));
  EXPECT_EQ(log.countLevel(LogLevel::Error), 1);  // the event refused for its size
  ASSERT_EQ(log.countLevel(LogLevel::Warning), 1);
  EXPECT_TRUE(log.containsPart(
      "the messaging stream sent more than 1e-09 events a second; 1000 were dropped in "));
}

TEST(EventStreamMessaging, TheUsualBoundHoldsTenThousandMessagesToAFewLines) {
  LogCapture log;
  std::string events;
  for (int i = 0; i < 10000; ++i) events += messageEvent("flood");
  StreamFile file(events);
  Received got;
  auto c = streamClient(file.options(), got);
  c->checkDependencies();
  ASSERT_TRUE(eventually([&] { return log.countLevel(LogLevel::Warning) > 0; }));
  c.reset();
  // A burst of 20 and 10 a second: far fewer than the flood even on a slow machine.
  EXPECT_GE(got.size(), 20u);
  EXPECT_LT(got.size(), 1000u);
  // Ten thousand messages may leave at most three lines, so a flood on the stream cannot flood the
  // log as well.
  EXPECT_LE(log.lines().size(), 3u);
  EXPECT_TRUE(log.containsPart("the messaging stream sent more than 10 events a second; "));
}

TEST(EventStreamMessaging, UnsubscribedHandlersAreNeverCalledAgain) {
  FakeMessaging m;
  std::atomic<int> calls{0};
  // calls is atomic because the handler runs on the sender's thread while this one reads it.
  int id = m.subscribeMessageReceived([&](const void*, const MessageReceivedEventArgs*) { ++calls; });
  std::mutex mutex;
  std::condition_variable cv;
  long sent = 0;
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    while (!stop) {
      m.sendMessage({"s", std::nullopt});
      {
        std::lock_guard l(mutex);
        ++sent;
      }
      cv.notify_all();
    }
  });
  while (calls == 0) std::this_thread::yield();
  // By now the handler has run at least once, and the other thread goes on raising events, so this
  // call may well meet one in progress.
  m.unsubscribe(id);
  int after = calls;  // unsubscribe waited for a handler that was running
  {
    // The sender goes on raising events: wait until it has raised many more.
    std::unique_lock l(mutex);
    // Counted by the sender itself, since calls can no longer show that events are still being
    // raised. A handler that was still registered would have been called about 1000 times more by
    // the end of this wait.
    long target = sent + 1000;
    EXPECT_TRUE(cv.wait_for(l, 20s, [&] { return sent >= target; }));
  }
  EXPECT_EQ(calls, after);
  // The sender uses m, mutex and cv by reference, so it has to be stopped and joined before they
  // go out of scope.
  stop = true;
  sender.join();
}
