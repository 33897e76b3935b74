// Preferences, the log, files and the command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "Options.h"
#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/PipeRescue.h"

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

// A save writes the file anew (a new file put in place of the old one) only when the values
// differ from the ones it holds: a quit that saves twice waits for the disk once.
TEST(PrefsTest, ASaveOfTheValuesTheFileHoldsWritesNothing) {
  fs::path file = tempDir("prefs_same") / "prefs.json";
  auto inode = [&file] {
    struct stat st{};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  Prefs p;
  p.open(file);
  p.setInt("GameSound", 1);
  ASSERT_TRUE(p.save());
  const ino_t first = inode();
  ASSERT_NE(first, ino_t(0));
  struct Step {
    const char* what;
    std::function<void(Prefs&)> change;
    bool written;
  };
  const Step steps[] = {
      {"the same values again", [](Prefs&) {}, false},
      {"a value set to what it was", [](Prefs& q) { q.setInt("GameSound", 1); }, false},
      {"a changed value", [](Prefs& q) { q.setInt("GameSound", 0); }, true},
      {"a new key", [](Prefs& q) { q.setString("IVstr", "abc"); }, true},
      {"a deleted key", [](Prefs& q) { q.deleteKey("IVstr"); }, true},
  };
  ino_t last = first;
  for (const Step& s : steps) {
    s.change(p);
    ASSERT_TRUE(p.save()) << s.what;
    EXPECT_EQ(inode() != last, s.written) << s.what;
    last = inode();
  }
  // Gone meanwhile, the file is written again.
  fs::remove(file);
  ASSERT_TRUE(p.save());
  EXPECT_TRUE(fs::exists(file));
  last = inode();
  // A store opened from the file holds what it holds: saving it unchanged writes nothing.
  Prefs q;
  q.open(file);
  ASSERT_TRUE(q.save());
  EXPECT_EQ(inode(), last);
  EXPECT_EQ(q.getInt("GameSound", 1), 0);
  fs::remove_all(file.parent_path());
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

// A preferences file the store cannot read at all is no damaged file: it is not moved, not
// waited on, and not written over; the run goes on with the defaults in memory.
TEST(PrefsTest, AFileThatCannotBeReadIsLeftAloneForTheRun) {
  fs::path dir = tempDir("prefs_unreadable");
  fs::path file = dir / "prefs.json";
  struct Case {
    const char* what;
    std::function<void()> make;
    bool (*stillThere)(const fs::path&);
  } cases[] = {
      {"a pipe no one writes to", [] {}, [](const fs::path& p) { return fs::is_fifo(p); }},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); },
       [](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == "/dev/zero"; }},
      {"a folder", [&] { fs::create_directory(file); },
       [](const fs::path& p) { return fs::is_directory(p); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::optional<lumi::test::PipeRescue> pipe;
    if (std::string(c.what).find("pipe") != std::string::npos) pipe.emplace(file);
    c.make();
    LogCapture log;
    Prefs p;
    p.open(file);
    EXPECT_FALSE(p.hasKey("IVstr")) << c.what;
    EXPECT_EQ(p.getInt("GameSound", 1), 1) << c.what;
    EXPECT_TRUE(log.containsPart("left as it is")) << c.what;
    EXPECT_EQ(log.countLevel(LogLevel::Warning), 1) << c.what;
    p.setString("IVstr", "0123456789abcdef");
    EXPECT_FALSE(p.save()) << c.what;
    EXPECT_EQ(p.getString("IVstr"), "0123456789abcdef") << c.what;  // kept in memory
    EXPECT_TRUE(c.stillThere(file)) << c.what;
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1) << c.what;  // nothing set aside, no temporary file
    if (pipe) {
      EXPECT_FALSE(pipe->rescued()) << c.what;
    }
  }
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

// Only regular files are read, and none larger than the caller allows: a pipe would keep the
// game waiting in open() for ever, a device such as /dev/zero would feed it without end, and
// a huge file would be read whole. Each is refused before anything is read.
TEST(FilesTest, ReadsOnlyRegularFilesNoLargerThanAllowed) {
  using files::ReadFailure;
  fs::path dir = tempDir("read_kinds");
  auto make = [&](const std::string& name, std::uintmax_t size) {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << std::string(static_cast<size_t>(size), 'a');
    return p;
  };
  lumi::test::PipeRescue pipe(dir / "pipe");
  ASSERT_TRUE(pipe.made());
  fs::create_directory(dir / "folder");
  fs::path sparse = dir / "sparse";
  {
    int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);  // 2 GiB, no block of it on the disk
    ::close(fd);
  }
  fs::create_symlink(make("target", 3), dir / "link");
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink("/dev/null", dir / "null");
  const std::uintmax_t limit = 1000;
  struct Case {
    const char* what;
    fs::path path;
    std::optional<std::string> bytes;
    ReadFailure failure;
  } cases[] = {
      {"an empty file", make("empty", 0), "", ReadFailure::none},
      {"a file at the limit", make("at", limit), std::string(limit, 'a'), ReadFailure::none},
      {"a link to a regular file", dir / "link", "aaa", ReadFailure::none},
      {"a file one byte over the limit", make("over", limit + 1), std::nullopt,
       ReadFailure::tooLarge},
      {"a sparse file of 2 GiB", sparse, std::nullopt, ReadFailure::tooLarge},
      {"a pipe no one writes to", dir / "pipe", std::nullopt, ReadFailure::notRegularFile},
      {"a link to /dev/zero", dir / "zero", std::nullopt, ReadFailure::notRegularFile},
      {"a link to /dev/null", dir / "null", std::nullopt, ReadFailure::notRegularFile},
      {"a folder", dir / "folder", std::nullopt, ReadFailure::notRegularFile},
      {"a missing file", dir / "missing", std::nullopt, ReadFailure::cannotOpen},
  };
  for (const Case& c : cases) {
    std::string error;
    ReadFailure failure = ReadFailure::cannotRead;
    auto bytes = files::read(c.path, &error, limit, &failure);
    EXPECT_EQ(bytes, c.bytes) << c.what;
    EXPECT_EQ(failure, c.failure) << c.what;
    if (c.bytes) {
      EXPECT_TRUE(error.empty()) << c.what << ": " << error;
    } else {
      EXPECT_NE(error.find(c.path.string()), std::string::npos) << c.what << ": " << error;
    }
    // Refused by the size the file has, before any of it is read.
    if (c.failure == ReadFailure::tooLarge) {
      EXPECT_NE(error.find(" " + std::to_string(fs::file_size(c.path)) + " bytes"),
                std::string::npos)
          << c.what << ": " << error;
    }
  }
  EXPECT_FALSE(pipe.rescued());
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));  // left as it was
  // Without a limit the same kinds are refused all the same.
  for (const char* name : {"pipe", "zero", "folder"}) EXPECT_FALSE(files::read(dir / name)) << name;
  EXPECT_FALSE(pipe.rescued());
  fs::remove_all(dir);
}

