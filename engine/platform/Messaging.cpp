/*
 * Receives push messages over a long-lived event stream and hands them to subscribed handlers.
 * checkDependencies() fetches the device token and starts the one listening thread; there each
 * connection feeds a parser, whose events pass a rate limit before they are raised. The handler
 * lock is held during the calls, while a stopper shared with the destructor ends both the request
 * and the pause between connections. The token is kept in the preferences, and the address is read
 * when the default client is made.
 */
#include "engine/platform/Messaging.h"

#include <lumidoll/settings.h>
#include <openssl/rand.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/EventStream.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

namespace eng {

// ---- events ----
int MessagingClient::subscribeTokenReceived(TokenHandler h) {
  std::lock_guard l(mutex_);
  tokenHandlers_.emplace(nextId_, std::move(h));
  return nextId_++;
}
int MessagingClient::subscribeMessageReceived(MessageHandler h) {
  std::lock_guard l(mutex_);
  messageHandlers_.emplace(nextId_, std::move(h));
  return nextId_++;
}
// Both kinds of handler draw ids from one counter, so an id is in at most one of the maps and
// erasing from both is harmless.
void MessagingClient::unsubscribe(int id) {
  std::lock_guard l(mutex_);
  tokenHandlers_.erase(id);
  messageHandlers_.erase(id);
}
// Each handler is looked up again before its call, so one that an earlier handler has just removed
// is skipped. The recursive mutex lets a handler subscribe or unsubscribe on this same thread.
void MessagingClient::raiseToken(const TokenReceivedEventArgs* e) {
  std::lock_guard l(mutex_);
  auto handlers = tokenHandlers_;  // a handler may unsubscribe
  for (auto& [id, h] : handlers)
    if (tokenHandlers_.count(id)) h(this, e);
}
void MessagingClient::raiseMessage(const MessageReceivedEventArgs* e) {
  std::lock_guard l(mutex_);
  auto handlers = messageHandlers_;
  for (auto& [id, h] : handlers)
    if (messageHandlers_.count(id)) h(this, e);
}

// ---- the desktop client ----
EventStreamMessaging::EventStreamMessaging(Options options, std::function<std::string()> tokenSource)
    : options_(std::move(options)), tokenSource_(std::move(tokenSource)) {}

// The thread uses members of this class and raises events through the base, so it has to be joined
// here, before either is destroyed. Stopping comes first, or the join could wait on an open
// stream.
EventStreamMessaging::~EventStreamMessaging() {
  stopper_.stop();
  if (thread_.joinable()) thread_.join();
}

std::chrono::milliseconds EventStreamMessaging::nextDelay(std::chrono::milliseconds last,
                                                          std::chrono::milliseconds first,
                                                          std::chrono::milliseconds max) {
  // Zero means no delay yet. With 1000 and 60000 the row is 1000, 2000, 4000 and so on to 32000,
  // then 60000, since 64000 is cut to the maximum.
  if (last.count() <= 0) return first;
  return std::min(last * 2, max);
}

Task<DependencyStatus> EventStreamMessaging::checkDependencies() {
  if (options_.url.empty()) return Task<DependencyStatus>::succeeded(DependencyStatus::NotConfigured);
  std::string why;
  if (!net::addressAllowed(options_.url, &why)) {
    Log::warning("the messaging address is refused: " + why);
    return Task<DependencyStatus>::succeeded(DependencyStatus::AddressRefused);
  }
  std::lock_guard l(startMutex_);
  // A thread that has finished stays joinable until it is joined, so further calls only answer
  // Available and never start a second one, even after a file address was read to its end.
  if (!thread_.joinable()) {
    // Set before the thread starts, so listen() reads it without a lock. An empty token starts
    // nothing, and a later call asks the source again.
    token_ = tokenSource_ ? tokenSource_() : std::string{};
    if (token_.empty()) return Task<DependencyStatus>::succeeded(DependencyStatus::Unavailable);
    thread_ = std::thread([this] { listen(); });
  }
  return Task<DependencyStatus>::succeeded(DependencyStatus::Available);
}

void EventStreamMessaging::listen() {
  const auto start = std::chrono::steady_clock::now();
  auto now = [start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // Kept over reconnections: a server cannot refill it by dropping the stream.
  EventRateLimit limit(options_.eventsPerSecond, options_.eventBurst,
                       std::chrono::duration<double>(options_.dropReportEvery).count());
  auto report = [&](EventRateLimit::Dropped d) {
    if (d.count == 0) return;
    char text[160];
    std::snprintf(
        text, sizeof text,
        "the messaging stream sent more than %g events a second; %lld were dropped in %.1f s",
        options_.eventsPerSecond, d.count, d.seconds);
    Log::warning(text);
  };
  auto admit = [&] {
    double t = now();
    bool in = limit.admit(t);
    // Reported whether or not this event got in, so a steady flood still yields its periodic
    // warning.
    report(limit.droppedToReport(t));
    return in;
  };
  bool gotEvent = false;
  EventStreamParser parser(
      kMaxMessageBytes,
      [&](const EventStreamParser::Event& ev) {
        // Set before the type is looked at: an event of an unknown type also shows that the stream
        // works and resets the delay, but uses up none of the rate limit.
        gotEvent = true;
        if (ev.type != "token" && ev.type != "message") return;
        if (!admit()) return;
        if (ev.type == "token") {
          TokenReceivedEventArgs e{token_};
          raiseToken(&e);
        } else {
          MessageReceivedEventArgs e;
          std::string why;
          if (readRemoteMessage(ev.data, &e.message, &why)) raiseMessage(&e);
          else Log::warning("a push message was left out: " + why);
        }
      },
      [&](const std::string& type) {
        // Refusals for size count against the same limit, so oversized events cannot flood the
        // log. The type comes from the server and is escaped before it is logged.
        if (!admit()) return;
        Log::error("a push event \"" + Log::printable(type) + "\" larger than " + std::to_string(kMaxMessageBytes) +
                   " bytes was refused");
      });
  const bool once = net::isFileAddress(options_.url);
  std::chrono::milliseconds delay{0};
  while (!stopper_.stopped()) {
    // The parser starts afresh with each connection, whereas limit and delay carry over.
    parser.reset();
    gotEvent = false;
    ++connections_;
    net::Request req;
    req.url = options_.url;
    req.caFile = options_.caFile;
    req.limits.totalTimeoutMs = 0;
    req.headers = {"Accept: text/event-stream", "Cache-Control: no-cache", "Authorization: Bearer " + token_};
    req.contentType = "text/event-stream";
    req.onData = [&](std::string_view piece) {
      parser.feed(piece);
      report(limit.droppedToReport(now()));
      return !stopper_.stopped();
    };
    net::Outcome out = net::get(req, stopper_);
    report(limit.takeDropped(now()));
    // Tested before the outcome is looked at, so ending the client logs no false connection error.
    if (stopper_.stopped()) break;
    if (once) {
      if (!out.ok) Log::error("the messaging file could not be read: " + out.error);
      break;
    }
    // A server that closes cleanly without sending an event is backed off from just like one that
    // fails.
    delay = gotEvent ? options_.firstDelay : nextDelay(delay, options_.firstDelay, options_.maxDelay);
    std::string reason = out.ok ? "the server ended it" : out.error;
    Log::warning("the messaging stream closed (" + reason + "); opening it again in " +
                 std::to_string(delay.count()) + " ms");
    // Waiting on the stopper instead of sleeping keeps the destructor from hanging for up to
    // maxDelay.
    if (!stopper_.waitFor(delay)) break;
  }
}

// ---- the device token and the service in use ----
std::string deviceToken() {
  constexpr const char* kKey = "PushToken";
  auto& prefs = Prefs::instance();
  std::string kept = prefs.getString(kKey);
  // Anything but 64 lowercase hexadecimal digits, an unset preference included, is replaced by a
  // new token.
  bool valid = kept.size() == 64 && kept.find_first_not_of("0123456789abcdef") == std::string::npos;
  if (valid) return kept;
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    Log::error("no secure random bytes for the device token");
    // The empty result is not stored; checkDependencies() turns it into Unavailable.
    return {};
  }
  static const char* hex = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    // High half first: the byte 0x3f becomes "3f".
    token += hex[b >> 4];
    token += hex[b & 15];
  }
  prefs.setString(kKey, token);
  // Saved at once so that the next run finds the same token and the device keeps its identity.
  prefs.save();
  return token;
}

namespace {
std::mutex g_mutex;
std::string g_address;
}  // namespace

std::string messagingAddress() {
  std::lock_guard l(g_mutex);
  return g_address.empty() ? std::string(lumi::settings::kMessagingUrl) : g_address;
}

void setMessagingAddress(std::string url) {
  std::lock_guard l(g_mutex);
  g_address = std::move(url);
}

// The address is copied into the client's constant options, so setMessagingAddress() has to come
// before the first use of messaging(). deviceToken is passed as a function and runs only when the
// dependencies are checked.
std::unique_ptr<MessagingClient> ServiceDefault<MessagingClient>::make() {
  EventStreamMessaging::Options o;
  o.url = messagingAddress();
  return std::make_unique<EventStreamMessaging>(o, deviceToken);
}

MessagingClient& messaging() {
  return Engine::current().services().get<MessagingClient>();
}

void setMessaging(std::unique_ptr<MessagingClient> client) {
  Engine::current().services().set<MessagingClient>(std::move(client));
}

}  // namespace eng
