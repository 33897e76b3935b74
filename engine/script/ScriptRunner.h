#pragma once
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/time/Routine.h"

namespace eng {

class GameObject;

// Drives the real game from a script, one command a line, through the real input path:
//   frames N · wait SECONDS · click PATH · drag PATH X Y · key back|enter|escape ·
//   type TEXT · screenshot FILE.png · dump FILE.json · pause · resume · quit
// Blank lines and lines starting with '#' are skipped. An unknown command or a path that
// matches nothing stops the script with a message naming the line, and exit code 2.
class ScriptRunner {
 public:
  // args: the rest of the line after the command word, trimmed.
  using Command = std::function<Routine(ScriptRunner& runner, const std::string& args)>;

  // Commands are registered by the engine layers (the presentation layer adds click, drag,
  // type and screenshot).
  static void registerCommand(const std::string& name, Command command);
  static bool hasCommand(const std::string& name);

  // Reads the script from a file, or from stdin for "-". False with a message if unreadable.
  bool load(const std::string& source, std::string* error);
  void setLines(std::vector<std::string> lines) { lines_ = std::move(lines); }

  // The routine that runs the whole script; the engine polls it with the other routines.
  // quitAtEnd: quit when the script ends without a quit of its own (headless runs).
  Routine run(bool quitAtEnd);
  // Before each command, let background work (a settings fetch) end and hand over its result
  // first, so that a headless run with its fixed frame delta sees the same thing every time.
  void setSettleBackgroundWork(bool on) { settle_ = on; }

  // Stops the script: logs "script line N: message", quits with exit code 2.
  void fail(const std::string& message);
  bool failed() const { return exitCode_ != 0; }
  int exitCode() const { return exitCode_; }
  int currentLine() const { return line_; }

  // PATH: names joined by '/' from a root object of the active scene; "#k" is the k-th
  // child; a leading "//" finds the first segment anywhere (first shown in the hierarchy).
  static GameObject* resolve(const std::string& path, std::string* error);

  // The active scene as JSON: its name and, for every object, name, tag, shown state, world
  // position and the components' dump state.
  static void dumpScene(nlohmann::json& out);

 private:
  static std::map<std::string, Command>& registry();
  std::vector<std::string> lines_;
  int line_ = 0;
  int exitCode_ = 0;
  bool settle_ = false;
};

}  // namespace eng
