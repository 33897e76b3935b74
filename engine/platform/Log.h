#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// The game's log: info, warning and error lines, to stderr, optionally to a file
// (one line per call, "info: TEXT"; a line break inside TEXT is written as \n),
// and to any capture sinks that tests install. Safe to write from any thread.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // Opens (truncates) the log file; false when it cannot be opened.
  static bool setFile(const std::string& path);
  static void closeFile();
  static void setStderr(bool on);

  static int addSink(Sink sink);
  static void removeSink(int id);

  static const char* levelName(LogLevel level);
  // "info: TEXT" with line breaks escaped, as written to the file.
  static std::string formatLine(LogLevel level, std::string_view text);
  // Text from outside the game (a server, a message) made safe for one log line: control
  // characters and the backslash are written as escapes (\n, \t, \x1b, \\), the C1 controls
  // as \u0080..\u009f and bytes that are no UTF-8 as \xNN, so the text can neither break the
  // line, forge another one, nor send a terminal sequences; whole UTF-8 letters pass.
  static std::string printable(std::string_view text);
};

// Collects every log line while it lives; for tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  std::vector<std::string> texts() const;
  bool contains(std::string_view text) const;          // a line equal to text
  bool containsPart(std::string_view part) const;      // a line containing part
  int count(std::string_view text) const;              // lines equal to text
  int countLevel(LogLevel level) const;
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;  // lines may come from other threads
  int id_;
  std::vector<Line> lines_;
};

}  // namespace eng
