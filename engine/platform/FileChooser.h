#pragma once
// Asking the player for a file to write or to read: the desktop's own file dialog where
// there is one, a test double in tests, and the browser's download and file input in a web
// build. The game keeps running while the dialog is open.
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct FileChoice {
  enum class Outcome {
    Chosen,       // path names the file the player chose
    Cancelled,    // the player closed the dialog without choosing
    Unavailable,  // there is no dialog here (error says why); callers fall back on their own
  };
  Outcome outcome = Outcome::Unavailable;
  std::filesystem::path path;
  std::string error;
};

struct FileRequest {
  enum class Purpose { Save, Open };
  Purpose purpose = Purpose::Open;
  std::string title;          // the dialog's title
  std::string suggestedName;  // Save: the file name offered
  std::string filterName;     // e.g. "옷장 파일"
  std::string pattern;        // e.g. "*.json"
  std::filesystem::path startFolder;
  // Open: the most bytes the caller takes from a file. A chooser that hands over a copy of
  // the chosen file (the browser's) copies at most one byte more, enough for the caller to
  // see that the file is too large. 0: no limit.
  std::uintmax_t maxBytes = 0;
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Opens the dialog; the answer comes through the future once the player is done.
  virtual std::shared_future<FileChoice> ask(const FileRequest& request) = 0;
};

// The argument vector of a zenity file dialog for a request (program name first). Every
// text goes in as one argument of its own: nothing is ever read by a shell.
std::vector<std::string> zenityArguments(const FileRequest& request,
                                         const std::string& program = "zenity");

// Desktop: zenity's file dialog, run as a child process with an argument vector, when a
// display is present and the program is found on PATH; otherwise every request is
// Unavailable. The path the dialog prints is taken as data: one absolute path, or nothing.
std::unique_ptr<FileChooser> makeZenityFileChooser(std::string program = "zenity");
// No dialog at all (headless runs): every request is Unavailable.
std::unique_ptr<FileChooser> makeNoFileChooser(std::string why);

// The chooser in use; zenity's until another is set.
FileChooser& fileChooser();
void setFileChooser(std::unique_ptr<FileChooser> chooser);

// Test double: answers every request at once with `answer` and keeps the requests.
class ScriptedFileChooser : public FileChooser {
 public:
  std::shared_future<FileChoice> ask(const FileRequest& request) override {
    asked.push_back(request);
    std::promise<FileChoice> p;
    p.set_value(answer);
    return p.get_future().share();
  }
  FileChoice answer;
  std::vector<FileRequest> asked;
};

}  // namespace eng
