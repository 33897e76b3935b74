/*
 * Looks through the gallery album's folder using error codes instead of exceptions, so an absent
 * folder simply gives no picture.
 */
#include "game/Scripts/GetPicture.h"

#include <lumidoll/settings.h>

#include <filesystem>

#include "engine/platform/Gallery.h"

namespace fs = std::filesystem;

std::optional<std::string> GetPicture::GetLastPicturePath() {
  fs::path dir = eng::gallery().albumDirectory(lumi::settings::kAlbumName);
  std::optional<std::string> last;
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return last;
  // A listing error ends the walk but keeps a match already found.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() == ".png" && !it->is_directory(ec)) last = p.string();
  }
  return last;
}
