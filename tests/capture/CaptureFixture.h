#pragma once
// The real game scene with the platform's gallery, permissions and share sheet replaced by
// doubles (or kept on the desktop ones) and brought to the finished look.
#include <filesystem>
#include <regex>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/Permissions.h"
#include "engine/platform/ShareSheet.h"
#include "tests/shell/ShellFixture.h"

namespace lumi::test {

struct CaptureTest : ShellTest {
  // The game scene in the finished look, its buttons shown.
  void openFinishedLook() {
    open("GameScene");
    control().ReadytoFinal();
    app->frames(3);
    app->seconds(1.1);
    ASSERT_TRUE(shown("Canvas/moreBtn"));
  }

  static std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      out.push_back(it->path());
    return out;
  }
  // The picture in a PNG file, or nullopt when it is not one.
  static std::optional<eng::CapturedImage> readPng(const std::filesystem::path& file) {
    auto bytes = eng::files::read(file);
    if (!bytes) return std::nullopt;
    return eng::ScreenCapture::decodePng(std::vector<uint8_t>(bytes->begin(), bytes->end()));
  }
};

}  // namespace lumi::test
