#pragma once
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/platform/Messaging.h"

// Connects the game to the push-messaging client: once the client's dependencies are there it
// listens for the registration token and for messages, and writes both to the log (never the
// token itself). The game shows, keeps and changes nothing for them.
class FirebaseManager : public eng::Component {
  ENG_COMPONENT(FirebaseManager)
 public:
  void Start() override;
  void OnDestroy() override;

  // Run on the client's thread; they only write to the log.
  void OnTokenReceived(const void* sender, const eng::TokenReceivedEventArgs* e);
  void OnMessageReceived(const void* sender, const eng::MessageReceivedEventArgs* e);

  bool subscribed() const;

 private:
  struct Link;
  std::optional<eng::MessagingApp> _app;
  std::shared_ptr<Link> link_;
};
