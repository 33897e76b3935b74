// The desktop file dialog: zenity run as a child with an argument vector, its answer taken
// as data. A stand-in script plays zenity: it records the arguments it got, one a line, and
// answers as the test tells it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "engine/platform/FileChooser.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// Runs the file chooser against a shell script that takes the dialog's place, and checks both the
// choice that comes back and the arguments that went in. fake() writes the script and its answer
// into dir, ask() runs it through a chooser and waits for the result, and argsSeen() reads what
// the script wrote down, so they are called in that order. DISPLAY is set for each test and put
// back afterwards.
struct ZenityTest : ::testing::Test {
  fs::path dir;
  std::string savedDisplay;
  bool hadDisplay = false;

  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/lumidoll-zenity-XXXXXX";
    ASSERT_TRUE(::mkdtemp(tmpl));
    dir = tmpl;
    if (const char* d = std::getenv("DISPLAY")) {
      hadDisplay = true;
      // Copied, since the setenv below may invalidate the pointer getenv gave.
      savedDisplay = d;
    }
    ::setenv("DISPLAY", ":99", 1);
  }
  void TearDown() override {
    if (hadDisplay) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    else ::unsetenv("DISPLAY");
    fs::remove_all(dir);
  }
  // A stand-in that prints `answer` and exits with `code`.
  fs::path fake(const std::string& answer, int code) {
    fs::path script = dir / "fake-zenity";
    // Kept in a file and sent with cat, so that NUL bytes, quotes and line breaks reach the output
    // without the shell reading them.
    std::ofstream(dir / "answer", std::ios::binary) << answer;
    std::ofstream(script) << "#!/bin/sh\n"
                          << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir / "args").string() << "'\n"
                          << "cat '" << (dir / "answer").string() << "'\n"
                          << "exit " << code << "\n";
    ::chmod(script.c_str(), 0755);
    return script;
  }
  FileChoice ask(const fs::path& program, const FileRequest& r) {
    auto chooser = makeZenityFileChooser(program.string());
    std::shared_future<FileChoice> f = chooser->ask(r);
    EXPECT_EQ(f.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    return f.get();
  }
  std::vector<std::string> argsSeen() {
    std::vector<std::string> out;
    std::ifstream in(dir / "args");
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};

TEST_F(ZenityTest, TextsGoInAsArgumentsAndThePathComesBackAsData) {
  FileRequest r;
  r.purpose = FileRequest::Purpose::Save;
  r.title = "옷장 $(touch pwned); `id` 'x'";
  r.suggestedName = "a;b|c.json";
  r.startFolder = dir;
  r.filterName = "옷장 파일";
  r.pattern = "*.json";
  // The line break added to this answer below must be gone from the path; all else in it must
  // stay.
  std::string odd = (dir / "my $(looks) ; rm -rf x.json").string();
  FileChoice c = ask(fake(odd + "\n", 0), r);
  ASSERT_EQ(c.outcome, FileChoice::Outcome::Chosen) << c.error;
  EXPECT_EQ(c.path, odd);
  // "x" only fills the program's place at the front, which "$@" leaves out, so it is dropped
  // before comparing.
  std::vector<std::string> expected = zenityArguments(r, "x");
  expected.erase(expected.begin());
  EXPECT_EQ(argsSeen(), expected);
  EXPECT_EQ(argsSeen().at(1), "--title=" + r.title);
  // A shell that ran the title's touch would leave the file in the working directory.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(ZenityTest, CancelFailureAndUnusableAnswers) {
  FileRequest r;
  // The length 13 keeps the NUL inside the text: 6 bytes before it, itself, and 6 after.
  const struct {
    std::string answer;
    int code;
    FileChoice::Outcome outcome;
  } cases[] = {
      {"", 1, FileChoice::Outcome::Cancelled},
      {"/tmp/x.json\n", 5, FileChoice::Outcome::Unavailable},
      {"relative/path.json\n", 0, FileChoice::Outcome::Unavailable},
      {"", 0, FileChoice::Outcome::Unavailable},
      {"/tmp/a.json\n/tmp/b.json\n", 0, FileChoice::Outcome::Unavailable},
      {std::string("/tmp/a\0b.json", 13), 0, FileChoice::Outcome::Unavailable},
      {"/" + std::string(20000, 'a'), 0, FileChoice::Outcome::Unavailable},
  };
  for (const auto& k : cases) {
    FileChoice c = ask(fake(k.answer, k.code), r);
    EXPECT_EQ(c.outcome, k.outcome) << k.answer.substr(0, 40) << " exit " << k.code;
    EXPECT_TRUE(c.path.empty());
  }
}

TEST_F(ZenityTest, WithoutTheProgramOrADisplayThereIsNoDialog) {
  FileRequest r;
  EXPECT_EQ(ask(dir / "no-such-zenity", r).outcome, FileChoice::Outcome::Unavailable);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  // This script would answer with a full path and exit 0, so the refusal comes from the missing
  // display.
  FileChoice c = ask(fake("/tmp/x.json\n", 0), r);
  EXPECT_EQ(c.outcome, FileChoice::Outcome::Unavailable);
  EXPECT_FALSE(c.error.empty());
}

}  // namespace
}  // namespace eng
