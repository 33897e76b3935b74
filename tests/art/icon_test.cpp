// The application icon the generator draws for the desktop and for the game's window:
// every size a desktop looks up, square, clear in the rounded corners, opaque in the
// middle and holding a drawn face, not a flat tile.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "lumidoll/art/figure_layout.h"

namespace fs = std::filesystem;

TEST(AppIcon, EveryDesktopSizeAndTheWindowIconAreDrawnSquareTiles) {
  std::vector<std::pair<fs::path, int>> icons{
      {fs::path(LUMI_TEST_ASSET_DIR) / lumi::art::kWindowIconFile, lumi::art::kWindowIconSize}};
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    std::string px = std::to_string(size);
    icons.emplace_back(fs::path(LUMI_TEST_ICON_DIR) / "hicolor" / (px + "x" + px) / "apps" /
                           (std::string(LUMI_TEST_APP_ID) + ".png"),
                       size);
  }
  for (const auto& [file, size] : icons) {
    SCOPED_TRACE(file);
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << file;
    ASSERT_EQ(cairo_image_surface_get_width(s), size);
    ASSERT_EQ(cairo_image_surface_get_height(s), size);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    auto at = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x]; };
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(at(x, y) >> 24, 0u) << "corner " << x << "," << y;
    EXPECT_EQ(at(size / 2, size / 2) >> 24, 255u);
    // The tile's gradient runs top to bottom, so a row of it is one colour; the row
    // through the eyes crosses hair, skin, eyes and blush.
    std::set<uint32_t> row;
    for (int x = 0; x < size; ++x) row.insert(at(x, size / 2));
    EXPECT_GE(row.size(), 10u);
    cairo_surface_destroy(s);
  }
}
