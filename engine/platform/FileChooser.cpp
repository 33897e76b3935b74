/*
 * Asks the player for a file by running an external dialog program and reading the path it prints.
 * A request is turned into command-line arguments, a detached thread runs the dialog and waits for
 * it, and the result reaches the caller through a shared future. Whatever prevents a dialog comes
 * back as an Unavailable choice with a reason, not as an exception. One process-wide chooser is
 * used, created on first use unless another has been set.
 */
#include "engine/platform/FileChooser.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;
#endif

#include "engine/platform/Log.h"

namespace eng {
namespace fs = std::filesystem;

// The program comes first because the list is used as the child's argv. A filter name "Images"
// with the pattern "*.png" gives "--file-filter=Images | *.png"; without a name the pattern stands
// alone.
std::vector<std::string> zenityArguments(const FileRequest& request, const std::string& program) {
  std::vector<std::string> args{program, "--file-selection"};
  if (!request.title.empty()) args.push_back("--title=" + request.title);
  if (request.purpose == FileRequest::Purpose::Save) {
    args.push_back("--save");
    args.push_back("--confirm-overwrite");
  }
  fs::path start = request.startFolder;
  // A suggested name matters only when saving. With no start folder, the name by itself becomes
  // the --filename value.
  if (request.purpose == FileRequest::Purpose::Save && !request.suggestedName.empty())
    start /= request.suggestedName;
  if (!start.empty()) args.push_back("--filename=" + start.string());
  if (!request.pattern.empty())
    args.push_back("--file-filter=" + (request.filterName.empty()
                                           ? request.pattern
                                           : request.filterName + " | " + request.pattern));
  return args;
}

namespace {

FileChoice unavailable(std::string why) {
  FileChoice c;
  c.outcome = FileChoice::Outcome::Unavailable;
  c.error = std::move(why);
  return c;
}

std::shared_future<FileChoice> ready(FileChoice c) {
  std::promise<FileChoice> p;
  p.set_value(std::move(c));
  return p.get_future().share();
}

#ifndef __EMSCRIPTEN__  // a browser runs no programs and has no threads to wait for one
// The program's full path when it is an executable file on PATH (or a path itself).
std::string findProgram(const std::string& program) {
  // A name with a slash is taken as a path and not searched for. An empty result means there is
  // nothing to run.
  if (program.find('/') != std::string::npos)
    return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The last entry has no colon after it, so its end is the end of the text. For "/usr/bin:/bin"
  // (13 characters) the entries start at 0 and 9, then start becomes 14 and the loop ends. Empty
  // entries are skipped.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

// Runs the dialog as a child process, its output read through a pipe.
FileChoice runDialog(const std::vector<std::string>& args) {
  int out[2];
  // Close-on-exec keeps both pipe ends from staying open in the child; its standard output, made
  // by the dup2 action below, is the copy that survives.
  if (::pipe2(out, O_CLOEXEC) != 0)
    return unavailable(std::string("no pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv;
  // These pointers reach into the strings of args, which must stay alive and unchanged until the
  // spawn is done.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does no PATH search, so argv[0] has to be the path findProgram returned. It
  // reports failure through its return value, not errno. The child gets our environment, and with
  // it the display settings.
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // The parent's write end is closed next, before any reading: while it stayed open, the read loop
  // would never see the end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    return unavailable("the file dialog could not start: " + std::string(std::strerror(rc)));
  }
  // A path is short; anything longer than this is not an answer we take.
  constexpr size_t kMaxAnswer = 16384;
  std::string answer;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Past the limit the output is still read but thrown away, so the child cannot block on a full
    // pipe. The answer may overshoot by up to one buffer, and that excess is how the size check
    // below recognises it as too long.
    if (answer.size() < kMaxAnswer + 1) answer.append(buf, size_t(n));
  }
  ::close(out[0]);
  int status = 0;
  // Waiting also reaps the child, so no zombie is left; a signal merely restarts the wait.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status)) return unavailable("the file dialog ended abnormally");
  // Exit status 1 is taken as the player closing or cancelling the dialog, which is not an error.
  if (WEXITSTATUS(status) == 1) {
    FileChoice c;
    c.outcome = FileChoice::Outcome::Cancelled;
    return c;
  }
  if (WEXITSTATUS(status) != 0)
    return unavailable("the file dialog failed (exit " + std::to_string(WEXITSTATUS(status)) + ")");
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  // What remains must be a single absolute path. A line break still inside it after the trimming
  // means more than one line was printed, and that is refused.
  if (answer.empty() || answer.size() > kMaxAnswer || answer.front() != '/' ||
      answer.find('\0') != std::string::npos || answer.find('\n') != std::string::npos)
    return unavailable("the file dialog gave no usable path");
  FileChoice c;
  c.outcome = FileChoice::Outcome::Chosen;
  c.path = answer;
  return c;
}

class ZenityFileChooser : public FileChooser {
 public:
  explicit ZenityFileChooser(std::string program) : program_(std::move(program)) {}
  std::shared_future<FileChoice> ask(const FileRequest& request) override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      return ready(unavailable("there is no display for a file dialog"));
    std::string exe = findProgram(program_);
    if (exe.empty()) return ready(unavailable(program_ + " is not installed"));
    // Shared with the thread, because the promise has to outlive this call; the arguments are
    // copied into the thread for the same reason.
    auto promise = std::make_shared<std::promise<FileChoice>>();
    std::shared_future<FileChoice> answer = promise->get_future().share();
    std::vector<std::string> args = zenityArguments(request, exe);
    // The dialog waits for the player; the game goes on meanwhile. The thread touches
    // nothing of the game: it only fills the promise.
    std::thread([promise, args] { promise->set_value(runDialog(args)); }).detach();
    return answer;
  }

 private:
  std::string program_;
};

#endif

// Answers each request at once with the same reason, so callers need no special case where dialogs
// are impossible.
class NoFileChooser : public FileChooser {
 public:
  explicit NoFileChooser(std::string why) : why_(std::move(why)) {}
  std::shared_future<FileChoice> ask(const FileRequest&) override {
    return ready(unavailable(why_));
  }

 private:
  std::string why_;
};

std::unique_ptr<FileChooser>& current() {
  static std::unique_ptr<FileChooser> c;
  return c;
}

}  // namespace

std::unique_ptr<FileChooser> makeZenityFileChooser(std::string program) {
#ifdef __EMSCRIPTEN__
  return makeNoFileChooser(program + " does not run in a browser");
#else
  return std::make_unique<ZenityFileChooser>(std::move(program));
#endif
}
std::unique_ptr<FileChooser> makeNoFileChooser(std::string why) {
  return std::make_unique<NoFileChooser>(std::move(why));
}

FileChooser& fileChooser() {
  // Also reached after setFileChooser was given null, which therefore brings the default back.
  // There is no lock around the check and the creation.
  if (!current()) current() = makeZenityFileChooser();
  return *current();
}
void setFileChooser(std::unique_ptr<FileChooser> chooser) {
  // The previous chooser is destroyed here, so references obtained from fileChooser() earlier
  // become invalid. A dialog already open still delivers its answer, since its thread holds its
  // own promise and arguments.
  current() = std::move(chooser);
}

}  // namespace eng
