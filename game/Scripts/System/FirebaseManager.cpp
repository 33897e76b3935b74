/*
 * Waits for the messaging client's dependencies, then registers two handlers that log token
 * arrivals and messages. The callbacks capture the shared link instead of the component, so they
 * may outlive it; each locks the link and checks self before touching the component. Start creates
 * the link, and OnDestroy clears self and takes back the subscription ids.
 */
#include "game/Scripts/System/FirebaseManager.h"

#include <mutex>
#include <vector>

#include "engine/platform/Log.h"

using namespace eng;

// The mutex guards self and subscriptions once callbacks exist; client is set before the first one
// is registered, so it is read without the lock.
struct FirebaseManager::Link {
  std::mutex mutex;
  FirebaseManager* self = nullptr;
  MessagingClient* client = nullptr;
  std::vector<int> subscriptions;
};

void FirebaseManager::Start() {
  link_ = std::make_shared<Link>();
  link_->self = this;
  link_->client = &messaging();
  link_->client->checkDependencies().continueWith([link = link_](const Task<DependencyStatus>& t) {
    DependencyStatus status = t.result().value_or(DependencyStatus::Unavailable);
    if (status != DependencyStatus::Available) {
      Log::error(std::string("[FIREBASE] Could not resolve all dependencies: ") + dependencyStatusName(status));
      return;
    }
    {
      std::lock_guard l(link->mutex);
      if (!link->self) return;
      link->self->_app = link->client->defaultInstance();
    }
    // Subscribed without holding the link: a handler holds the client's lock, then the link's.
    int token = link->client->subscribeTokenReceived([link](const void* sender, const TokenReceivedEventArgs* e) {
      // Held through the call, so OnDestroy cannot clear self while a handler is still running.
      std::lock_guard l(link->mutex);
      if (link->self) link->self->OnTokenReceived(sender, e);
    });
    int message = link->client->subscribeMessageReceived([link](const void* sender, const MessageReceivedEventArgs* e) {
      std::lock_guard l(link->mutex);
      if (link->self) link->self->OnMessageReceived(sender, e);
    });
    // If OnDestroy ran before this point, it found no ids to remove, so this callback has to
    // remove both itself.
    std::unique_lock l(link->mutex);
    if (link->self) {
      link->subscriptions = {token, message};
      return;
    }
    l.unlock();  // destroyed meanwhile
    link->client->unsubscribe(token);
    link->client->unsubscribe(message);
  });
}

void FirebaseManager::OnDestroy() {
  if (!link_) return;
  std::vector<int> subscriptions;
  {
    std::lock_guard l(link_->mutex);
    link_->self = nullptr;
    subscriptions.swap(link_->subscriptions);
  }
  // The handlers die with the component: a later menu visit subscribes afresh, and no
  // message is logged twice or reaches a destroyed component.
  for (int id : subscriptions) link_->client->unsubscribe(id);
}

// False until both ids are stored together, and again once OnDestroy has emptied the list.
bool FirebaseManager::subscribed() const {
  if (!link_) return false;
  std::lock_guard l(link_->mutex);
  return !link_->subscriptions.empty();
}

void FirebaseManager::OnTokenReceived(const void*, const TokenReceivedEventArgs* e) {
  if (e) Log::info("[FIREBASE] Registration token received");
}

void FirebaseManager::OnMessageReceived(const void*, const MessageReceivedEventArgs* e) {
  // A message without a notification leaves no log line.
  if (!e || !e->message.notification) return;
  const auto& n = *e->message.notification;
  Log::info("[FIREBASE] From: " + Log::printable(e->message.from) + ", Title: " + Log::printable(n.title) +
            ", Text: " + Log::printable(n.body));
}
