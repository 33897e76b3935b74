/*
 * Paints small sprites onto one page and writes it to a temporary folder with a manifest
 * describing each sprite. add() only records an entry; write() calls the pixel functions, so
 * whatever they capture must live until then. The folder is deleted with the object, which must
 * therefore outlive any use of the returned path.
 */
#include "tests/support/TestAtlas.h"

#include <lumidoll/settings.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/platform/Files.h"

namespace eng::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumidoll-tmp-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestAtlas::TestAtlas() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumidoll-atlas-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  dir_ = pattern;
}

TestAtlas::~TestAtlas() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

TestAtlas& TestAtlas::add(const std::string& name, int w, int h,
                          std::function<Color(int, int)> pixel, float ppu, Vec2 pivot,
                          const float* border) {
  Entry e{name, w, h, std::move(pixel), ppu, pivot, {0, 0, 0, 0}};
  // Only x is tested: a negative one puts the pivot at the centre, so a 5 x 4 sprite gets (2.5,
  // 2).
  if (pivot.x < 0) e.pivot = {w / 2.0f, h / 2.0f};
  if (border)
    for (int i = 0; i < 4; ++i) e.border[i] = border[i];
  entries_.push_back(std::move(e));
  return *this;
}

std::filesystem::path TestAtlas::write() {
  // Empty pixels around each sprite and at the page's edges. Sprites 4 and 6 wide give a page 2 +
  // 4 + 2 + 6 + 2 = 16 wide, with the sprites at x = 2 and x = 8.
  constexpr int kGap = 2;
  int pageW = kGap, pageH = 1;
  for (auto& e : entries_) {
    pageW += e.w + kGap;
    pageH = std::max(pageH, e.h + 2 * kGap);
  }
  RgbaImage page;
  page.width = pageW;
  page.height = pageH;
  page.rgba.assign(size_t(pageW) * pageH * 4, 0);
  nlohmann::json manifest;
  manifest["pages"] = {"atlas0.png"};
  // An explicit object, so that an atlas without sprites writes {} rather than null.
  manifest["sprites"] = nlohmann::json::object();
  manifest["catalogues"] = nlohmann::json::object();
  int x = kGap;
  uint8_t* px = page.rgba.data();
  for (auto& e : entries_) {
    for (int yy = 0; yy < e.h; ++yy)
      for (int xx = 0; xx < e.w; ++xx) {
        Color c = e.pixel(xx, yy);
        // Rows run from the top, four bytes a pixel; the size_t casts keep the offset from
        // overflowing int on a large page.
        uint8_t* p = px + (size_t(yy + kGap) * pageW + size_t(x + xx)) * 4;
        p[0] = uint8_t(Color::toByte(c.r));
        p[1] = uint8_t(Color::toByte(c.g));
        p[2] = uint8_t(Color::toByte(c.b));
        p[3] = uint8_t(Color::toByte(c.a));
      }
    manifest["sprites"][e.name] = {
        {"page", 0},    {"x", x},
        {"y", kGap},    {"w", e.w},
        {"h", e.h},     {"pivot", {e.pivot.x, e.pivot.y}},
        {"ppu", e.ppu}, {"border", {e.border[0], e.border[1], e.border[2], e.border[3]}}};
    x += e.w + kGap;
  }
  // Written by the backend's own codec: no engine needs to exist yet.
  std::string error;
  std::vector<uint8_t> png = makeSdlImageCodec()->encodeRgba(page, &error);
  if (png.empty()) throw std::runtime_error("the test atlas could not be encoded: " + error);
  if (!files::writeWhole(dir_ / "atlas0.png",
                         std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                         &error))
    throw std::runtime_error(error);
  files::writeWhole(dir_ / "manifest.json", manifest.dump(1));
  // Texts and sounds come from the build's art.
  const char* env = std::getenv("LUMIDOLL_ASSETS");
  // An unset or an empty variable both fall back to the built-in folder.
  std::filesystem::path art = env && *env ? env : lumi::settings::kAssetDir;
  for (const char* f : {"font.ttf", "font_bold.ttf", "click.wav"}) {
    std::error_code ec;
    // Files absent from the art folder are skipped, and those already here are kept, so write()
    // can run again. Removing the folder later deletes the links, not the art they point to.
    if (std::filesystem::exists(art / f) && !std::filesystem::exists(dir_ / f))
      std::filesystem::create_symlink(art / f, dir_ / f, ec);
  }
  return dir_;
}

}  // namespace eng::test
