/*
 * Runs a script line by line as one coroutine. run() splits a line into a command word and its
 * arguments, looks the word up in a registry shared by all runners, and awaits the command's
 * Routine before going on. A command reports trouble through fail(), which records the exit code
 * that stops the loop. The commands here send input through Input's queue and read state by
 * walking the active scene, so load() or setLines() must come before run() for anything to happen.
 */
#include "engine/script/ScriptRunner.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Compat.h"
#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"

namespace eng {
namespace {

// Strips '\r' as well, so scripts with Windows line ends work. "  wait 2\r" has b = 2 and e = 7,
// giving the 6 characters "wait 2"; a blank line gives an empty string.
std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// Recurses depth-first and does not skip inactive objects, so hidden parts of the tree show up in
// a dump too.
void dumpObject(const GameObject& o, nlohmann::json& out) {
  out["name"] = o.name();
  out["tag"] = o.tag();
  out["active"] = o.activeSelf();
  out["activeInHierarchy"] = o.activeInHierarchy();
  Vec3 p = o.transform().position();
  out["position"] = {p.x, p.y, p.z};
  auto& comps = out["components"] = nlohmann::json::array();
  for (auto& c : o.components()) {
    nlohmann::json cj;
    cj["type"] = c->typeName();
    c->dump(cj);
    comps.push_back(std::move(cj));
  }
  auto& kids = out["children"] = nlohmann::json::array();
  for (auto& ch : o.children()) {
    nlohmann::json kj;
    dumpObject(*ch, kj);
    kids.push_back(std::move(kj));
  }
}

// key NAME, or a chord such as ctrl+z or ctrl+shift+z: the modifiers go down first, then the
// key; all are released together in the next frame.
Routine keyCommand(ScriptRunner& r, const std::string& args) {
  // The match is exact and case-sensitive; k is written only on success.
  auto named = [](const std::string& n, KeyCode& k) {
    static const std::pair<const char*, KeyCode> names[] = {
        {"back", KeyCode::Escape},  {"escape", KeyCode::Escape}, {"enter", KeyCode::Return},
        {"ctrl", KeyCode::Control}, {"shift", KeyCode::Shift},   {"z", KeyCode::Z},
        {"y", KeyCode::Y}};
    for (auto& [name, code] : names)
      if (n == name) {
        k = code;
        return true;
      }
    return false;
  };
  std::vector<KeyCode> chord;
  std::stringstream parts(args);
  // "ctrl+z" splits into "ctrl" and "z". Empty arguments yield no part at all and are caught by
  // the chord.empty() test below, while "ctrl++z" yields an empty part and fails as unknown.
  for (std::string part; std::getline(parts, part, '+');) {
    KeyCode k;
    if (!named(part, k)) {
      r.fail("unknown key '" + args +
             "' (back, enter, escape, or a chord of ctrl, shift, z and y)");
      co_return;
    }
    chord.push_back(k);
  }
  if (chord.empty()) {
    r.fail("key needs a key name");
    co_return;
  }
  // Nothing is queued until the whole chord has parsed, so a bad name can't leave a modifier held
  // down.
  for (KeyCode k : chord) Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyDown, k));
  co_await NextFrame{};  // the press is seen in this frame
  for (KeyCode k : chord) Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyUp, k));
  // Gives the release a frame of its own before the next script line runs.
  co_await NextFrame{};
}

Routine framesCommand(ScriptRunner& r, const std::string& args) {
  double n;
  // The parse test comes first, so n is not read when parsing fails. "2.5" is refused because the
  // cast gives 2; 0 is accepted and waits for no frame.
  if (!parseNumber(args, n) || n < 0 || n != static_cast<long long>(n)) {
    r.fail("frames needs a whole number, not '" + args + "'");
    co_return;
  }
  for (long long i = 0; i < static_cast<long long>(n); ++i) co_await NextFrame{};
}

Routine waitCommand(ScriptRunner& r, const std::string& args) {
  double s;
  if (!parseNumber(args, s) || s < 0) {
    r.fail("wait needs a number of seconds, not '" + args + "'");
    co_return;
  }
  // Game time: the wait stretches with the time scale and stands still at scale 0. "wait 0" still
  // takes one frame.
  co_await Seconds{static_cast<float>(s)};
}

Routine dumpCommand(ScriptRunner& r, const std::string& args) {
  if (args.empty()) {
    r.fail("dump needs a file name");
    co_return;
  }
  nlohmann::json doc;
  ScriptRunner::dumpScene(doc);
  std::string error;
  // Texts may hold any bytes (typed into a balloon, say): invalid UTF-8 becomes U+FFFD.
  std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!files::writeWhole(args, text, &error)) r.fail("dump failed: " + error);
  co_return;
}

// The co_return makes this a coroutine, which starts suspended, so the pause happens when run()
// awaits it and not when the function is called.
Routine pauseCommand(ScriptRunner&, const std::string&) {
  Engine::current().notifyPause(true);
  co_return;
}
Routine resumeCommand(ScriptRunner&, const std::string&) {
  Engine::current().notifyPause(false);
  co_return;
}
// run() checks quitRequested() after the command and leaves the remaining lines alone.
Routine quitCommand(ScriptRunner&, const std::string&) {
  Application::Quit();
  co_return;
}

