#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/UrlOpener.h"

namespace eng {

enum class RuntimePlatform { LinuxPlayer, Android };

// Application services: identity, paths, quitting and outside pages.
class Application {
 public:
  static std::string version();
  // Another version text for the current engine (tests of the update check); empty: the
  // build's.
  static void setVersion(std::string v);
  static std::string productName();
  static RuntimePlatform platform();
  static bool isMobilePlatform() { return platform() == RuntimePlatform::Android; }

  // Quits after the current frame; the quit notice reaches every component first.
  static void Quit();
  static bool quitRequested();

  // Where everything is kept. With a data directory (--data-dir) everything lies under it;
  // otherwise the XDG directories are used. Creates the folders it names.
  static void configurePaths(const std::optional<std::filesystem::path>& dataDir);
  static std::filesystem::path dataRoot();
  // The private data directory, without a trailing separator (".../files").
  static std::string persistentDataPath();
  static std::string temporaryCachePath();
  static std::filesystem::path picturesPath();
  static std::filesystem::path prefsFile();

  // Through the current engine's URL opener (a service the backend installs).
  static void OpenURL(const std::string& url);
};

}  // namespace eng
