#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Where the generated art lives: the atlas pages, the manifest, the fonts and the sounds.
// The presentation layer sets it for its engine at start-up.
class Assets {
 public:
  static const std::filesystem::path& dir();
  static void setDir(std::filesystem::path dir);
  // A file in the asset folder.
  static std::filesystem::path path(std::string_view file) { return dir() / file; }

  // The places an art folder may be. A folder counts when it holds the manifest.
  struct Search {
    // $LUMIDOLL_ASSETS: when set, the only place looked, so that a wrong value shows.
    std::optional<std::filesystem::path> overrideDir;
    // The running binary; an installed one finds "../share/lumidoll" beside its "bin/".
    std::filesystem::path executable;
    // The folder the build generated, for a binary run from its build tree.
    std::filesystem::path buildDir;
  };
  struct Found {
    std::optional<std::filesystem::path> dir;
    std::vector<std::filesystem::path> looked;  // in the order tried
  };
  // The environment, the running binary and the build's own folder.
  static Search defaultSearch();
  static Found locate(const Search& search);
  // The error for a search that found nothing: every place looked, and how to point at one.
  static std::string notFoundMessage(const Found& found);
};

}  // namespace eng
