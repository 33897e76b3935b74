/*
 * Writes a position's x and y as compact JSON and reads the same form back. Reading moves one
 * cursor through the text in a fixed order of tokens and numbers; the first mismatch ends it with
 * no position.
 */
#include "game/Scripts/System/vectorJson.h"

#include "engine/core/Compat.h"
#include <cmath>
#include <system_error>

namespace {

std::string shortest(float v) {
  char buf[32];
  auto [end, ec] = eng::compat::to_chars(buf, buf + sizeof buf, v);
  // to_chars adds no terminating zero, so the string is built from the range it wrote.
  return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

// A cursor over the text with the few pieces of JSON grammar a position text needs.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  void skipSpace() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
      ++i_;
  }
  bool token(std::string_view t) {
    skipSpace();
    // i_ never passes the end of the text, so substr cannot throw; near the end it returns a
    // shorter piece that fails the comparison.
    if (s_.substr(i_, t.size()) != t) return false;
    i_ += t.size();
    return true;
  }
  // A JSON number (-?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?) held by a float.
  bool number(float& out) {
    skipSpace();
    size_t start = i_;
    accept('-');
    // A leading 0 is the whole integer part, so "01" stops after the 0 and fails later.
    if (!accept('0') && !digits()) return false;
    if (accept('.') && !digits()) return false;
    if (accept('e') || accept('E')) {
      if (!accept('+')) accept('-');
      if (!digits()) return false;
    }
    const char* first = s_.data() + start;
    const char* last = s_.data() + i_;
    auto [end, ec] = eng::compat::from_chars(first, last, out);
    // The grammar alone is not enough: 1e99 is well formed but too large for a float. The
    // conversion must also use up exactly the characters scanned.
    return ec == std::errc{} && end == last && std::isfinite(out);
  }
  bool atEnd() {
    skipSpace();
    return i_ == s_.size();
  }

 private:
  // Skips no white space, unlike token, so a number cannot be split: "1 .5" stops after the 1.
  bool accept(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool digits() {
    size_t start = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    return i_ > start;
  }
  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

std::string JsonUtilityHelper::Vector3ToJson(eng::Vec3 position) {
  Vector3Data d(position);
  return "{\"x\":" + shortest(d.x) + ",\"y\":" + shortest(d.y) + "}";
}

std::optional<eng::Vec3> JsonUtilityHelper::JsonToVector3(std::string_view json) {
  Reader r(json);
  Vector3Data d;
  if (!r.token("{") || !r.token("\"x\"") || !r.token(":") || !r.number(d.x) || !r.token(",") ||
      !r.token("\"y\"") || !r.token(":") || !r.number(d.y) || !r.token("}") || !r.atEnd())
    return std::nullopt;
  return d.toVector3();
}
