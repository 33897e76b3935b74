// The real binary, headless, driven by scripts: what a player does, checked from dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// What one run of the binary leaves behind for a test to check. runScript fills both fields once
// the process has ended.
struct ScriptRun {
  // Stays -1 unless the process exits normally; real exit statuses run from 0 to 255, so -1 can't
  // be mistaken for one.
  int exitCode = -1;
  std::string log;
};

// The process id keeps test processes running side by side apart, and wiping the directory means
// the binary starts with no data from an earlier run. A second call with the same name in one
// process deletes the first call's files.
fs::path workDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("lumi_flow_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

ScriptRun runScript(const fs::path& dir, const std::string& script, const std::string& extra = "") {
  // The temporary stream closes at the end of this statement, so the whole script is on disk
  // before the binary starts.
  std::ofstream(dir / "script.txt") << script;
  std::string cmd = std::string(LUMIDOLL_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                    " --log " + (dir / "log.txt").string() + " --script " + (dir / "script.txt").string() + " " +
                    extra + " 2>/dev/null";
  ScriptRun r;
  int status = std::system(cmd.c_str());
  // std::system returns a wait status rather than the exit code, so it has to be unpacked before
  // it can be compared with 0.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(dir / "log.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  r.log = ss.str();
  return r;
}

// A missing or malformed dump makes parse throw, which fails the test instead of passing for an
// empty scene.
nlohmann::json load(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// The first object of that name in a dump, depth-first.
const nlohmann::json* findIn(const nlohmann::json& objects, const std::string& name) {
  for (auto& o : objects) {
    // An object is tested before its children, so a parent wins over a descendant of the same
    // name. The pointer returned points into the caller's dump and lasts only as long as it does.
    if (o["name"] == name) return &o;
    if (auto* f = findIn(o["children"], name)) return f;
  }
  return nullptr;
}

// A name absent from the dump counts as not shown, so an EXPECT_FALSE on it also passes when the
// object doesn't exist at all.
bool shownIn(const nlohmann::json& dump, const std::string& name) {
  auto* o = findIn(dump["objects"], name);
  return o && (*o)["activeInHierarchy"].get<bool>();
}

}  // namespace

TEST(BinaryFlow, MenuPlayLoadingGameAndBackWithTheChosenCharacter) {
  fs::path d = workDir("play");
  std::string p = d.string() + "/";
  ScriptRun r = runScript(d, "frames 3\n"
                       "dump " + p + "menu.json\n"
                       "click Canvas/PlayBtn\n"
                       "frames 3\n"
                       "dump " + p + "load.json\n"
                       "wait 3\n"
                       "dump " + p + "game1.json\n"
                       "click Canvas/menuBtn\n"
                       "click Canvas/menuBd/Frame/ExitBtn\n"
                       "click Canvas/exitBd/Frame/BackMenuBtn\n"
                       "wait 1\n"
                       "click Canvas/GirlBtn1\n"
                       "wait 1\n"
                       "dump " + p + "game2.json\n"
                       "key back\n"
                       "key back\n"
                       "frames 1\n"
                       "dump " + p + "exit.json\n"
                       "quit\n");
  // Stops here on failure, since the dumps read below may never have been written; the log is
  // printed to show how far the script got.
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(load(d / "menu.json")["scene"], "MenuScene");
  EXPECT_EQ(load(d / "load.json")["scene"], "LoadScene");
  auto game1 = load(d / "game1.json");
  EXPECT_EQ(game1["scene"], "GameScene");
  EXPECT_TRUE(shownIn(game1, "Girl2"));
  EXPECT_FALSE(shownIn(game1, "Girl1"));
  auto game2 = load(d / "game2.json");
  EXPECT_EQ(game2["scene"], "GameScene");
  EXPECT_TRUE(shownIn(game2, "Girl1"));
  EXPECT_FALSE(shownIn(game2, "Girl2"));
  EXPECT_TRUE(shownIn(load(d / "exit.json"), "exitBd"));
  EXPECT_NE(r.log.find("info: Pro :0"), std::string::npos);
}

TEST(BinaryFlow, ExitGameQuitsTheBinary) {
  fs::path d = workDir("exit");
  // There is no quit command, so a clean exit before the last line must come from the button.
  // "frames 600" is the sixth line, the number looked for in the log below.
  ScriptRun r = runScript(d, "frames 2\nkey back\nkey back\nframes 1\nclick Canvas/exitBd/Frame/ExitGameBtn\nframes 600\n");
  EXPECT_EQ(r.exitCode, 0);
  // The quit came from the game 0.5 s after the press, long before the 600 frames ran out.
  EXPECT_EQ(r.log.find("script line 6"), std::string::npos);
}

TEST(BinaryFlow, UpdatePromptsFromASettingsFileGivenForTheRun) {
  // The build's version is the project's (0.1.0); each run reads its own settings file.
  struct Case {
    const char* name;
    const char* settings;
    const char* script;  // after "frames 3" and a dump to first.json
    bool required, optional, playFirst;
    const char* lastScene;  // the scene of last.json
  };
  // Against 0.1.0, a minimum of 9.0 forces the update, while a minimum of 0.1 with a latest of 0.2
  // only offers it. In the last case 0.1 counts as equal to 0.1.0, so no prompt appears.
  const Case cases[] = {
      {"required", R"({"min_version":"9.0","latest_version":"9.0"})", "wait 4\ndump last.json\n", true, false, false,
       "MenuScene"},
      {"optional", R"({"min_version":"0.1","latest_version":"0.2"})",
       "click Canvas/LatestUpdate/Frame/NoUpdateBtn\nclick Canvas/PlayBtn\nframes 3\ndump last.json\n", false, true,
       false, "LoadScene"},
      {"none", R"({"min_version":"0.1.0","latest_version":"0.1"})",
       "click Canvas/PlayBtn\nframes 3\ndump last.json\n", false, false, true, "LoadScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path d = workDir(std::string("update_") + c.name);
    std::ofstream(d / "settings.json") << c.settings;
    std::string script = "frames 3\ndump " + (d / "first.json").string() + "\n" + c.script;
    // Swaps the bare file name, 9 characters long, for its full path in the work directory. Each
    // case's script must contain it, or replace throws on npos.
    size_t at = script.find("last.json");
    script.replace(at, 9, (d / "last.json").string());
    ScriptRun r = runScript(d, script + "quit\n", "--remote-settings file://" + (d / "settings.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.log;
    auto first = load(d / "first.json");
    EXPECT_EQ(shownIn(first, "ShouldUpdate"), c.required);
    EXPECT_EQ(shownIn(first, "LatestUpdate"), c.optional);
    EXPECT_EQ(shownIn(first, "PlayBtn"), c.playFirst);
    auto last = load(d / "last.json");
    EXPECT_EQ(last["scene"], c.lastScene);
    // Four seconds on, a required update must still be keeping Play hidden.
    if (c.required) {
      EXPECT_FALSE(shownIn(last, "PlayBtn"));
    }
    EXPECT_NE(r.log.find("info: Fetch completed successfully!"), std::string::npos);
  }
}

TEST(BinaryFlow, ASettingsAddressThatIsRefusedStopsTheStart) {
  fs::path d = workDir("update_refused");
  // Built by hand rather than through runScript, which discards stderr: here both output streams
  // go to out.txt so the message can be searched.
  std::string cmd = std::string(LUMIDOLL_BINARY) + " --headless --data-dir " + (d / "data").string() +
                    " --remote-settings http://example.com/s.json > " + (d / "out.txt").string() + " 2>&1";
  // No script is passed, so this returns only once the binary has ended by itself.
  int status = std::system(cmd.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  std::ifstream in(d / "out.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_NE(ss.str().find("plain http is accepted only to the loopback address"), std::string::npos) << ss.str();
}
