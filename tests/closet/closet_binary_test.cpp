// The closet through the real binary, headless and driven by scripts: a slot saved on the
// fourth page, found again at the next start, loaded, removed, the pages turned, and a slot
// that survives the game being killed right after its save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;

// POSIX leaves it to the program to declare this variable. It is handed to posix_spawn so that the
// game inherits the test's environment.
extern char** environ;

namespace {

// A scratch folder for one test, holding scripts, logs, dumps and the game's data. The process id
// in its name keeps test processes running side by side apart, and clearing it first removes what
// an earlier process with the same id left. The destructor deletes everything, so the object must
// outlive each game run and each dump still to be read.
struct Dirs {
  fs::path work;
  explicit Dirs(const std::string& name)
      : work(fs::temp_directory_path() /
             ("lumi_closet_" + name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(work);
    fs::create_directories(work);
  }
  ~Dirs() { fs::remove_all(work); }
  std::string file(const std::string& name) const { return (work / name).string(); }
};

// The data folder depends only on d, so runs that share one Dirs also share the save file. That is
// what makes a second run the "next start".
std::vector<std::string> gameArgs(const Dirs& d, const std::string& script) {
  return {LUMIDOLL_BINARY, "--headless", "--scene",         "GameScene", "--data-dir",
          d.file("data"),  "--log",      d.file("log.txt"), "--script",  script};
}

// Starts the game without waiting and returns its process id, or -1 when it could not be started.
// The argument array only borrows the strings in args, and the null at its end is how the child
// finds the end of the list.
pid_t start(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is the child's error output, which is dropped; the game's log goes to the file
  // named by --log.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawn returns its error number directly and does not search PATH, so the first argument
  // must be a usable path to the binary.
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Gives the exit code, or -1 when the start failed, the wait failed or a signal ended the process.
// A crash therefore can't pass for exit code 0. Waiting also reaps the child.
int finish(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs one script to its end; the exit code.
int run(const Dirs& d, const std::string& name, const std::string& script) {
  std::string path = d.file(name + ".txt");
  // The unnamed stream is closed at the end of this statement, so the whole script is on disk
  // before the game starts to read it.
  std::ofstream(path) << script;
  return finish(start(gameArgs(d, path)));
}

// A missing or empty file makes the parse throw, which gtest reports as a failure of the test.
json load(const std::string& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// Searches depth first, an object before its children, and returns the first match or null. Names
// repeat: the dressed figure and the previews each have a "Dress2", so a plain search gives the
// first in tree order. The pointer leads into the given document and is good only as long as that
// lives.
const json* findIn(const json& objects, const std::string& name) {
  for (const json& o : objects) {
    if (o["name"] == name) return &o;
    if (const json* f = findIn(o["children"], name)) return f;
  }
  return nullptr;
}

// One scene dump with lookups by name. What is not found throws with the name in the message, so a
// renamed object fails the test clearly. obj and below return references into doc, so the Dump
// must outlive them; component returns a copy.
struct Dump {
  json doc;
  explicit Dump(const std::string& file) : doc(load(file)) {}
  const json& obj(const std::string& name) const {
    const json* o = findIn(doc["objects"], name);
    if (!o) throw std::runtime_error("no object " + name + " in the dump");
    return *o;
  }
  // This is the object's own switch, while shown also needs every parent on. A slot on a closed
  // board can be active and yet not shown.
  bool active(const std::string& name) const { return obj(name)["active"].get<bool>(); }
  bool shown(const std::string& name) const { return obj(name)["activeInHierarchy"].get<bool>(); }
  // A field of the first component of a type on an object, or of one found below it by path.
  json component(const json& o, const std::string& type, const std::string& field) const {
    // The field has to exist in the component, because the const operator[] of the JSON library
    // does not check for a missing key.
    for (const json& c : o["components"])
      if (c["type"] == type) return c[field];
    throw std::runtime_error("no " + type + " on " + o["name"].get<std::string>());
  }
  json field(const std::string& name, const std::string& type, const std::string& f) const {
    return component(obj(name), type, f);
  }
  // Under an object: the first object of that name below it.
  const json& below(const std::string& parent, const std::string& name) const {
    const json* o = findIn(obj(parent)["children"], name);
    if (!o) throw std::runtime_error("no " + name + " below " + parent);
    return *o;
  }
  // Counts by name prefix through the whole tree and compares the object's own switch, so slots on
  // pages not in view count too. "slotObj" does not match "slotSaveBtnObj13", as the prefix must
  // stand at the start.
  int count(const std::string& prefix, bool activeSelf) const {
    int n = 0;
    // A std::function, because the lambda has to call itself by name to go down into the children.
    std::function<void(const json&)> walk = [&](const json& objs) {
      for (const json& o : objs) {
        if (o["name"].get<std::string>().rfind(prefix, 0) == 0 &&
            o["active"].get<bool>() == activeSelf)
          ++n;
        walk(o["children"]);
      }
    };
    walk(doc["objects"]);
    return n;
  }
};

// The local date in the form the slots show, such as "24/05/17": eight characters and the ending
// null, well within the buffer.
std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%y/%m/%d", &local);
  return buf;
}

// Both paths end in a slash so that a button's name can follow directly. The dress grid is reached
// by clicking menu11 first, as the scripts below do.
const std::string kBoard = "//closetBd/Frame/";
const std::string kDresses = "Canvas/GirlList2/itemList/panel11/dressList/DressGrid/";

// Each line ends with its newline, so the next command can be joined on directly; with n at 0 the
// result is empty.
std::string clicks(const std::string& path, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "click " + path + "\n";
  return s;
}

}  // namespace

TEST(ClosetBinary, ASlotSavedOnPageFourIsThereAtTheNextStartAndLoadsAndRemoves) {
  Dirs d("flow");
  // Dress 3, save it into slot 13 (page 4, second save button), quit.
  ASSERT_EQ(run(d, "save",
                "frames 2\nclick Canvas/GirlList2/menuList/menu11\nclick " + kDresses +
                    "item3\n"
                    "click //closetBtn\n" +
                    clicks(kBoard + "closetRightArrow", 3) + "dump " + d.file("page4.json") +
                    "\n"
                    "click " +
                    kBoard +
                    "ClosetaddP3/slotSaveBtnObj13\n"
                    "dump " +
                    d.file("saved.json") + "\nquit\n"),
            0);
  Dump page4(d.file("page4.json")), saved(d.file("saved.json"));
  EXPECT_EQ(page4.field("PageTMP", "Text", "text"), "4 / 10");
  EXPECT_TRUE(saved.shown("slotObj13"));
  EXPECT_FALSE(saved.active("slotSaveBtnObj13"));
  EXPECT_EQ(saved.component(saved.below("slotObj13", "SaveDate"), "Text", "text"), today());
  // The worn dress is the reference for the later comparisons. It must not be null, or an
  // undressed figure would match an empty preview.
  const json dress3 = saved.field("Dress2", "SpriteRenderer", "sprite");
  ASSERT_FALSE(dress3.is_null());
  EXPECT_EQ(saved.component(saved.below("slotAvatar13", "Dress2"), "SpriteRenderer", "sprite"),
            dress3);

  // Next start: the panel with preview and date, 39 save buttons. Then another dress, the
  // load (cancelled once, then confirmed), a removal cancelled and confirmed.
  const std::string page = "click //closetBtn\n" + clicks(kBoard + "closetRightArrow", 3);
  // Dress 5 is put on before the load, so a load that did nothing would be noticed. Confirming the
  // load closes the board but keeps its page: it is opened again for the removal without any
  // turning, and the last dump still reads "4 / 10".
  ASSERT_EQ(run(d, "again",
                "frames 2\n" + page + "dump " + d.file("again.json") +
                    "\n"
                    "click " +
                    kBoard +
                    "CloseBtn\n"
                    "click Canvas/GirlList2/menuList/menu11\nclick " +
                    kDresses + "item5\n" + page + "click " + kBoard +
                    "ClosetSlotP3/slotObj13/slotLoadBtn\n"
                    "dump " +
                    d.file("asking.json") +
                    "\n"
                    "click //slotLoadBd/Frame/CancelBtn\n"
                    "dump " +
                    d.file("cancelled.json") +
                    "\n"
                    "click " +
                    kBoard +
                    "ClosetSlotP3/slotObj13/slotLoadBtn\n"
                    "click //slotLoadBd/Frame/OkBtn\n"
                    "dump " +
                    d.file("loaded.json") +
                    "\n"
                    "click //closetBtn\n"
                    "click " +
                    kBoard +
                    "ClosetSlotP3/slotObj13/slotRemoveBtn\n"
                    "dump " +
                    d.file("removing.json") +
                    "\n"
                    "click //slotRemoveBd/Frame/CancelBtn\n"
                    "dump " +
                    d.file("kept.json") +
                    "\n"
                    "click " +
                    kBoard +
                    "ClosetSlotP3/slotObj13/slotRemoveBtn\n"
                    "click //slotRemoveBd/Frame/OkBtn\n"
                    "dump " +
                    d.file("removed.json") + "\nquit\n"),
            0);
  Dump again(d.file("again.json"));
  EXPECT_TRUE(again.shown("slotObj13"));
  EXPECT_EQ(again.component(again.below("slotObj13", "SaveDate"), "Text", "text"), today());
  EXPECT_EQ(again.component(again.below("slotAvatar13", "Dress2"), "SpriteRenderer", "sprite"),
            dress3);
  // 40 slots in all, and each shows either its save button or its panel: 39 and 1 here, counted
  // over every page.
  EXPECT_EQ(again.count("slotSaveBtnObj", true), 39);
  EXPECT_EQ(again.count("slotObj", true), 1);

  Dump asking(d.file("asking.json")), cancelled(d.file("cancelled.json")),
      loaded(d.file("loaded.json"));
  EXPECT_TRUE(asking.shown("slotLoadBd"));
  EXPECT_FALSE(asking.active("closetBd"));
  EXPECT_TRUE(cancelled.shown("closetBd"));
  EXPECT_EQ(cancelled.field("PageTMP", "Text", "text"), "4 / 10");
  // The figure still wears the other dress, so neither asking nor cancelling has loaded anything.
  EXPECT_NE(cancelled.field("Dress2", "SpriteRenderer", "sprite"), dress3);
  EXPECT_FALSE(loaded.active("closetBd"));
  EXPECT_FALSE(loaded.active("slotLoadBd"));
  EXPECT_EQ(loaded.field("Dress2", "SpriteRenderer", "sprite"), dress3);

  Dump removing(d.file("removing.json")), kept(d.file("kept.json")),
      removed(d.file("removed.json"));
  EXPECT_TRUE(removing.shown("slotRemoveBd"));
  // After the cancelled removal the slot is still there and the count of save buttons has not
  // moved; only the confirmed one brings it back to 40.
  EXPECT_TRUE(kept.shown("slotObj13"));
  EXPECT_EQ(kept.count("slotSaveBtnObj", true), 39);
  EXPECT_TRUE(removed.shown("closetBd"));
  EXPECT_FALSE(removed.active("slotObj13"));
  EXPECT_TRUE(removed.shown("slotSaveBtnObj13"));
  EXPECT_EQ(removed.field("PageTMP", "Text", "text"), "4 / 10");
  EXPECT_EQ(removed.count("slotSaveBtnObj", true), 40);
}

TEST(ClosetBinary, PagesStopAtTheEndsAndTheBoardReopensOnTheFirstPage) {
  Dirs d("pages");
  const std::string right = kBoard + "closetRightArrow", left = kBoard + "closetLeftArrow";
  // Eight presses from the first page lead to page 9, one more to page 10, and nine back to page
  // 1. Then six presses lead to page 7 before the board is closed, so the "1 / 10" after reopening
  // can only come from a reset.
  ASSERT_EQ(
      run(d, "pages",
          "frames 2\nclick //closetBtn\n" + clicks(right, 8) + "dump " + d.file("p9.json") + "\n" +
              clicks(right, 1) + "dump " + d.file("p10.json") + "\n" + clicks(left, 9) + "dump " +
              d.file("p1.json") + "\n" + clicks(right, 6) + "click " + kBoard +
              "CloseBtn\n"
              "dump " +
              d.file("closed.json") +
              "\nclick //closetBtn\n"
              "dump " +
              d.file("reopened.json") + "\nquit\n"),
      0);
  // The label counts pages from 1 and shownPage from 0, so "9 / 10" goes with 8.
  struct Expect {
    const char* file;
    const char* label;
    bool left, right;
    int shownPage;
  };
  const Expect cases[] = {{"p9.json", "9 / 10", true, true, 8},
                          {"p10.json", "10 / 10", true, false, 9},
                          {"p1.json", "1 / 10", false, true, 0},
                          {"reopened.json", "1 / 10", false, true, 0}};
  for (const Expect& e : cases) {
    Dump dump(d.file(e.file));
    EXPECT_EQ(dump.field("PageTMP", "Text", "text"), e.label) << e.file;
    EXPECT_EQ(dump.active("closetLeftArrow"), e.left) << e.file;
    EXPECT_EQ(dump.active("closetRightArrow"), e.right) << e.file;
    // Each page has two groups, one for the saved panels and one for the save buttons. They must
    // switch together, with just one page of each active.
    for (int p = 0; p < 10; ++p) {
      EXPECT_EQ(dump.active("ClosetSlotP" + std::to_string(p)), p == e.shownPage)
          << e.file << " page " << p;
      EXPECT_EQ(dump.active("ClosetaddP" + std::to_string(p)), p == e.shownPage)
          << e.file << " page " << p;
    }
  }
  EXPECT_FALSE(Dump(d.file("closed.json")).active("closetBd"));
}

TEST(ClosetBinary, ASlotSavedJustBeforeTheGameIsKilledIsThereAtTheNextStart) {
  Dirs d("kill");
  std::string script = d.file("kill.txt");
  // The dump comes after the save click, so its file is the sign that the click has been handled.
  // The long wait keeps the game from ending by itself, since a normal quit could write the save
  // and hide a late one.
  std::ofstream(script) << "frames 2\nclick //closetBtn\nclick " << kBoard
                        << "ClosetaddP0/slotSaveBtnObj2\ndump " << d.file("saved.json")
                        << "\nwait 600\n";
  pid_t pid = start(gameArgs(d, script));
  // The check has to come before the kill: a process id of -1 would send the signal to every
  // process the user may signal.
  ASSERT_GT(pid, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Polls for the file every 20 milliseconds and gives up after 60 seconds. Only its existence is
  // used, as the kill may cut its contents short.
  while (!fs::exists(d.file("saved.json")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(pid, SIGKILL);
  // SIGKILL can't be caught, so no quit code of the game runs. The result would be -1 and is
  // ignored; the wait makes sure the old process is gone before the next one opens the same data
  // folder.
  finish(pid);
  // Checked only after the kill, so a failure here leaves no game running.
  ASSERT_TRUE(fs::exists(d.file("saved.json")));

  ASSERT_EQ(run(d, "next", "frames 2\ndump " + d.file("next.json") + "\nquit\n"), 0);
  Dump next(d.file("next.json"));
  // The board is still closed in this run, so the objects' own switches are read and not whether
  // they are shown.
  EXPECT_TRUE(next.active("slotObj2"));
  EXPECT_FALSE(next.active("slotSaveBtnObj2"));
  EXPECT_EQ(next.component(next.below("slotObj2", "SaveDate"), "Text", "text"), today());
}
