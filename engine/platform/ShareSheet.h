#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Services.h"

namespace eng {

// What is handed to the system share sheet.
struct ShareRequest {
  struct Attachment {
    std::filesystem::path path;
    std::string mimeType;  // empty: the system guesses
  };
  std::string text, title, subject;
  std::vector<Attachment> files;

  ShareRequest& setText(std::string t) {
    text = std::move(t);
    return *this;
  }
  ShareRequest& setTitle(std::string t) {
    title = std::move(t);
    return *this;
  }
  ShareRequest& setSubject(std::string s) {
    subject = std::move(s);
    return *this;
  }
  ShareRequest& addFile(std::filesystem::path p, std::string mime = {}) {
    files.push_back({std::move(p), std::move(mime)});
    return *this;
  }
};

// The system share sheet. Opening is fire and forget: the outcome never comes back.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void open(const ShareRequest& request) = 0;
};

// Desktop: there is no share sheet, so the request is written whole as JSON to
// "share_request.json" in the temporary cache folder, and the folder holding the first
// attachment is opened in the file manager (through the application's URL opener), from
// where the player can hand the picture to any program. A missing attachment is reported
// and nothing is opened.
std::unique_ptr<ShareSheet> makeDesktopShareSheet();

// "file://" address of an absolute path, with every byte outside the unreserved set and "/"
// percent-encoded.
std::string fileUrl(const std::filesystem::path& path);

// The share sheet of the current engine's services; the desktop one unless another was
// installed there.
ShareSheet& shareSheet();
template <>
struct ServiceDefault<ShareSheet> {
  static std::unique_ptr<ShareSheet> make() { return makeDesktopShareSheet(); }
};

// Test double: records every request, opens nothing.
class RecordingShareSheet : public ShareSheet {
 public:
  void open(const ShareRequest& request) override { opened.push_back(request); }
  std::vector<ShareRequest> opened;
};

}  // namespace eng