// A mapped file gives the file's bytes without reading them; the same kinds of file as read()
// are refused, without waiting on a pipe; and the bytes stay those of the file that was opened
// when a write puts a new file in its place.
TEST(FilesTest, AMappedFileHoldsTheBytesOfTheFileItOpened) {
  fs::path dir = tempDir("mapped");
  std::string big;
  for (int i = 0; i < 300000; ++i) big.push_back(static_cast<char>(i * 7 + i / 251));
  ASSERT_TRUE(files::writeWhole(dir / "font", big));
  ASSERT_TRUE(files::writeWhole(dir / "empty", ""));
  lumi::test::PipeRescue pipe(dir / "pipe");
  ASSERT_TRUE(pipe.made());
  fs::create_directory(dir / "folder");
  fs::create_symlink("/dev/zero", dir / "zero");

  auto file = files::MappedFile::open(dir / "font");
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->mapped());
  EXPECT_TRUE(file->bytes() == big);
  files::MappedFile moved = std::move(*file);  // the mapping goes with it, once
  EXPECT_TRUE(moved.bytes() == big);
  EXPECT_TRUE(file->bytes().empty());
  ASSERT_TRUE(files::writeWhole(dir / "font", "a new font"));
  EXPECT_TRUE(moved.bytes() == big);

  auto empty = files::MappedFile::open(dir / "empty");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->bytes().empty());
  for (const char* name : {"pipe", "zero", "folder", "missing"}) {
    std::string error;
    EXPECT_FALSE(files::MappedFile::open(dir / name, &error)) << name;
    EXPECT_NE(error.find((dir / name).string()), std::string::npos) << name << ": " << error;
  }
  EXPECT_FALSE(pipe.rescued());
  fs::remove_all(dir);
}

