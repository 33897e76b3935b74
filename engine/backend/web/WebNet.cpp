// The network pieces of the platform services for the browser build, which has no libcurl:
// a small address reader of its own for the shared address rule. A browser page cannot open
// connections itself, so the direct reads fail; the services use the browser's fetch there
// (WebServices.cpp).
#include <algorithm>
#include <cctype>

#include "engine/platform/Net.h"
#include "engine/platform/NetAddress.h"

namespace eng::net {

// scheme "://" [userinfo "@"] host [":" port] [path...]; the host may be an [IPv6] literal.
bool readAddress(const std::string& url, std::string* scheme, std::string* host) {
  size_t sep = url.find("://");
  if (sep == std::string::npos || sep == 0) return false;
  *scheme = lowerAscii(url.substr(0, sep));
  if (!std::all_of(scheme->begin(), scheme->end(), [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }))
    return false;
  std::string rest = url.substr(sep + 3);
  std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    *host = authority.substr(0, close + 1);
  } else {
    *host = authority.substr(0, authority.find(':'));
  }
  return true;
}

void Stopper::stop() {
  std::lock_guard l(mutex_);
  stopped_ = true;
  cv_.notify_all();
}

bool Stopper::waitFor(std::chrono::milliseconds) { return !stopped_.load(); }  // nothing waits here
bool Stopper::watch(void*) { return !stopped_.load(); }
void Stopper::unwatch(void*) {}

Outcome get(const Request&, Stopper&) {
  Outcome out;
  out.error = "a browser page makes no connections of its own";
  return out;
}

Outcome getBody(Request request, Stopper& stopper, std::string*) { return get(request, stopper); }

}  // namespace eng::net
