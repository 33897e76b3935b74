#include "engine/platform/EventStream.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {
// Room on a line for a field name, its colon and the space before a value: a data line whose
// value is as long as the limit is still read whole.
constexpr std::size_t kFieldRoom = 16;
}  // namespace

EventStreamParser::EventStreamParser(std::size_t maxEventBytes, OnEvent onEvent, OnRefused onRefused)
    : max_(maxEventBytes), onEvent_(std::move(onEvent)), onRefused_(std::move(onRefused)) {}

void EventStreamParser::reset() {
  line_.clear();
  lineTooLong_ = lastWasCr_ = tooLarge_ = hasData_ = false;
  atStart_ = true;
  bom_.clear();
  type_.clear();
  data_.clear();
}

void EventStreamParser::feed(std::string_view bytes) {
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  for (char c : bytes) {
    if (atStart_) {
      // A byte-order mark may open the stream; anything else ends the chance of one.
      bom_ += c;
      if (kBom.substr(0, bom_.size()) == bom_) {
        if (bom_.size() == kBom.size()) {
          atStart_ = false;
          bom_.clear();
        }
        continue;
      }
      atStart_ = false;
      std::string held = std::move(bom_);
      bom_.clear();
      feed(held);
      continue;
    }
    if (c == '\n' && lastWasCr_) {  // the LF of a CRLF
      lastWasCr_ = false;
      continue;
    }
    lastWasCr_ = c == '\r';
    if (c == '\n' || c == '\r') {
      if (lineTooLong_) tooLarge_ = true;
      else line(line_);
      line_.clear();
      lineTooLong_ = false;
      continue;
    }
    if (lineTooLong_) continue;
    if (line_.size() >= max_ + kFieldRoom) {
      lineTooLong_ = true;
      line_.clear();
      continue;
    }
    line_ += c;
  }
}

void EventStreamParser::line(std::string_view l) {
  if (l.empty()) {
    dispatch();
    return;
  }
  if (l[0] == ':') return;  // a comment (servers send them to keep the stream alive)
  std::string_view field = l, value;
  if (size_t colon = l.find(':'); colon != std::string_view::npos) {
    field = l.substr(0, colon);
    value = l.substr(colon + 1);
    if (!value.empty() && value[0] == ' ') value.remove_prefix(1);
  }
  if (field == "event") {
    type_ = value;
  } else if (field == "data") {
    if (tooLarge_) return;
    // data_ holds the lines so far, each with the line break that joins it to the next.
    if (data_.size() + value.size() > max_) {
      tooLarge_ = true;
      data_.clear();
      return;
    }
    data_ += value;
    data_ += '\n';
    hasData_ = true;
  }
  // "id" and "retry" are not used: reconnecting follows the client's own delays.
}

void EventStreamParser::dispatch() {
  std::string type = type_.empty() ? "message" : type_;
  if (tooLarge_) {
    if (onRefused_) onRefused_(type);
  } else if (hasData_) {
    data_.pop_back();  // the line break after the last data line
    if (onEvent_) onEvent_({type, data_});
  }
  type_.clear();
  data_.clear();
  hasData_ = tooLarge_ = false;
}

// ---- the rate limit ----
EventRateLimit::EventRateLimit(double perSecond, double burst, double reportEvery)
    : rate_(perSecond), burst_(burst), reportEvery_(reportEvery), tokens_(burst) {}

bool EventRateLimit::admit(double now) {
  if (haveLast_) tokens_ = std::min(burst_, tokens_ + std::max(0.0, now - last_) * rate_);
  last_ = now;
  haveLast_ = true;
  if (tokens_ >= 1) {
    tokens_ -= 1;
    return true;
  }
  if (dropped_ == 0) firstDrop_ = now;
  ++dropped_;
  return false;
}

EventRateLimit::Dropped EventRateLimit::droppedToReport(double now) {
  if (dropped_ == 0 || now - firstDrop_ < reportEvery_) return {};
  return takeDropped(now);
}

EventRateLimit::Dropped EventRateLimit::takeDropped(double now) {
  if (dropped_ == 0) return {};
  return {std::exchange(dropped_, 0), std::max(0.0, now - firstDrop_)};
}

}  // namespace eng
