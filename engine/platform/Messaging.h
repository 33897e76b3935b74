#pragma once
// The push-messaging service: a registration token for this device, and messages from a
// server, each raised as an event on the client's own thread.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Services.h"
#include "engine/platform/DependencyStatus.h"
#include "engine/platform/Net.h"
#include "engine/platform/Task.h"

namespace eng {

struct MessagingApp {
  std::string name;
};

struct RemoteNotification {
  std::string title, body;
};
struct RemoteMessage {
  std::string from;
  std::optional<RemoteNotification> notification;  // none: a data-only message
};
struct TokenReceivedEventArgs {
  std::string token;
};
struct MessageReceivedEventArgs {
  RemoteMessage message;
};

// The largest message accepted.
inline constexpr std::size_t kMaxMessageBytes = 16 * 1024;

// Reads the data of a "message" event: a JSON object with a text "from" and an optional
// "notification" object with texts "title" and "body". False (reason in *why) otherwise.
bool readRemoteMessage(std::string_view data, RemoteMessage* out, std::string* why = nullptr);

class MessagingClient {
 public:
  using TokenHandler = std::function<void(const void* sender, const TokenReceivedEventArgs* e)>;
  using MessageHandler = std::function<void(const void* sender, const MessageReceivedEventArgs* e)>;

  virtual ~MessagingClient() = default;
  // Whether the service can be used here; the desktop client starts listening with it.
  virtual Task<DependencyStatus> checkDependencies() = 0;
  virtual MessagingApp defaultInstance() const { return {"[DEFAULT]"}; }

  // Handlers run on the client's thread. Unsubscribing waits for a handler that is running,
  // so after it returns the handler is never called again. Any thread.
  int subscribeTokenReceived(TokenHandler h);
  int subscribeMessageReceived(MessageHandler h);
  void unsubscribe(int id);

 protected:
  // The handlers get the sender (this client) and e, which may be null.
  void raiseToken(const TokenReceivedEventArgs* e);
  void raiseMessage(const MessageReceivedEventArgs* e);

 private:
  std::recursive_mutex mutex_;  // held while handlers run (see unsubscribe)
  int nextId_ = 1;
  std::map<int, TokenHandler> tokenHandlers_;
  std::map<int, MessageHandler> messageHandlers_;
};

// Desktop client: keeps one server-sent-events stream open to its address, on a thread of its
// own. The request carries the device token as "Authorization: Bearer TOKEN"; the events
// "token" (the server has registered the device) and "message" (JSON data, see
// readRemoteMessage) raise the two events. A stream that drops is opened again after 1 s,
// then after twice the last delay up to 60 s (back to 1 s once an event has come through);
// a file:// address is read once. Ending the client stops the stream at once. The events that
// make the game do something (token, message, and one refused for its size) are bounded: a
// burst of eventBurst, then eventsPerSecond; the others are dropped and counted, with one
// warning per dropReportEvery (and one when the stream ends) saying how many.
class EventStreamMessaging : public MessagingClient {
 public:
  struct Options {
    std::string url;  // empty: NotConfigured
    std::string caFile;
    std::chrono::milliseconds firstDelay{1000};
    std::chrono::milliseconds maxDelay{60000};
    double eventsPerSecond = 10;
    double eventBurst = 20;
    std::chrono::milliseconds dropReportEvery{10000};
  };
  // tokenSource gives the device token; called once, on the thread of checkDependencies.
  EventStreamMessaging(Options options, std::function<std::string()> tokenSource);
  ~EventStreamMessaging() override;

  Task<DependencyStatus> checkDependencies() override;
  // Times the stream has been opened (tests).
  int connections() const { return connections_.load(); }

  static std::chrono::milliseconds nextDelay(std::chrono::milliseconds last, std::chrono::milliseconds first,
                                             std::chrono::milliseconds max);

 private:
  void listen();

  const Options options_;
  std::function<std::string()> tokenSource_;
  std::string token_;
  net::Stopper stopper_;
  std::thread thread_;
  std::atomic<int> connections_{0};
  std::mutex startMutex_;
};

// The device token: made once from secure random bytes (32 bytes as 64 hexadecimal digits)
// and kept under the preference key "PushToken". Main thread.
std::string deviceToken();

// The address of the messaging stream: set for this run, else the build setting (empty: none).
std::string messagingAddress();
void setMessagingAddress(std::string url);

// The client of the current engine's services; the desktop one for messagingAddress() until
// another is set. Setting null ends the current one (its stream stops); the engine ends its
// client with its other services, after every component. Main thread.
MessagingClient& messaging();
void setMessaging(std::unique_ptr<MessagingClient> client);
template <>
struct ServiceDefault<MessagingClient> {
  static std::unique_ptr<MessagingClient> make();
};

// Test double: answers the dependency check with status; raise events by hand.
class FakeMessaging : public MessagingClient {
 public:
  DependencyStatus status = DependencyStatus::Available;
  Task<DependencyStatus> checkDependencies() override { return Task<DependencyStatus>::succeeded(status); }
  void sendToken(const std::string& token) {
    TokenReceivedEventArgs e{token};
    raiseToken(&e);
  }
  void sendMessage(const RemoteMessage& m) {
    MessageReceivedEventArgs e{m};
    raiseMessage(&e);
  }
  // Events without arguments, as a faulty service might raise them.
  void sendNullEvents() {
    raiseToken(nullptr);
    raiseMessage(nullptr);
  }
};

}  // namespace eng
