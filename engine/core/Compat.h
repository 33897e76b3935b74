#pragma once
// Stand-ins for the few C++20 library pieces that an older standard library (the browser
// build's libc++) lacks: <coroutine> (it has <experimental/coroutine>), std::bit_cast, and
// floating-point to_chars/from_chars. Where the standard library has them, these names are
// the standard ones, so the desktop build behaves exactly as before.
#include <charconv>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#endif

#if __has_include(<bit>)
#include <bit>
#endif

namespace eng::compat {

// Written without the standard library, always compiled, so that the desktop tests can
// check them against std::to_chars/from_chars.
namespace fallback {
// The shortest text that reads back as v, in the fixed or the scientific form, whichever is
// shorter (fixed on a tie): the same characters std::to_chars(first, last, v) writes. With a
// format, the shortest text in that form, as std::to_chars(first, last, v, format) writes.
std::to_chars_result toChars(char* first, char* last, float v);
std::to_chars_result toChars(char* first, char* last, double v);
std::to_chars_result toChars(char* first, char* last, float v, std::chars_format format);
std::to_chars_result toChars(char* first, char* last, double v, std::chars_format format);
// A decimal number in the general form as std::from_chars reads it: an optional '-', no
// leading blanks, no '+', no hexadecimal; "inf" and "nan" read as such. Out of range leaves
// out unchanged.
std::from_chars_result fromChars(const char* first, const char* last, float& out);
std::from_chars_result fromChars(const char* first, const char* last, double& out);
// With a format: fixed reads no exponent, scientific needs one.
std::from_chars_result fromChars(const char* first, const char* last, float& out, std::chars_format format);
std::from_chars_result fromChars(const char* first, const char* last, double& out, std::chars_format format);
}  // namespace fallback

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}
#endif

using std::from_chars;  // the integer forms exist everywhere
using std::to_chars;
#if !defined(__cpp_lib_to_chars)
inline std::to_chars_result to_chars(char* first, char* last, float v) { return fallback::toChars(first, last, v); }
inline std::to_chars_result to_chars(char* first, char* last, double v) { return fallback::toChars(first, last, v); }
inline std::from_chars_result from_chars(const char* first, const char* last, float& out) {
  return fallback::fromChars(first, last, out);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& out) {
  return fallback::fromChars(first, last, out);
}
inline std::to_chars_result to_chars(char* first, char* last, float v, std::chars_format f) {
  return fallback::toChars(first, last, v, f);
}
inline std::to_chars_result to_chars(char* first, char* last, double v, std::chars_format f) {
  return fallback::toChars(first, last, v, f);
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& out, std::chars_format f) {
  return fallback::fromChars(first, last, out, f);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& out, std::chars_format f) {
  return fallback::fromChars(first, last, out, f);
}
#endif

}  // namespace eng::compat
