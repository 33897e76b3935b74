#pragma once
#include <string_view>
#include <system_error>

#include "engine/core/Compat.h"

namespace eng {

// The whole text as a number of type T (whole numbers in decimal; floating ones in the
// general form), with nothing before or after it. False for anything else.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = compat::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc{} && p == end;
}

}  // namespace eng
