/*
 * Shares on a desktop by writing the request out as JSON and then opening the folder of its first
 * attachment. The write comes first and its failure is only logged, so the folder can still open.
 * A request without attachments ends after the write. fileUrl turns the folder's path into the
 * address given to the URL opener.
 */
#include "engine/platform/ShareSheet.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace eng {
namespace fs = std::filesystem;

std::string fileUrl(const fs::path& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  // Unsigned, so that a byte above 127 still gives a hex index from 0 to 15. A space (0x20)
  // becomes "%20"; a two-byte UTF-8 letter becomes two escapes.
  for (unsigned char ch : path.string()) {
    bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                 ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/';
    if (plain) {
      out += char(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out;
}

namespace {
class DesktopShareSheet : public ShareSheet {
 public:
  void open(const ShareRequest& request) override {
    nlohmann::ordered_json j;
    j["text"] = request.text;
    j["title"] = request.title;
    j["subject"] = request.subject;
    j["files"] = nlohmann::ordered_json::array();
    for (const auto& f : request.files)
      j["files"].push_back({{"path", f.path.string()}, {"mimeType", f.mimeType}});
    fs::path out = fs::path(Application::temporaryCachePath()) / "share_request.json";
    std::string error;
    // Replace bytes that are not UTF-8 rather than throw: the texts may hold anything.
    if (!files::writeWhole(
            out, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", &error))
      Log::error("the share request could not be written: " + error);
    if (request.files.empty()) return;
    const fs::path& first = request.files.front().path;
    std::error_code ec;
    if (!fs::is_regular_file(first, ec)) {
      Log::error("the file to share does not exist: " + first.string());
      return;
    }
    // Made absolute before the parent is taken, as a bare "a.png" has an empty parent path.
    Application::OpenURL(fileUrl(fs::absolute(first, ec).parent_path()));
  }
};
}  // namespace

std::unique_ptr<ShareSheet> makeDesktopShareSheet() {
  return std::make_unique<DesktopShareSheet>();
}

ShareSheet& shareSheet() {
  return Engine::current().services().get<ShareSheet>();
}

}  // namespace eng