std::map<std::string, ScriptRunner::Command> builtins() {
  return {{"frames", framesCommand}, {"wait", waitCommand},   {"key", keyCommand},
          {"dump", dumpCommand},     {"pause", pauseCommand}, {"resume", resumeCommand},
          {"quit", quitCommand}};
}

}  // namespace

// A local static is built on first use, so other layers can register commands during their own
// static setup and still find the built-ins in place.
std::map<std::string, ScriptRunner::Command>& ScriptRunner::registry() {
  static std::map<std::string, Command> commands = builtins();
  return commands;
}

// Registering a name again replaces the earlier command, built-ins included.
void ScriptRunner::registerCommand(const std::string& name, Command command) {
  registry()[name] = std::move(command);
}

bool ScriptRunner::hasCommand(const std::string& name) {
  return registry().count(name) != 0;
}

// The old lines are dropped only after the new text has been read, so a failed load leaves the
// previous script as it was.
bool ScriptRunner::load(const std::string& source, std::string* error) {
  std::string text;
  if (source == "-") {
    std::ostringstream ss;
    ss << std::cin.rdbuf();
    text = ss.str();
  } else {
    auto t = files::readStream(source, error);  // a pipe names a script too
    if (!t) return false;
    text = std::move(*t);
  }
  lines_.clear();
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines_.push_back(l);
  return true;
}

// Returns normally, so a command must co_return by itself after calling it. The first non-zero
// exit code also ends the loop in run().
void ScriptRunner::fail(const std::string& message) {
  std::string text = "script line " + std::to_string(line_) + ": " + message;
  Log::error(text);
  exitCode_ = 2;
  Application::Quit();
}

Routine ScriptRunner::run(bool quitAtEnd) {
  for (size_t i = 0; i < lines_.size() && !failed(); ++i) {
    // Counts from 1 and includes blank and comment lines, so the number in a message matches the
    // script file.
    line_ = static_cast<int>(i + 1);
    std::string l = trim(lines_[i]);
    if (l.empty() || l[0] == '#') continue;
    // "drag A/B 10 20" gives the word "drag" and the arguments "A/B 10 20". With no blank in the
    // line, sp is npos and the word is the whole line.
    size_t sp = l.find_first_of(" \t");
    std::string word = l.substr(0, sp);
    std::string args = sp == std::string::npos ? std::string{} : trim(l.substr(sp));
    // A timeout is only a warning; the command runs anyway.
    if (settle_ && !MainThread::settle(std::chrono::seconds(15)))
      Log::warning("script line " + std::to_string(line_) +
                   ": background work is still under way after 15 s");
    auto it = registry().find(word);
    if (it == registry().end()) {
      fail("unknown command '" + word + "'");
      co_return;
    }
    // The command's coroutine keeps args by reference. That holds because args lives in this
    // routine's frame, which stays suspended until the command has ended.
    co_await it->second(*this, args);
    if (Application::quitRequested()) co_return;
  }
  // After a failure fail() has already asked to quit.
  if (quitAtEnd && !failed()) Application::Quit();
}

GameObject* ScriptRunner::resolve(const std::string& path, std::string* error) {
  auto err = [&](const std::string& m) -> GameObject* {
    if (error) *error = m;
    return nullptr;
  };
  Scene* scene = Engine::current().activeScene();
  if (!scene) return err("no active scene");
  if (path.empty()) return err("empty path");
  // True only when the path begins with "//". "//Panel/#2" then searches the scene for "Panel" and
  // takes its child 2, while a single leading "/" leaves an empty first part and is refused.
  bool anywhere = path.rfind("//", 0) == 0;
  std::string rest = anywhere ? path.substr(2) : path;
  std::vector<std::string> parts;
  std::stringstream ss(rest);
  for (std::string p; std::getline(ss, p, '/');) parts.push_back(p);
  if (parts.empty() || parts[0].empty()) return err("empty path");

  GameObject* cur = nullptr;
  if (anywhere) {
    cur = scene->find(parts[0]);
  } else if (parts[0][0] == '#') {
    int k = std::atoi(parts[0].c_str() + 1);
    // Roots count from 0, as in dumpScene().
    cur = scene->root(static_cast<size_t>(k));
  } else {
    cur = scene->rootByName(parts[0]);
  }
  if (!cur) return err("nothing matches '" + parts[0] + "' in path '" + path + "'");
  // Walks down one level per part; the message names the part that failed and the object reached
  // so far.
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    GameObject* next = nullptr;
    if (!p.empty() && p[0] == '#') {
      int k = std::atoi(p.c_str() + 1);
      if (k >= 0) next = cur->child(static_cast<size_t>(k));
    } else {
      next = cur->findChild(p);
    }
    if (!next)
      return err("nothing matches '" + p + "' under '" + cur->name() + "' in path '" + path + "'");
    cur = next;
  }
  return cur;
}

void ScriptRunner::dumpScene(nlohmann::json& out) {
  Scene* scene = Engine::current().activeScene();
  out["scene"] = scene ? scene->name() : "";
  // Created before the null check, so readers find an "objects" array even with no active scene.
  auto& objs = out["objects"] = nlohmann::json::array();
  if (!scene) return;
  for (size_t i = 0; i < scene->rootCount(); ++i) {
    nlohmann::json oj;
    dumpObject(*scene->root(i), oj);
    objs.push_back(std::move(oj));
  }
}

}  // namespace eng
