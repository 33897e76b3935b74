// A sprite drawn enlarged comes from its denser twin ("<name>@2x"), placed by the pivots the
// two share (they are trimmed apart), mirrored like the sprite; drawn at its own size, or
// when the twin's page cannot be had, from the sprite itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/platform/Files.h"
#include "engine/render/Atlas.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TestAtlas.h"

namespace eng::test {
namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// "fig": 4 x 4 red at 50 pixels per unit, pivot (1, 4); its twin 5 x 8 blue at 100, pivot
// (1, 8): the twin reaches half a sprite pixel less far left and right than the sprite.
// `twinPage` moves the twin onto another page of the manifest ("gone.png", which is not
// there).
std::filesystem::path figureAtlas(TestAtlas& atlas, bool twinOnAMissingPage = false) {
  atlas.add("fig", 4, 4, [](int, int) { return kRed; }, 50, {1, 4});
  atlas.add("fig@2x", 5, 8, [](int, int) { return kBlue; }, 100, {1, 8});
  atlas.addSolid("other@2x", 2, 2, kBlue, 100);  // no sprite "other": a name, nothing more
  std::filesystem::path dir = atlas.write();
  if (twinOnAMissingPage) {
    auto manifest = nlohmann::json::parse(*files::read(dir / "manifest.json"));
    manifest["pages"].push_back("gone.png");
    manifest["onDemandPages"] = {1};
    manifest["sprites"]["fig@2x"]["page"] = 1;
    files::writeWhole(dir / "manifest.json", manifest.dump(1));
  }
  return dir;
}

// Draws `fig` into dst on black and gives the row y = 14 of the first 24 pixels as letters:
// 'r' red, 'b' blue, '.' black, '?' anything else.
std::string drawnRow(SdlRenderer2D& r2d, SDL_Renderer* sdl, const Rect& dst) {
  r2d.beginFrame();
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  r2d.drawSprite(*Atlas::instance().find("fig"), dst, Color::white(), nullptr);
  std::vector<uint8_t> px(24 * 4);
  SDL_Rect row{0, 14, 24, 1};
  if (SDL_RenderReadPixels(sdl, &row, SDL_PIXELFORMAT_RGBA32, px.data(), 24 * 4) != 0)
    throw std::runtime_error(std::string("the pixels could not be read: ") + SDL_GetError());
  std::string out;
  for (int x = 0; x < 24; ++x) {
    const uint8_t* p = &px[size_t(x) * 4];
    out += p[0] > 200 && p[1] < 50 && p[2] < 50   ? 'r'
           : p[2] > 200 && p[0] < 50 && p[1] < 50 ? 'b'
           : p[0] < 50 && p[1] < 50 && p[2] < 50  ? '.'
                                                  : '?';
  }
  return out;
}

TEST(DenseTwins, TheManifestLinksASpriteToItsDenserTwinOnly) {
  TestAtlas atlas;
  HeadlessApp app({.assetDir = figureAtlas(atlas)});
  const Atlas& a = Atlas::instance();
  ASSERT_NE(a.find("fig"), nullptr);
  EXPECT_EQ(a.find("fig")->denser, a.find("fig@2x"));
  EXPECT_EQ(a.find("fig@2x")->denser, nullptr);
  EXPECT_EQ(a.find("other@2x")->denser, nullptr);
}

TEST(DenseTwins, AnEnlargedSpriteIsDrawnFromItsTwinWhereTheirPivotsMeet) {
  TestAtlas atlas;
  HeadlessApp app({.assetDir = figureAtlas(atlas)});
  SdlRenderer2D& r2d = SdlFrame::current()->renderer2D();
  SDL_Renderer* sdl = app.platform().renderer();
  struct Case {
    const char* what;
    Rect dst;
    const char* row;
  };
  // Enlarged twice, the pivot lands at x = 12: the twin covers 11..15, the sprite 10..17.
  const Case cases[] = {
      {"at its own size", {10, 12, 4, 4}, "..........rrrr.........."},
      {"enlarged", {10, 10, 8, 8}, "...........bbbbb........"},
      // Mirrored about x = 14: the pivot at 16, the twin over 12..16.
      {"enlarged and mirrored", {18, 10, -8, 8}, "............bbbbb......."},
      {"shrunk", {10, 14, 2, 2}, "..........rr............"},
  };
  for (const Case& c : cases) EXPECT_EQ(drawnRow(r2d, sdl, c.dst), c.row) << c.what;
}

TEST(DenseTwins, ATwinWhosePageCannotBeHadLeavesTheSpriteDrawnEnlarged) {
  TestAtlas atlas;
  HeadlessApp app({.assetDir = figureAtlas(atlas, true)});
  SdlRenderer2D& r2d = SdlFrame::current()->renderer2D();
  SDL_Renderer* sdl = app.platform().renderer();
  EXPECT_EQ(drawnRow(r2d, sdl, {10, 10, 8, 8}), "..........rrrrrrrr......");
}

}  // namespace
}  // namespace eng::test
