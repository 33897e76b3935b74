#pragma once
#include <filesystem>
#include <string_view>

namespace eng {

// Where the generated art lives: the atlas pages, the manifest, the fonts and the sounds.
// The presentation layer sets it at start-up (LUMIDOLL_ASSETS overrides the build's folder).
class Assets {
 public:
  static const std::filesystem::path& dir();
  static void setDir(std::filesystem::path dir);
  // A file in the asset folder.
  static std::filesystem::path path(std::string_view file) { return dir() / file; }
};

}  // namespace eng
