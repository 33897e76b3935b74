#pragma once
#include <optional>
#include <string>

// Finds pictures the game saved into its gallery album.
class GetPicture {
 public:
  // The last ".png" file listed in the album's folder (in the order the file system lists
  // it, subfolders not searched); nothing when there is none.
  static std::optional<std::string> GetLastPicturePath();
};
