// Preferences, the log, files and the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Options.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Graphic.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
fs::path tempDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("lumi_test_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}
}  // namespace

TEST(PrefsTest, RoundTripsIntsAndTextsThroughTheFile) {
  fs::path file = tempDir("prefs") / "prefs.json";
  Prefs p;
  p.open(file);
  p.setInt("GameSound", 0);
  p.setString("IVstr", "abc\"d\\e 한글");
  ASSERT_TRUE(p.save());
  Prefs q;
  q.open(file);
  EXPECT_TRUE(q.hasKey("GameSound"));
  EXPECT_EQ(q.getInt("GameSound", 1), 0);
  EXPECT_EQ(q.getString("IVstr"), "abc\"d\\e 한글");
  EXPECT_EQ(q.getInt("IVstr", 7), 7);  // a text read as an int gives the default
  EXPECT_FALSE(q.hasKey("nope"));
}

TEST(PrefsTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
  fs::path dir = tempDir("prefs_bad");
  const std::string big = "{\"IVstr\":\"0123456789abcdef\",\"junk\":\"" + std::string(Prefs::kMaxFileBytes, 'x') + "\"}";
  for (std::string bad : {std::string("{not json"), std::string("[1,2]"), std::string("{\"a\":[1]}"), std::string(), big}) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "prefs.json";
    std::ofstream(file) << bad;
    LogCapture log;
    Prefs p;
    p.open(file);
    EXPECT_FALSE(p.hasKey("a")) << bad;
    EXPECT_TRUE(log.containsPart("set aside")) << bad;
    EXPECT_FALSE(fs::exists(file)) << bad;
    int moved = 0;
    for (auto& e : fs::directory_iterator(dir)) moved += e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
    EXPECT_EQ(moved, 1) << bad;
    p.setInt("a", 1);
    EXPECT_TRUE(p.save());
  }
  // Just within the bound, a file is read as usual.
  fs::path file = dir / "prefs.json";
  std::string within = "{\"IVstr\":\"x\",\"junk\":\"";
  within += std::string(Prefs::kMaxFileBytes - within.size() - 2, 'x') + "\"}";
  ASSERT_EQ(within.size(), Prefs::kMaxFileBytes);
  std::ofstream(file, std::ios::trunc) << within;
  Prefs p;
  p.open(file);
  EXPECT_EQ(p.getString("IVstr"), "x");
  fs::remove_all(dir);
}

