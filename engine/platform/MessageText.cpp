/*
 * Checks a push message step by step and gives a reason at the first thing wrong with it. The
 * result is built in a local and moved to *out only at the end, so a refused message leaves *out
 * untouched.
 */
#include <nlohmann/json.hpp>

#include "engine/platform/Messaging.h"

namespace eng {

bool readRemoteMessage(std::string_view data, RemoteMessage* out, std::string* why) {
  auto refuse = [&](const char* r) {
    if (why) *why = r;
    return false;
  };
  if (data.size() > kMaxMessageBytes) return refuse("the message is too large");
  // The last argument turns exceptions off; bad JSON comes back as a discarded value instead.
  nlohmann::json j = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return refuse("the message is not a JSON object");
  auto from = j.find("from");
  if (from == j.end() || !from->is_string()) return refuse("the message has no text \"from\"");
  RemoteMessage m;
  m.from = from->get<std::string>();
  if (auto n = j.find("notification"); n != j.end() && !n->is_null()) {
    if (!n->is_object()) return refuse("the message's notification is not an object");
    RemoteNotification note;
    for (auto [key, field] : {std::pair{"title", &note.title}, std::pair{"body", &note.body}}) {
      auto v = n->find(key);
      // A missing or null title or body is accepted and stays an empty text.
      if (v == n->end() || v->is_null()) continue;
      if (!v->is_string()) return refuse("the notification's title and body must be texts");
      *field = v->get<std::string>();
    }
    m.notification = std::move(note);
  }
  *out = std::move(m);
  return true;
}

}  // namespace eng
