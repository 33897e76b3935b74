#pragma once
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/render/Picture.h"
#include "engine/render/ScreenCapture.h"

namespace eng {

// The device's picture gallery: the camera-roll folder, named albums, and the index that
// makes a new picture show up in the gallery apps.
class Gallery {
 public:
  virtual ~Gallery() = default;
  // The folder where screenshots of the camera roll are kept.
  virtual std::filesystem::path cameraRollFolder() = 0;
  // Tells the gallery index about a picture written into the camera roll.
  virtual void announceFile(const std::filesystem::path& file) = 0;
  // Files a picture as PNG into an album under fileName. Returns the name of the permission
  // state the gallery found ("Granted", "Denied", ...), empty when it has none. A failed
  // write is logged by the gallery itself.
  virtual std::string saveImage(const CapturedImage& image, const std::string& album,
                                const std::string& fileName) = 0;
  // The folder of an album; empty when the album name cannot be one.
  virtual std::filesystem::path albumDirectory(const std::string& album) = 0;
  // Files a picture with alpha as PNG into an album under a new name: stem + ".png", or
  // stem + "-2.png", "-3.png", ... when that is taken, so an earlier picture is never
  // replaced. Returns the file name used; empty, with the reason in plain words in *error,
  // when it was not saved.
  virtual std::string addPicture(const RgbaImage& image, const std::string& album,
                                 const std::string& stem, std::string* error) = 0;
};

// An album or file name is one plain path part: not empty, no separator, not "." or "..".
// Anything else could reach outside the pictures folder.
bool isPlainName(const std::string& name);

// Desktop: the pictures folder of the application (Application::picturesPath()); the camera
// roll is its "Screenshots" folder and each album a folder of its own. Nothing to announce:
// desktop viewers read the folders themselves.
std::unique_ptr<Gallery> makeDesktopGallery();

// The gallery of the current engine's services; the desktop one unless another was
// installed there.
Gallery& gallery();
template <>
struct ServiceDefault<Gallery> {
  static std::unique_ptr<Gallery> make() { return makeDesktopGallery(); }
};

// Test double: keeps every saved picture in memory and writes nothing, except that the
// camera roll is a real folder the test chooses.
class RecordingGallery : public Gallery {
 public:
  struct Saved {
    std::string album, fileName;
    CapturedImage image;
  };
  std::filesystem::path cameraRollFolder() override { return cameraRoll; }
  void announceFile(const std::filesystem::path& file) override { announced.push_back(file); }
  std::string saveImage(const CapturedImage& image, const std::string& album,
                        const std::string& fileName) override {
    saved.push_back({album, fileName, image});
    return permissionState;
  }
  std::filesystem::path albumDirectory(const std::string& album) override {
    albumsAsked.push_back(album);
    return albumRoot.empty() ? std::filesystem::path() : albumRoot / album;
  }

  std::string addPicture(const RgbaImage& image, const std::string& album, const std::string& stem,
                         std::string* error) override {
    if (!failWith.empty()) {
      if (error) *error = failWith;
      return {};
    }
    std::string name = stem + ".png";
    for (int n = 2; std::any_of(added.begin(), added.end(), [&](const Added& a) {
           return a.album == album && a.fileName == name;
         });
         ++n)
      name = stem + "-" + std::to_string(n) + ".png";
    added.push_back({album, name, image});
    return name;
  }

  struct Added {
    std::string album, fileName;
    RgbaImage image;
  };
  std::vector<Added> added;
  std::string failWith;  // when set, addPicture fails with this reason
  std::filesystem::path cameraRoll;
  std::filesystem::path albumRoot;
  std::string permissionState = "Granted";
  std::vector<std::filesystem::path> announced;
  std::vector<Saved> saved;
  std::vector<std::string> albumsAsked;
};

}  // namespace eng