// A write is durable once the folder that holds the new name is flushed too: until then a
// power cut can undo the rename (or the new link) and bring back the old file, or none.
TEST(FilesTest, EveryWriteFlushesTheFolderOnceTheFileHasItsName) {
  fs::path dir = tempDir("folder_sync");
  fs::path file = dir / "save.json";
  ASSERT_TRUE(files::writeWhole(file, "old"));
  struct Sync {
    fs::path path;
    std::string contentThen;  // of the file being written, at the time of the flush
  };
  std::vector<Sync> syncs;
  fs::path watched;
  files::setSyncForTests([&](int fd, const fs::path& path) {
    auto content = files::read(watched);
    syncs.push_back({path, content ? *content : "<none>"});
    return ::fsync(fd);
  });

  watched = file;
  ASSERT_TRUE(files::writeWhole(file, "new"));
  ASSERT_FALSE(syncs.empty());
  EXPECT_EQ(syncs.back().path, dir);
  EXPECT_EQ(syncs.back().contentThen, "new");  // flushed after the rename
  EXPECT_FALSE(fs::exists(dir / "save.json.tmp"));

  syncs.clear();
  watched = dir / "pic.png";
  auto name = files::writeNew(dir, "pic", ".png", "picture");
  ASSERT_EQ(name, "pic.png");
  ASSERT_FALSE(syncs.empty());
  EXPECT_EQ(syncs.back().path, dir);
  EXPECT_EQ(syncs.back().contentThen, "picture");  // flushed once the picture has its name

  // A folder that cannot be flushed for an I/O error fails the write and says why; a file
  // system that cannot flush folders at all (EINVAL) does not.
  for (int err : {EIO, EINVAL}) {
    files::setSyncForTests([&, err](int fd, const fs::path& path) {
      if (path != dir) return ::fsync(fd);
      errno = err;
      return -1;
    });
    std::string error;
    EXPECT_EQ(files::writeWhole(file, "again", &error), err == EINVAL) << err;
    EXPECT_EQ(files::writeNew(dir, "pic", ".png", "again", &error).has_value(), err == EINVAL)
        << err;
    if (err == EIO) {
      EXPECT_NE(error.find("flush the folder"), std::string::npos) << error;
    }
  }
  files::setSyncForTests(nullptr);
  fs::remove_all(dir);
}

// Pictures saved within one second share a name; each later one takes the next counter.
TEST(FilesTest, WriteNewCountsOnPastEveryNameTaken) {
  fs::path dir = tempDir("write_new");
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) {
    auto name = files::writeNew(dir, "Lumidoll_20250203_090507", ".png", std::to_string(i));
    ASSERT_TRUE(name) << i;
    names.push_back(*name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Lumidoll_20250203_090507.png", "Lumidoll_20250203_090507-2.png",
                       "Lumidoll_20250203_090507-3.png", "Lumidoll_20250203_090507-4.png"}));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(*files::read(dir / names[static_cast<size_t>(i)]), std::to_string(i));
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 4);  // no temporary file left behind
  fs::remove_all(dir);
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

