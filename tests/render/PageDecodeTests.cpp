// Atlas pages decoded into buffers and uploaded (as every renderer but the software one loads
// them) hold the same pixels as pages decoded straight into their textures, from PNG pages
// and from their LZ4 form (a damaged LZ4 page read from its PNG instead).
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/backend/lzpage/LzPage.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/Picture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TestAtlas.h"

namespace eng::test {
namespace {

struct PageSize {
  int w, h;
};
// Two pages of the same size decoded side by side in one round, then a larger one alone in the
// next round, which needs more than the round before left in its buffer.
const PageSize kPages[] = {{96, 64}, {96, 64}, {128, 80}};

// Opaque (so that drawing it on black gives it back exactly) and different on every page.
uint8_t channel(int page, int x, int y, int c) {
  switch (c) {
    case 0:
      return uint8_t(x * 5 + page * 85);
    case 1:
      return uint8_t(y * 7 + page * 40);
    case 2:
      return uint8_t((x ^ y) * 3 + page * 120);
    default:
      return 255;
  }
}

enum class Form {
  Png,
  // Pages 0 and 2 only in their LZ4 form; page 1's LZ4 form is listed but missing, so its PNG
  // is read.
  Lz4,
  // As Lz4, but page 0's LZ4 form is damaged and its PNG is there too: the PNG is read.
  DamagedLz4,
};

// A test atlas whose pages are replaced by the patterns above; the pages in onDemand are
// listed as loaded on demand.
std::filesystem::path writePages(TestAtlas& atlas, const std::vector<int>& onDemand = {},
                                 Form form = Form::Png) {
  atlas.addSolid("dot", 2, 2, Color::white());
  std::filesystem::path dir = atlas.write();
  auto codec = makeSdlImageCodec();
  nlohmann::json names = nlohmann::json::array(), lz4Names = nlohmann::json::array();
  for (int p = 0; p < int(std::size(kPages)); ++p) {
    RgbaImage img;
    img.width = kPages[p].w;
    img.height = kPages[p].h;
    img.rgba.resize(size_t(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        for (int c = 0; c < 4; ++c)
          img.rgba[(size_t(y) * img.width + x) * 4 + c] = channel(p, x, y, c);
    std::string error;
    std::vector<uint8_t> png = codec->encodeRgba(img, &error);
    std::string name = "atlas" + std::to_string(p) + ".png";
    if (png.empty() ||
        !files::writeWhole(dir / name,
                           std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                           &error))
      throw std::runtime_error("the test page could not be written: " + error);
    names.push_back(name);
    std::string lz4Name = "atlas" + std::to_string(p) + lzpage::kSuffix;
    lz4Names.push_back(lz4Name);
    if (form != Form::Png && p != 1) {
      std::vector<uint8_t> lz4 = lzpage::encode(img.rgba.data(), img.width, img.height, &error);
      const bool damaged = form == Form::DamagedLz4 && p == 0;
      if (damaged && !lz4.empty()) lz4.back() ^= 0x10;  // a pixel's byte: it decodes, wrong
      if (lz4.empty() ||
          !files::writeWhole(
              dir / lz4Name,
              std::string_view(reinterpret_cast<const char*>(lz4.data()), lz4.size()), &error))
        throw std::runtime_error("the test page could not be written: " + error);
      if (!damaged) std::filesystem::remove(dir / name);
    }
  }
  nlohmann::json manifest = nlohmann::json::parse(*files::read(dir / "manifest.json"));
  manifest["pages"] = names;
  if (form != Form::Png) manifest["lz4Pages"] = lz4Names;
  manifest["onDemandPages"] = onDemand;
  files::writeWhole(dir / "manifest.json", manifest.dump(1));
  return dir;
}

// Draws each page whole and unscaled on black and counts the pixels that differ from its
// pattern.
std::vector<int> wrongPixels(SdlRenderer2D& r2d, SDL_Renderer* sdl) {
  std::vector<int> wrong;
  for (int p = 0; p < int(std::size(kPages)); ++p) {
    const int w = kPages[p].w, h = kPages[p].h;
    r2d.beginFrame();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    Sprite page;
    page.page = p;
    page.rect = {0, 0, float(w), float(h)};
    r2d.drawSprite(page, page.rect, Color::white(), nullptr);
    std::vector<uint8_t> got(size_t(w) * h * 4);
    SDL_Rect all{0, 0, w, h};
    if (SDL_RenderReadPixels(sdl, &all, SDL_PIXELFORMAT_RGBA32, got.data(), w * 4) != 0)
      throw std::runtime_error(std::string("the pixels could not be read: ") + SDL_GetError());
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* px = &got[(size_t(y) * w + x) * 4];
        for (int c = 0; c < 3; ++c)
          if (px[c] != channel(p, x, y, c)) {
            ++n;
            break;
          }
      }
    wrong.push_back(n);
  }
  return wrong;
}

TEST(AtlasPages, BufferedDecodeGivesEveryPageTheSamePixelsAsTheInPlaceOne) {
  for (Form form : {Form::Png, Form::Lz4, Form::DamagedLz4}) {
    SCOPED_TRACE(form == Form::Png   ? "PNG pages"
                 : form == Form::Lz4 ? "LZ4 pages"
                                     : "LZ4 pages, one damaged");
    TestAtlas atlas;
    std::vector<std::string> log;
    const int sink = Log::addSink([&](LogLevel, std::string_view line) { log.emplace_back(line); });
    HeadlessApp app({.assetDir = writePages(atlas, {}, form)});
    ASSERT_EQ(Atlas::instance().pages().size(), std::size(kPages));
    SdlRenderer2D& r2d = SdlFrame::current()->renderer2D();
    SDL_Renderer* sdl = app.platform().renderer();
    const std::vector<int> none(std::size(kPages), 0);

    r2d.releasePages();
    r2d.loadPages();  // straight into the software renderer's textures
    EXPECT_EQ(wrongPixels(r2d, sdl), none) << "wrong pixels per page, decoded in place";

    r2d.releasePages();
    r2d.decodePagesIntoBuffers(true);
    r2d.loadPages();  // into buffers, two pages side by side, then uploaded
    EXPECT_EQ(wrongPixels(r2d, sdl), none) << "wrong pixels per page, decoded into buffers";

    // A page first asked for while drawing is decoded alone, into a buffer of its own.
    r2d.releasePages();
    EXPECT_EQ(wrongPixels(r2d, sdl), none)
        << "wrong pixels per page, each decoded when first drawn";
    Log::removeSink(sink);
    // The damaged page says why, each time it is made, and names the file read instead.
    size_t said = 0;
    for (const auto& line : log) {
      const bool damagedPage = line.find("atlas0.png is read from its PNG") != std::string::npos &&
                               line.find("checksum") != std::string::npos;
      if (damagedPage) ++said;
      EXPECT_TRUE(damagedPage || line.find("atlas") == std::string::npos) << line;
    }
    EXPECT_EQ(said, form == Form::DamagedLz4 ? 3u : 0u);
  }
}

TEST(AtlasPages, OnDemandPagesAreMadeWhenDrawnAndTheLeastRecentlyDrawnGoBeyondTheBudget) {
  TestAtlas atlas;
  HeadlessApp app({.assetDir = writePages(atlas, {1, 2})});
  SdlRenderer2D& r2d = SdlFrame::current()->renderer2D();
  SDL_Renderer* sdl = app.platform().renderer();
  const size_t page1 = 96 * 64 * 4, page2 = 128 * 80 * 4;
  r2d.releasePages();
  r2d.loadPages();
  EXPECT_EQ(r2d.onDemandPageBytes(), 0u) << "the start made a page loaded on demand";

  // Room for the larger page alone: drawing both keeps both while they were drawn lately,
  // then the one drawn longer ago goes, and comes back whole when it is drawn again.
  r2d.limitOnDemandPages(page2);
  const std::vector<int> none(std::size(kPages), 0);
  EXPECT_EQ(wrongPixels(r2d, sdl), none) << "wrong pixels per page, on demand";
  EXPECT_EQ(r2d.onDemandPageBytes(), page1 + page2);
  // Page 1 was drawn a frame before page 2.
  for (uint64_t f = 1; f < SdlRenderer2D::kOnDemandKeepFrames; ++f) r2d.beginFrame();
  EXPECT_EQ(r2d.onDemandPageBytes(), page1 + page2) << "a page drawn a moment ago went";
  r2d.beginFrame();
  EXPECT_EQ(r2d.onDemandPageBytes(), page2) << "page 1 was drawn longer ago and should have gone";
  EXPECT_EQ(wrongPixels(r2d, sdl), none) << "wrong pixels per page, made again";
  for (uint64_t f = 0; f <= SdlRenderer2D::kOnDemandKeepFrames; ++f) r2d.beginFrame();
  EXPECT_EQ(r2d.onDemandPageBytes(), page2);
}

// Pages decoded before a renderer exists (a browser decodes them while its graphics start) are
// the ones the first drawing waits for, and the renderer made next takes them up as they are:
// their files are gone by then here, and they still draw their own pixels.
TEST(AtlasPages, PagesDecodedBeforeTheRendererIsMadeAreTakenUpAsTheyAre) {
  TestAtlas atlas;
  const std::filesystem::path dir = writePages(atlas, {1});
  HeadlessApp app({.assetDir = dir});  // the engine and its atlas; its own renderer is not used
  std::vector<std::string> log;
  const int sink = Log::addSink([&](LogLevel, std::string_view line) { log.emplace_back(line); });
  int decoded = 0;
  while (SdlRenderer2D::decodeNextPageAhead()) ++decoded;
  EXPECT_EQ(decoded, 2) << "pages 0 and 2 are decoded ahead; page 1 is made when drawn";
  std::filesystem::remove(dir / "atlas0.png");
  std::filesystem::remove(dir / "atlas2.png");
  {
    SdlRenderer2D r2d(app.platform().renderer(), dir / "font.ttf", dir / "font_bold.ttf");
    const std::vector<int> none(std::size(kPages), 0);
    EXPECT_EQ(wrongPixels(r2d, app.platform().renderer()), none) << "wrong pixels per page";
  }
  Log::removeSink(sink);
  for (const auto& line : log) EXPECT_EQ(line.find("atlas page"), std::string::npos) << line;
}

}  // namespace
}  // namespace eng::test