TEST(FilesTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  fs::path dir = tempDir("files");
  fs::path file = dir / "f.txt";
  ASSERT_TRUE(files::writeWhole(file, "old"));
  std::string error;
  EXPECT_FALSE(files::writeWhole(dir / "missing" / "f.txt", "x", &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_EQ(*files::read(file), "old");
  ASSERT_TRUE(files::writeWhole(file, "new"));
  EXPECT_EQ(*files::read(file), "new");
  EXPECT_FALSE(fs::exists(dir / "f.txt.tmp"));
}

TEST(LogTest, FileLinesHaveTheLevelAndEscapedLineBreaks) {
  fs::path file = tempDir("log") / "log.txt";
  ASSERT_TRUE(Log::setFile(file.string()));
  Log::setStderr(false);
  Log::info("저장완료");
  Log::warning("two\nlines");
  Log::error("bad");
  Log::closeFile();
  Log::setStderr(true);
  EXPECT_EQ(*files::read(file), "info: 저장완료\nwarning: two\\nlines\nerror: bad\n");
}

TEST(OptionsTest, ParsesTheCommandLineAndRejectsBadOptions) {
  std::string err;
  const char* good[] = {"lumidoll", "--headless", "--size", "720x1280", "--data-dir", "/tmp/x", "--scene", "S",
                        "--seed", "18446744073709551615"};
  auto o = lumi::parseOptions(10, good, &err);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->width, 720);
  EXPECT_EQ(o->height, 1280);
  EXPECT_EQ(*o->dataDir, "/tmp/x");
  EXPECT_EQ(*o->seed, 18446744073709551615ull);
  for (auto bad : std::vector<std::vector<const char*>>{
           {"lumidoll", "--bogus"}, {"lumidoll", "--size", "12x"}, {"lumidoll", "--size", "0x100"}, {"lumidoll", "--log"},
           {"lumidoll", "--seed", "-1"}, {"lumidoll", "--seed", "12a"}, {"lumidoll", "--seed", ""},
           {"lumidoll", "--seed", "18446744073709551616"}}) {
    err.clear();
    EXPECT_FALSE(lumi::parseOptions(static_cast<int>(bad.size()), bad.data(), &err)) << bad[1];
    EXPECT_FALSE(err.empty());
  }
}

TEST(ScriptTest, PathsResolveByNameIndexAndAnywhere) {
  Engine engine;
  GameObject& root = engine.activeScene()->createRoot("Canvas");
  GameObject& panel = root.addChild("Panel");
  panel.addChild("first");
  GameObject& second = panel.addChild("Btn");
  GameObject& hidden = root.addChild("Hidden");
  hidden.addChild("Btn");
  hidden.SetActive(false);
  std::string err;
  EXPECT_EQ(ScriptRunner::resolve("Canvas/Panel/Btn", &err), &second);
  EXPECT_EQ(ScriptRunner::resolve("Canvas/#0/#1", &err), &second);
  EXPECT_EQ(ScriptRunner::resolve("#0/Panel/#1", &err), &second);
  EXPECT_EQ(ScriptRunner::resolve("//Btn", &err), &second);
  EXPECT_EQ(ScriptRunner::resolve("//Panel/Btn", &err), &second);
  EXPECT_EQ(ScriptRunner::resolve("Canvas/Nope", &err), nullptr);
  EXPECT_NE(err.find("Nope"), std::string::npos);
  EXPECT_EQ(ScriptRunner::resolve("Canvas/#9", &err), nullptr);
}

TEST(ScriptTest, UnknownCommandsAndBadArgumentsStopWithExitCodeTwo) {
  for (std::string line : {"jump 3", "frames x", "key space", "wait -1"}) {
    Engine engine;
    LogCapture log;
    ScriptRunner runner;
    runner.setLines({"frames 1", line, "frames 1"});
    engine.startEngineRoutine(runner.run(true));
    engine.runFrames(10);
    EXPECT_EQ(runner.exitCode(), 2) << line;
    EXPECT_EQ(runner.currentLine(), 2) << line;
    EXPECT_TRUE(log.containsPart("script line 2")) << line;
    EXPECT_TRUE(engine.quitDone());
  }
}

TEST(ScriptTest, KeyCommandPressesForExactlyOneFrame) {
  Engine engine;
  struct Watch : Component {
    ENG_COMPONENT(Watch)
   public:
    int downs = 0;
    void Update() override { downs += Input::GetKeyDown(KeyCode::Back); }
  };
  auto& w = engine.activeScene()->createRoot("w").addComponent<Watch>();
  ScriptRunner runner;
  runner.setLines({"key back", "frames 3", "key escape", "frames 2"});
  engine.startEngineRoutine(runner.run(true));
  engine.runFrames(20);
  EXPECT_EQ(runner.exitCode(), 0);
  EXPECT_EQ(w.downs, 2);
}

TEST(ScriptTest, DumpReplacesInvalidUtf8InTexts) {
  Engine engine;
  GameObject& o = engine.activeScene()->createRoot(std::string("name\xC3", 5));
  o.addComponent<Text>().setText(std::string("ok \xFF\xFE end \xE2\x82", 11));
  auto dir = std::filesystem::temp_directory_path() / "lumidoll-test-dump-utf8";
  std::filesystem::create_directories(dir);
  std::string file = (dir / "scene.json").string();
  ScriptRunner runner;
  runner.setLines({"dump " + file});
  engine.startEngineRoutine(runner.run(false));
  engine.runFrames(3);
  EXPECT_EQ(runner.exitCode(), 0);
  std::ifstream in(file);
  nlohmann::json doc = nlohmann::json::parse(in);  // valid UTF-8 JSON
  std::string all = doc.dump();
  EXPECT_NE(all.find("ok \xEF\xBF\xBD\xEF\xBF\xBD end \xEF\xBF\xBD"), std::string::npos) << all;
  EXPECT_NE(all.find("name\xEF\xBF\xBD"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(FilesTest, UnusedPathAddsACounterWhenTheNameIsTaken) {
  struct Case {
    std::vector<std::string> existing;
    std::string name, expected;
  } cases[] = {
      {{}, "a.png", "a.png"},
      {{"a.png"}, "a.png", "a-2.png"},
      {{"a.png", "a-2.png", "a-3.png"}, "a.png", "a-4.png"},
      {{"notes"}, "notes", "notes-2"},
      {{"b.png"}, "a.png", "a.png"},
  };
  fs::path dir = tempDir("unused_path");
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto& e : c.existing) std::ofstream(dir / e) << "x";
    EXPECT_EQ(files::unusedPath(dir, c.name), dir / c.expected) << c.name;
  }
  fs::remove_all(dir);
}
