#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

namespace eng {
namespace {
struct LogState {
  bool toStderr = true;
  std::ofstream file;
  int nextId = 1;
  std::map<int, Log::Sink> sinks;
};
LogState& state() {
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
  if (s.toStderr || s.file.is_open()) {
    std::string line = formatLine(level, text);
    if (s.toStderr) std::cerr << line << '\n';
    if (s.file.is_open()) {
      s.file << line << '\n';
      s.file.flush();
    }
  }
  // Copy so a sink may add or remove sinks while being called.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(level, text);
}

bool Log::setFile(const std::string& path) {
  auto& s = state();
  s.file.close();
  s.file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  return s.file.is_open();
}

void Log::closeFile() { state().file.close(); }
void Log::setStderr(bool on) { state().toStderr = on; }

int Log::addSink(Sink sink) {
  auto& s = state();
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }

LogCapture::LogCapture() {
  id_ = Log::addSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}
LogCapture::~LogCapture() { Log::removeSink(id_); }

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }
bool LogCapture::containsPart(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.text.find(part) != std::string::npos; });
}
int LogCapture::count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}
int LogCapture::countLevel(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace eng
