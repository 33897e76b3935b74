/*
 * Turns each log call into one escaped line for stderr and the file, and passes the raw text on to
 * the registered sinks in the order they were added. Settings, file and sinks sit in one
 * process-wide state behind one lock, which stays held while the sinks run, so a slow sink holds
 * up other threads that log. LogCapture is such a sink: it copies lines into its own list under a
 * second mutex, which is taken after the log's and never before it.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace eng {
namespace {
struct LogState {
  // Lines come from the main thread and from the network clients' threads. Recursive: a
  // sink may write a line or change the sinks while it is called.
  std::recursive_mutex mutex;
  bool toStderr = true;
  std::ofstream file;
  int nextId = 1;
  std::map<int, Log::Sink> sinks;
};
LogState& state() {
  // Built on first use, so a line written while other static objects are being constructed finds
  // the state ready.
  static LogState s;
  return s;
}
}  // namespace

const char* Log::levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enum, such as a cast number.
  return "info";
}

std::string Log::formatLine(LogLevel level, std::string_view text) {
  std::string line = levelName(level);
  line += ": ";
  for (char c : text) {
    if (c == '\n') line += "\\n";
    else if (c == '\r') line += "\\r";
    else line += c;
  }
  return line;
}

void Log::write(LogLevel level, std::string_view text) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // The line is put together only when an output wants it; sinks get level and text unformatted.
  if (s.toStderr || s.file.is_open()) {
    std::string line = formatLine(level, text);
    if (s.toStderr) std::cerr << line << '\n';
    if (s.file.is_open()) {
      s.file << line << '\n';
      // Flushed line by line, so the last lines before a crash are not left in the stream's
      // buffer.
      s.file.flush();
    }
  }
  // Copy so a sink may add or remove sinks while being called.
  auto sinks = s.sinks;
  // Because the copy is walked, a sink removed by an earlier one still gets this line, and a sink
  // added now starts with the next.
  for (auto& [id, sink] : sinks) sink(level, text);
}

bool Log::setFile(const std::string& path) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // The old file is closed first because open() fails on a stream that is already open. If the new
  // path cannot be opened, file logging is therefore off.
  s.file.close();
  s.file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  return s.file.is_open();
}

void Log::closeFile() {
  std::lock_guard lock(state().mutex);
  state().file.close();
}
void Log::setStderr(bool on) {
  std::lock_guard lock(state().mutex);
  state().toStderr = on;
}

int Log::addSink(Sink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::removeSink(int id) {
  std::lock_guard lock(state().mutex);
  state().sinks.erase(id);
}

std::string Log::printable(std::string_view text) {
  static const char* hex = "0123456789abcdef";
  auto escaped = [](std::string& out, const char* prefix, unsigned v) {
    out += prefix;
    out += hex[(v >> 4) & 15];
    out += hex[v & 15];
  };
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // Unsigned, because a plain char may be negative from 0x80 up and would then pass the ASCII
    // test below.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '\n') out += "\\n";
      else if (c == '\r') out += "\\r";
      else if (c == '\t') out += "\\t";
      else if (c == '\\') out += "\\\\";
      else if (c < 0x20 || c == 0x7f) escaped(out, "\\x", c);
      else out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A whole UTF-8 letter passes (Korean above all); the C1 controls U+0080..U+009F, which
    // some terminals obey as escape sequences, and bytes that are no UTF-8 are escaped.
    size_t len = c >= 0xf5 ? 0 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
    // The length is checked against the end first, so the loop below never reads past the text.
    bool whole = len > 0 && i + len <= text.size();
    for (size_t k = 1; whole && k < len; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    if (whole && len == 3) {  // no overlong forms or UTF-16 halves
      unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
      whole = !(c == 0xe0 && c1 < 0xa0) && !(c == 0xed && c1 >= 0xa0);
    }
    if (whole && len == 4) {
      unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
      // 0xf0 with a second byte under 0x90 is an overlong form, and 0xf4 with 0x90 or more lies
      // beyond U+10FFFF.
      whole = !(c == 0xf0 && c1 < 0x90) && !(c == 0xf4 && c1 >= 0x90);
    }
    if (!whole) {
      escaped(out, "\\x", c);
      // Only the one bad byte is skipped, so 0xe3 followed by 'A' gives \xe3 and then a normal A.
      ++i;
      continue;
    }
    if (len == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
      escaped(out, "\\u00", static_cast<unsigned char>(text[i + 1]));
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  return out;
}

LogCapture::LogCapture() {
  id_ = Log::addSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
}
// Removing the sink waits for a write under way on another thread, so the lambda cannot touch the
// members once they are destroyed.
LogCapture::~LogCapture() { Log::removeSink(id_); }

std::vector<std::string> LogCapture::texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}
// Takes no lock itself: count() does, and mutex_ is not recursive.
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }
bool LogCapture::containsPart(std::string_view part) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.text.find(part) != std::string::npos; });
}
int LogCapture::count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}
int LogCapture::countLevel(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace eng