// One reader for every number the game takes from outside text: the whole text, decimal
// digits with at most a leading '-' (for signed types), nothing around them, within the type.
TEST(NumberTextTest, ReadsTheWholeTextWithinTheTypeOrNothing) {
  struct Case {
    const char* text;
    std::optional<int> asInt;
    std::optional<std::uint64_t> asU64;
  };
  const Case cases[] = {
      {"0", 0, 0u},
      {"007", 7, 7u},            // leading zeros are the same number
      {"-1", -1, std::nullopt},  // a sign only where the type has one
      {"-0", 0, std::nullopt},
      {"+1", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"1 ", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"1x", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"2147483647", 2147483647, 2147483647u},
      {"2147483648", std::nullopt, 2147483648u},
      {"-2147483648", -2147483647 - 1, std::nullopt},
      {"-2147483649", std::nullopt, std::nullopt},
      {"18446744073709551615", std::nullopt, 18446744073709551615u},
      {"18446744073709551616", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    int i = 12345;
    std::uint64_t u = 12345;
    bool readInt = parseNumber(std::string_view(c.text), i);
    bool readU64 = parseNumber(std::string_view(c.text), u);
    EXPECT_EQ(readInt ? std::optional<int>(i) : std::nullopt, c.asInt);
    EXPECT_EQ(readU64 ? std::optional<std::uint64_t>(u) : std::nullopt, c.asU64);
  }
}

// The numbers of the command line: what each option takes and what it refuses.
TEST(OptionsTest, SeedAndSizeTakeOnlyWholeNumbersInRange) {
  struct Case {
    const char* option;
    const char* value;
    bool accepted;
  };
  const Case cases[] = {
      {"--seed", "0", true},
      {"--seed", "007", true},
      {"--seed", "18446744073709551615", true},
      {"--seed", "18446744073709551616", false},  // past 64 bits
      {"--seed", "-0", false},
      {"--seed", "+1", false},
      {"--seed", " 1", false},
      {"--seed", "1 ", false},
      {"--seed", "1e3", false},
      {"--seed", "0x1", false},
      {"--size", "64x64", true},
      {"--size", "16384x16384", true},
      {"--size", "0100x0100", true},
      {"--size", "63x100", false},  // below the smallest window
      {"--size", "100x16385", false},
      {"--size", "-100x100", false},
      {"--size", "+100x100", false},
      {"--size", " 100x100", false},
      {"--size", "100x100 ", false},
      {"--size", "100 x100", false},
      {"--size", "100x", false},
      {"--size", "x100", false},
      {"--size", "100X100", false},
      {"--size", "100x100x100", false},
      {"--size", "99999999999x100", false},  // past an int
      {"--size", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " '" + c.value + "'");
    const char* argv[] = {"lumidoll", c.option, c.value};
    std::string err;
    auto o = lumi::parseOptions(3, argv, &err);
    EXPECT_EQ(o.has_value(), c.accepted) << err;
    EXPECT_EQ(err.empty(), c.accepted);
  }
  const char* size[] = {"lumidoll", "--size", "0100x0100", "--seed", "007"};
  std::string err;
  auto o = lumi::parseOptions(5, size, &err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->width, 100);
  EXPECT_EQ(o->height, 100);
  EXPECT_EQ(*o->seed, 7u);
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

// A script may come through a pipe (a shell's "<(...)"): it is read to its end.
TEST(ScriptTest, AScriptIsReadFromAPipe) {
  fs::path pipe = tempDir("script_pipe") / "script";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  std::thread writer([&] { std::ofstream(pipe) << "frames 1\njump 3\n"; });
  Engine engine;
  LogCapture log;
  ScriptRunner runner;
  std::string error;
  EXPECT_TRUE(runner.load(pipe.string(), &error)) << error;
  writer.join();
  engine.startEngineRoutine(runner.run(true));
  engine.runFrames(10);
  EXPECT_EQ(runner.currentLine(), 2);  // both lines came through
  EXPECT_EQ(runner.exitCode(), 2);
  fs::remove_all(pipe.parent_path());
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

// Outside text reaches the log as one harmless line: nothing a terminal would act on, and the
// Korean of a player's or a server's text as it is.
TEST(LogTest, PrintableEscapesWhatATerminalWouldObeyAndKeepsLetters) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text", "plain text"},
      {"루미돌 옷장", "루미돌 옷장"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b[31mred\x07", "\\x1b[31mred\\x07"},
      {"line\nforged: info", "line\\nforged: info"},
      {"back\\slash\t\r\x7f", "back\\\\slash\\t\\r\\x7f"},
      {"\xc2\x9b" "2J", "\\u009b2J"},       // CSI as a UTF-8 letter
      {"\xc2\x85", "\\u0085"},              // NEL
      {"\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"},  // no-break space and (c) are letters
      {"\x9b" "2J", "\\x9b2J"},             // a lone byte that is no UTF-8
      {"\xe2\x82", "\\xe2\\x82"},           // a letter cut short
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // half of a UTF-16 pair
      {"\xf0\x9f\x8e\x80 \xff", "\xf0\x9f\x8e\x80 \\xff"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(eng::Log::printable(in), want) << in;
}
