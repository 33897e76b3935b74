#pragma once
// The reader of a server-sent-events stream (text/event-stream): lines of "field: value",
// events ended by an empty line, fields "event" and "data" (several data lines are joined
// with line breaks), comments after ":", line ends LF, CRLF or CR, a byte-order mark at the
// start skipped. Bounded: an event whose data grows past the limit (or with a line longer than
// the limit and its field name) is refused whole, and the reader goes on with the next event.
// Data of exactly the limit is read.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class EventStreamParser {
 public:
  struct Event {
    std::string type;  // "message" when the event names none
    std::string data;
  };
  using OnEvent = std::function<void(const Event&)>;
  // Called for an event refused for its size, with its type.
  using OnRefused = std::function<void(const std::string& type)>;

  EventStreamParser(std::size_t maxEventBytes, OnEvent onEvent, OnRefused onRefused);
  void feed(std::string_view bytes);
  // A new connection: the partial line and event of the old one are dropped.
  void reset();

 private:
  void line(std::string_view l);
  void dispatch();

  std::size_t max_;
  OnEvent onEvent_;
  OnRefused onRefused_;
  std::string line_;
  bool lineTooLong_ = false;
  bool lastWasCr_ = false;
  bool atStart_ = true;
  std::string bom_;
  std::string type_, data_;
  bool hasData_ = false;
  bool tooLarge_ = false;
};

// How many events a stream can make the game act on: a bucket of `burst` events that fills
// again at `perSecond`; an event that finds it empty is dropped and counted, so that a flood
// costs one log line a period instead of one (or more) an event. Times are seconds on one
// steady clock; not thread-safe (one per stream reader).
class EventRateLimit {
 public:
  struct Dropped {
    long long count = 0;
    double seconds = 0;  // from the first of them to now
  };
  EventRateLimit(double perSecond, double burst, double reportEvery);
  // Whether an event arriving at now may pass; false: dropped and counted.
  bool admit(double now);
  // The events dropped, once reportEvery has passed since the first of them (counting then
  // starts again); a count of 0 before that or when none were dropped.
  Dropped droppedToReport(double now);
  // The events dropped and not yet reported, at once (the stream has ended).
  Dropped takeDropped(double now);

 private:
  double rate_, burst_, reportEvery_;
  double tokens_;
  double last_ = 0;
  bool haveLast_ = false;
  long long dropped_ = 0;
  double firstDrop_ = 0;
};

}  // namespace eng
