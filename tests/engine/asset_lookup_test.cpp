// Where the game looks for its art: the override alone, else beside an installed binary,
// else the build's own folder; only a folder with the manifest counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Assets.h"

using eng::Assets;
namespace fs = std::filesystem;

namespace {

// Real folders for the lookup to probe, under a root carrying the process id so that test
// processes running side by side do not share one. The other paths are built from root, so it must
// stay the first member.
struct Tree {
  fs::path root = fs::temp_directory_path() / ("lumi_test_assets_" + std::to_string(::getpid()));
  fs::path installed = root / "prefix/share/lumidoll";
  // No binary is created here or at bareExe: the lookup must reach share/lumidoll from the path
  // alone.
  fs::path installedExe = root / "prefix/bin/lumidoll";
  fs::path build = root / "build/assets";
  fs::path bare = root / "bare/share/lumidoll";  // a data folder without a manifest
  fs::path bareExe = root / "bare/bin/lumidoll";
  fs::path absent = root / "nowhere";
  Tree() {
    // Clears what a crashed run with the same process id may have left; a stale manifest would
    // change the results.
    fs::remove_all(root);
    for (const fs::path& d : {installed, build, bare}) fs::create_directories(d);
    std::ofstream(installed / "manifest.json") << "{}";
    std::ofstream(build / "manifest.json") << "{}";
    std::ofstream(bare / "atlas0.png") << "";
  }
  ~Tree() { fs::remove_all(root); }
};

}  // namespace

TEST(AssetLookup, TriesThePlacesInOrderAndTakesTheFirstWithAManifest) {
  Tree t;
  struct Case {
    const char* what;
    Assets::Search search;
    std::optional<fs::path> found;
    std::vector<fs::path> looked;
  };
  // Each search gives override, binary and build folder, in that order. looked must match exactly,
  // which shows where the search stops: in the first case the build folder has a manifest too, yet
  // is not listed.
  const Case cases[] = {
      {"installed data wins over the build folder", {std::nullopt, t.installedExe, t.build},
       t.installed, {t.installed}},
      {"a binary with no data beside it falls back to the build folder", {std::nullopt, t.bareExe, t.build},
       t.build, {t.bare, t.build}},
      {"an unknown binary location goes straight to the build folder", {std::nullopt, {}, t.build},
       t.build, {t.build}},
      {"the override is taken as it is", {t.build, t.bareExe, t.absent}, t.build, {t.build}},
      {"a wrong override is not papered over by other places", {t.absent, t.installedExe, t.build},
       std::nullopt, {t.absent}},
      {"nothing anywhere", {std::nullopt, t.bareExe, t.absent}, std::nullopt, {t.bare, t.absent}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = Assets::locate(c.search);
    EXPECT_EQ(f.dir, c.found);
    EXPECT_EQ(f.looked, c.looked);
  }
}

TEST(AssetLookup, TheErrorNamesEveryPlaceAndTheOverride) {
  Tree t;
  // The two places fail differently: bare exists but holds no manifest, absent does not exist.
  auto f = Assets::locate({std::nullopt, t.bareExe, t.absent});
  ASSERT_FALSE(f.dir);
  std::string text = Assets::notFoundMessage(f);
  EXPECT_NE(text.find(t.bare.string() + " or " + t.absent.string()), std::string::npos) << text;
  EXPECT_NE(text.find("manifest.json"), std::string::npos) << text;
  EXPECT_NE(text.find("LUMIDOLL_ASSETS"), std::string::npos) << text;
}

TEST(AssetLookup, TheRunningBinaryIsKnown) {
  auto s = Assets::defaultSearch();
  // The test binary's own file name, so renaming that build target breaks this check.
  EXPECT_EQ(s.executable.filename(), "test_engine");
  EXPECT_FALSE(s.buildDir.empty());
}
