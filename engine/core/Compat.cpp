#include "engine/core/Compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace eng::compat::fallback {
namespace {

std::to_chars_result put(char* first, char* last, const std::string& s) {
  if (static_cast<std::size_t>(last - first) < s.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, s.data(), s.size());
  return {first + s.size(), std::errc{}};
}

template <class T>
T readBack(const char* s) {
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(s, nullptr);
  else
    return std::strtod(s, nullptr);
}

// Plain: the shorter of fixed and scientific.
enum class Form { Plain, Fixed, Scientific, General };

template <class T>
std::to_chars_result shortest(char* first, char* last, T v, Form form) {
  if (std::isnan(v)) return put(first, last, std::signbit(v) ? "-nan" : "nan");
  if (std::isinf(v)) return put(first, last, v < 0 ? "-inf" : "inf");
  if (v == 0) {
    std::string zero = form == Form::Scientific ? "0e+00" : "0";
    return put(first, last, std::signbit(v) ? "-" + zero : zero);
  }

  // The fewest significant digits that read back as v; printf rounds correctly, so at each
  // precision it gives the nearest candidate.
  char sci[64];
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  for (int p = 0; p < kMaxDigits; ++p) {
    std::snprintf(sci, sizeof sci, "%.*e", p, static_cast<double>(v));
    if (readBack<T>(sci) == v) break;
  }
  // sci is "[-]d[.ddd]e±XX": split it into sign, digits and exponent.
  const char* c = sci;
  std::string sign;
  if (*c == '-') sign = "-", ++c;
  std::string digits;
  for (; *c != 'e'; ++c)
    if (*c != '.') digits += *c;
  int exp = std::atoi(c + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());

  std::string scientific = sign + digits.substr(0, 1);
  if (n > 1) scientific += "." + digits.substr(1);
  char expText[16];
  std::snprintf(expText, sizeof expText, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
  scientific += expText;

  std::string fixed = sign;
  if (exp < 0) {
    fixed += "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
  } else if (n <= exp + 1) {
    // A whole number is written with all its digits, exact rather than padded with zeros
    // ("123456792", not "123456790"); it has as many characters either way.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(v));
    fixed = whole;
  } else {
    fixed += digits.substr(0, exp + 1) + "." + digits.substr(exp + 1);
  }
  switch (form) {
    case Form::Fixed: return put(first, last, fixed);
    case Form::Scientific: return put(first, last, scientific);
    case Form::General:
      // As printf's %g with its default precision (6) choosing the form.
      return put(first, last, (exp >= -4 && exp < 6) ? fixed : scientific);
    case Form::Plain: break;
  }
  return put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

Form formOf(std::chars_format f) {
  if (f == std::chars_format::fixed) return Form::Fixed;
  if (f == std::chars_format::scientific) return Form::Scientific;
  return Form::General;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& out) {
  // The grammar checks come first; the conversion itself is strtod's, on a terminated copy.
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || !(isDigit(*p) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
    return {first, std::errc::invalid_argument};
  if (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // "0x1" reads as 0 followed by other text, as the decimal form would.
    out = *first == '-' ? T(-0.0) : T(0.0);
    return {p + 1, std::errc{}};
  }
  std::string copy(first, last);
  char* end = nullptr;
  errno = 0;
  T v;
  if constexpr (std::is_same_v<T, float>)
    v = std::strtof(copy.c_str(), &end);
  else
    v = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - copy.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  out = v;
  return {stop, std::errc{}};
}

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& out, std::chars_format format) {
  // The exponent part the format allows: none for fixed (the number ends before it),
  // a required one for scientific.
  const char* e = first;
  while (e != last && *e != 'e' && *e != 'E') ++e;
  if (format == std::chars_format::fixed) {
    if (e != last) {
      // Read only up to the exponent, which fixed does not take.
      return parse(first, e, out, std::chars_format::general);
    }
  } else if (format == std::chars_format::scientific) {
    bool word = false;  // "inf" and "nan" need no exponent
    for (const char* p = first; p != last; ++p)
      if (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N') word = true;
    T value = out;
    auto r = parse(first, last, value);
    if (!word && r.ec == std::errc{} && r.ptr <= e) return {first, std::errc::invalid_argument};
    if (r.ec == std::errc{}) out = value;
    return r;
  }
  return parse(first, last, out);
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, float v) { return shortest(first, last, v, Form::Plain); }
std::to_chars_result toChars(char* first, char* last, double v) { return shortest(first, last, v, Form::Plain); }
std::to_chars_result toChars(char* first, char* last, float v, std::chars_format f) {
  return shortest(first, last, v, formOf(f));
}
std::to_chars_result toChars(char* first, char* last, double v, std::chars_format f) {
  return shortest(first, last, v, formOf(f));
}
std::from_chars_result fromChars(const char* first, const char* last, float& out, std::chars_format f) {
  return parse(first, last, out, f);
}
std::from_chars_result fromChars(const char* first, const char* last, double& out, std::chars_format f) {
  return parse(first, last, out, f);
}
std::from_chars_result fromChars(const char* first, const char* last, float& out) {
  return parse(first, last, out);
}
std::from_chars_result fromChars(const char* first, const char* last, double& out) {
  return parse(first, last, out);
}

}  // namespace eng::compat::fallback
