#pragma once
// The pieces of the address rule (net::addressAllowed) that every build shares, and the one
// piece each build brings: its address reader (libcurl's on the desktop, a small one of its own
// in the browser, which has no libcurl).
#include <string>

namespace eng::net {

std::string lowerAscii(std::string s);
// localhost, ::1, or 127.x.x.x written as four decimal numbers.
bool isLoopbackHost(const std::string& host);
// The scheme (in lower case) and the host of an address; false when it cannot be read.
bool readAddress(const std::string& url, std::string* scheme, std::string* host);

}  // namespace eng::net
