/*
 * Finds the folder that holds the game's art and keeps the chosen one with the current engine's
 * services. defaultSearch gathers the candidates, locate tries them in order, and notFoundMessage
 * turns the places tried into an error text. locate does not store what it finds: the folder in
 * use changes only through setDir.
 */
#include "engine/render/Assets.h"

#include <lumidoll/settings.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Engine.h"

namespace eng {
namespace {
// The current engine's art folder.
struct AssetDir {
  std::filesystem::path dir;
};
std::filesystem::path& stored() {
  return Engine::current().services().get<AssetDir>().dir;
}

constexpr const char* kManifest = "manifest.json";
constexpr const char* kOverrideVariable = "LUMIDOLL_ASSETS";

// With an error code, a folder that is absent or unreadable counts as holding no manifest instead
// of throwing.
bool holdsManifest(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / kManifest, ec);
}
}  // namespace

const std::filesystem::path& Assets::dir() {
  return stored();
}
void Assets::setDir(std::filesystem::path dir) {
  stored() = std::move(dir);
}

Assets::Search Assets::defaultSearch() {
  Search s;
  // A variable set to an empty text counts as not set.
  if (const char* env = std::getenv(kOverrideVariable); env && *env) s.overrideDir = env;
  std::error_code ec;
  // Linux names the running binary here, with every symbolic link resolved.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) s.executable = exe;
  s.buildDir = lumi::settings::kAssetDir;
  return s;
}

Assets::Found Assets::locate(const Search& search) {
  Found found;
  auto tryDir = [&found](const std::filesystem::path& dir) {
    found.looked.push_back(dir);
    if (!holdsManifest(dir)) return false;
    found.dir = dir;
    return true;
  };
  if (search.overrideDir) {
    tryDir(*search.overrideDir);
    return found;
  }
  // The first parent_path drops the binary's name, the second its folder: "/opt/game/bin/play"
  // leads to "/opt/game/share/lumidoll".
  if (!search.executable.empty() &&
      tryDir(search.executable.parent_path().parent_path() / "share" / "lumidoll"))
    return found;
  if (!search.buildDir.empty()) tryDir(search.buildDir);
  return found;
}

std::string Assets::notFoundMessage(const Found& found) {
  std::string text = "the game's art was not found: no ";
  text += kManifest;
  text += " in ";
  for (size_t i = 0; i < found.looked.size(); ++i) {
    // Three places read "a, b or c", two read "a or b".
    if (i) text += i + 1 == found.looked.size() ? " or " : ", ";
    text += found.looked[i].string();
  }
  if (found.looked.empty()) text += "any place (none is known)";
  text += "; install the game with its data, or set ";
  text += kOverrideVariable;
  text += " to the folder that holds it";
  return text;
}

}  // namespace eng
