/*
 * Saves pictures as PNG files under the application's pictures folder, one subfolder per album.
 * Both saving methods get the folder from albumDirectory, where an empty path means a refused
 * name, then create it and settle on a free file name. They answer differently: saveImage logs a
 * failure and still returns the permission state, while addPicture returns the name used, or an
 * empty string with the reason. The object keeps no state between calls.
 */
#include "engine/platform/Gallery.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace eng {
namespace fs = std::filesystem;

bool isPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A backslash is refused too, though POSIX allows it in a name, and so is a NUL byte, which
  // would end the name early in a C call.
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

namespace {
class DesktopGallery : public Gallery {
 public:
  fs::path cameraRollFolder() override { return Application::picturesPath() / "Screenshots"; }
  void announceFile(const fs::path&) override {}

  std::string saveImage(const CapturedImage& image, const std::string& album,
                        const std::string& fileName) override {
    fs::path dir = albumDirectory(album);
    if (dir.empty() || !isPlainName(fileName)) {
      Log::error("the picture was not saved: \"" + album + "/" + fileName +
                 "\" is not a plain album and file name");
      // The result speaks of permission, not of success, so a refused name also gives "Granted"
      // and only the log tells of it.
      return kGranted;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string error;
    fs::path file = files::unusedPath(dir, fileName);  // never over an earlier picture
    if (ec)
      Log::error("the album folder " + dir.string() + " cannot be made: " + ec.message());
    else if (!ScreenCapture::savePng(image, file, &error))
      Log::error("the picture " + file.string() + " was not saved: " + error);
    return kGranted;  // a desktop needs no permission for its own pictures folder
  }

  std::string addPicture(const RgbaImage& image, const std::string& album, const std::string& stem,
                         std::string* error) override {
    auto fail = [&](const std::string& why) {
      Log::error("the picture was not saved: " + why);
      if (error) *error = why;
      return std::string();
    };
    fs::path dir = albumDirectory(album);
    // Checked with the extension on, as the name will stand on disk, and before any encoding or
    // folder making.
    if (dir.empty() || !isPlainName(stem + ".png")) return fail("the album or file name is not plain");
    std::vector<uint8_t> png = encodePngRgba(image);
    if (png.empty()) return fail("the picture could not be encoded");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail("the folder " + dir.string() + " cannot be made (" + ec.message() + ")");
    std::string why;
    auto name = files::writeNew(
        dir, stem, ".png",
        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &why);
    if (!name) return fail(why);
    return *name;
  }

  fs::path albumDirectory(const std::string& album) override {
    // The path is only built here; the saving methods create the folder.
    if (!isPlainName(album)) return {};
    return Application::picturesPath() / album;
  }

 private:
  static constexpr const char* kGranted = "Granted";
};
}  // namespace

std::unique_ptr<Gallery> makeDesktopGallery() {
  return std::make_unique<DesktopGallery>();
}

Gallery& gallery() {
  return Engine::current().services().get<Gallery>();
}

}  // namespace eng
