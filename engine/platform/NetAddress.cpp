/*
 * Decides which addresses may be read at all. addressAllowed() first refuses empty text and spaces
 * or control characters, then has readAddress() split the rest and judges it by scheme, with
 * isLoopbackHost() settling plain http. The loopback test works on the text alone and looks up no
 * name.
 */
#include "engine/platform/NetAddress.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Net.h"

namespace eng::net {

std::string lowerAscii(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool isLoopbackHost(const std::string& host) {
  std::string h = lowerAscii(host);
  if (h == "localhost" || h == "[::1]" || h == "::1") return true;
  // 127.x.x.x written as four decimal numbers.
  if (h.rfind("127.", 0) != 0) return false;
  int parts = 0;
  size_t i = 0;
  // The bound includes size(), so a trailing dot, as in "127.0.0.1.", gives one more, empty part
  // and is refused. Without one, i ends at size() + 1 and the loop stops after the fourth part.
  while (i <= h.size()) {
    size_t dot = h.find('.', i);
    if (dot == std::string::npos) dot = h.size();
    std::string p = h.substr(i, dot - i);
    // The length test comes before stoi, which would throw on a number too large for int.
    if (p.empty() || p.size() > 3 || !std::all_of(p.begin(), p.end(), ::isdigit) || std::stoi(p) > 255)
      return false;
    ++parts;
    i = dot + 1;
  }
  return parts == 4;
}

bool addressAllowed(const std::string& url, std::string* why) {
  auto refuse = [&](const std::string& r) {
    if (why) *why = r;
    return false;
  };
  if (url.empty()) return refuse("no address");
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return refuse("the address holds spaces or control characters");
  std::string scheme, host;
  if (url.find("://") == std::string::npos || !readAddress(url, &scheme, &host))
    return refuse("not a valid address");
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
  return readAddress(url, &scheme, &host) && scheme == "file";
}

}  // namespace eng::net
