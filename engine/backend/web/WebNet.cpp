// The network rules of the platform services for the browser build, which has no libcurl:
// the same address rule, with a small address reader of its own. A browser page cannot open
// connections itself, so the direct reads fail; the services use the browser's fetch there
// (WebServices.cpp).
#include <algorithm>
#include <cctype>

#include "engine/platform/Net.h"

namespace eng::net {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool isLoopbackHost(const std::string& host) {
  std::string h = lower(host);
  if (h == "localhost" || h == "[::1]" || h == "::1") return true;
  // 127.x.x.x written as four decimal numbers.
  if (h.rfind("127.", 0) != 0) return false;
  int parts = 0;
  size_t i = 0;
  while (i <= h.size()) {
    size_t dot = h.find('.', i);
    if (dot == std::string::npos) dot = h.size();
    std::string p = h.substr(i, dot - i);
    if (p.empty() || p.size() > 3 || !std::all_of(p.begin(), p.end(), ::isdigit) || std::stoi(p) > 255)
      return false;
    ++parts;
    i = dot + 1;
  }
  return parts == 4;
}

// scheme "://" [userinfo "@"] host [":" port] [path...]; the host may be an [IPv6] literal.
bool splitUrl(const std::string& url, std::string* scheme, std::string* host) {
  size_t sep = url.find("://");
  if (sep == std::string::npos || sep == 0) return false;
  *scheme = lower(url.substr(0, sep));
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

}  // namespace

bool addressAllowed(const std::string& url, std::string* why) {
  auto refuse = [&](const std::string& r) {
    if (why) *why = r;
    return false;
  };
  if (url.empty()) return refuse("no address");
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return refuse("the address holds spaces or control characters");
  std::string scheme, host;
  if (!splitUrl(url, &scheme, &host)) return refuse("not a valid address");
  if (scheme == "https") return host.empty() ? refuse("an https address needs a host") : true;
  if (scheme == "file") return true;
  if (scheme == "http") {
    if (isLoopbackHost(host)) return true;
    return refuse("plain http is accepted only to the loopback address; use https");
  }
  return refuse("only https:// and file:// addresses are accepted, not " + scheme + "://");
}

bool isFileAddress(const std::string& url) {
  std::string scheme, host;
  return splitUrl(url, &scheme, &host) && scheme == "file";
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
