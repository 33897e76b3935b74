// The application icon the generator draws for the desktop, the game's window and the web
// app: every size a desktop looks up, square, clear in the rounded corners, opaque in the
// middle and holding a drawn face, not a flat tile; the web app's full-bleed ("maskable")
// icons opaque to every edge, the drawing above the shoulders inside the circle a launcher
// keeps.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "lumidoll/art/figure_layout.h"

namespace fs = std::filesystem;

namespace {

struct Png {
  cairo_surface_t* s;
  explicit Png(const fs::path& file) : s(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Png() { cairo_surface_destroy(s); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(s); }
  int height() const { return cairo_image_surface_get_height(s); }
  uint32_t at(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(s);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x];
  }
  // Different colours along the row through the eyes: hair, skin, eyes and blush.
  size_t coloursAcrossTheMiddle() const {
    std::set<uint32_t> row;
    for (int x = 0; x < width(); ++x) row.insert(at(x, height() / 2));
    return row.size();
  }
};

}  // namespace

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

TEST(AppIcon, TheWebAppsIconsAreTilesAndFullBleedIconsWithTheHeadInTheSafeZone) {
  const fs::path dir = fs::path(LUMI_TEST_ICON_DIR) / "web";
  struct Case {
    const char* file;
    int size;
    bool fullBleed;
  };
  const Case cases[] = {
      {"icon-32.png", 32, false},           {"icon-192.png", 192, false},
      {"icon-512.png", 512, false},         {"icon-maskable-192.png", 192, true},
      {"icon-maskable-512.png", 512, true}, {"apple-touch-icon.png", 180, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Png png(dir / c.file);
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(png.width(), c.size);
    ASSERT_EQ(png.height(), c.size);
    EXPECT_EQ(png.at(c.size / 2, c.size / 2) >> 24, 255u);
    EXPECT_GE(png.coloursAcrossTheMiddle(), 10u);
    if (!c.fullBleed) {
      EXPECT_EQ(png.at(0, 0) >> 24, 0u);
      EXPECT_EQ(png.at(c.size - 1, c.size - 1) >> 24, 0u);
      continue;
    }
    // Opaque to every edge: a launcher's mask may take any shape out of it.
    int clear = 0;
    for (int i = 0; i < c.size; ++i)
      for (auto [x, y] : {std::pair{i, 0}, {i, c.size - 1}, {0, i}, {c.size - 1, i}})
        clear += (png.at(x, y) >> 24) != 255u;
    EXPECT_EQ(clear, 0) << "edge pixels not opaque";
    // Above the shoulders, outside the kept circle (40% of the side about the centre) there
    // is only the tile's ground, whose gradient makes each row one colour: no hair, no heart
    // is cut off by a round mask.
    const double keep = 0.4 * c.size + 1, mid = c.size / 2.0;
    int drawnOutside = 0;
    for (int y = 0; y < c.size / 2; ++y)
      for (int x = 0; x < c.size; ++x) {
        double dx = x + 0.5 - mid, dy = y + 0.5 - mid;
        if (dx * dx + dy * dy > keep * keep && png.at(x, y) != png.at(0, y)) ++drawnOutside;
      }
    EXPECT_EQ(drawnOutside, 0) << "pixels of the drawing outside the safe zone";
  }
}
