/*
 * Answers what the program is, whether it has been asked to quit, and where its data lives. The
 * paths sit in one process-wide state that configurePaths fills; the path getters go through
 * dataRoot, which fills it with the XDG defaults if nothing has. The version override and the URL
 * opener come from the current engine's services instead, so setVersion and OpenURL need an engine
 * to be current.
 */
#include "engine/platform/Application.h"

#include <cstdlib>
#include <lumidoll/settings.h>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {
struct AppState {
  fs::path root;
  fs::path cache;
  fs::path pictures;
  bool quit = false;
};
AppState& app() {
  static AppState s;
  return s;
}

// A variable set to empty text counts as unset. With XDG_DATA_HOME unset and HOME=/home/u, the
// data root becomes /home/u/.local/share/lumidoll; without HOME it starts at /tmp.
fs::path envDir(const char* var, const char* homeFallback) {
  if (const char* v = std::getenv(var); v && *v) return fs::path(v);
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / homeFallback;
}

// A failure is logged rather than thrown, so the caller carries on with a path that may not exist.
// A directory that is already there is no error.
void makeDir(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  if (ec) Log::error("cannot create directory " + p.string() + ": " + ec.message());
}
}  // namespace

namespace {
// Another version text for the current engine (tests of the update check).
struct VersionOverride {
  std::string version;
};
}  // namespace

std::string Application::version() {
  const VersionOverride* o =
      Engine::hasCurrent() ? Engine::current().services().find<VersionOverride>() : nullptr;
  return o && !o->version.empty() ? o->version : ::lumi::settings::kVersion;
}
void Application::setVersion(std::string v) {
  Engine::current().services().get<VersionOverride>().version = std::move(v);
}
std::string Application::productName() { return ::lumi::settings::kProductName; }
RuntimePlatform Application::platform() {
#ifdef __ANDROID__
  return RuntimePlatform::Android;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

void Application::Quit() {
  app().quit = true;
  if (Engine::hasCurrent()) Engine::current().requestQuit();
}
bool Application::quitRequested() {
  // The process-wide flag counts only while no engine is current.
  return Engine::hasCurrent() ? Engine::current().quitRequested() : app().quit;
}

void Application::configurePaths(const std::optional<fs::path>& dataDir) {
  auto& s = app();
  if (dataDir) {
    // Made absolute so that a later change of working directory does not move the data.
    s.root = fs::absolute(*dataDir);
    s.cache = s.root / "cache";
    s.pictures = s.root / "pictures";
  } else {
    s.root = envDir("XDG_DATA_HOME", ".local/share") / "lumidoll";
    s.cache = envDir("XDG_CACHE_HOME", ".cache") / "lumidoll";
    s.pictures = envDir("XDG_PICTURES_DIR", "Pictures");
  }
  // Creates the root on the way, which prefsFile relies on.
  makeDir(s.root / "files");
  makeDir(s.cache);
}

fs::path Application::dataRoot() {
  if (app().root.empty()) configurePaths(std::nullopt);
  return app().root;
}
std::string Application::persistentDataPath() { return (dataRoot() / "files").string(); }
std::string Application::temporaryCachePath() {
  // Called for its effect: it makes sure the paths are configured.
  dataRoot();
  return app().cache.string();
}
fs::path Application::picturesPath() {
  dataRoot();
  return app().pictures;
}
fs::path Application::prefsFile() { return dataRoot() / "prefs.json"; }

bool LoggingUrlOpener::open(const std::string& url) {
  Log::info("would open " + url);
  return true;
}
bool NoUrlOpener::open(const std::string& url) {
  Log::error("there is no system handler for addresses here: " + url);
  return false;
}

void Application::OpenURL(const std::string& url) {
  if (!Engine::current().services().get<UrlOpener>().open(url))
    Log::error("could not open the address " + url);
}

}  // namespace eng
