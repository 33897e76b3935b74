// A sprite drawn enlarged comes from its denser twin ("<name>@2x"), placed by the pivots the
// two share (they are trimmed apart), mirrored like the sprite; drawn at its own size, or
// when the twin's page cannot be had, from the sprite itself. The first frame does not wait
// for a twin's page: the frames after it settle to the picture drawn with the page made first.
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
#include "engine/render/SpriteRenderer.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TestAtlas.h"

namespace eng::test {
namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// "fig": 4 x 4 red at 50 pixels per unit, pivot (1, 4); its twin 5 x 8 blue at 100, pivot
// (1, 8): the twin reaches half a sprite pixel less far left and right than the sprite.
// `twin` moves the twin onto an on-demand page of its own: "gone.png", which is not there, or
// "twin.png", a copy of the first page.
enum class TwinPage { Shared, Missing, OnDemand };
std::filesystem::path figureAtlas(TestAtlas& atlas, TwinPage twin = TwinPage::Shared) {
  atlas.add("fig", 4, 4, [](int, int) { return kRed; }, 50, {1, 4});
  atlas.add("fig@2x", 5, 8, [](int, int) { return kBlue; }, 100, {1, 8});
  atlas.addSolid("other@2x", 2, 2, kBlue, 100);  // no sprite "other": a name, nothing more
  std::filesystem::path dir = atlas.write();
  if (twin != TwinPage::Shared) {
    auto manifest = nlohmann::json::parse(*files::read(dir / "manifest.json"));
    const std::string page = twin == TwinPage::Missing ? "gone.png" : "twin.png";
    if (twin == TwinPage::OnDemand)
      std::filesystem::copy_file(dir / manifest["pages"][0].get<std::string>(), dir / page);
    manifest["pages"].push_back(page);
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
  HeadlessApp app({.assetDir = figureAtlas(atlas, TwinPage::Missing)});
  SdlRenderer2D& r2d = SdlFrame::current()->renderer2D();
  SDL_Renderer* sdl = app.platform().renderer();
  EXPECT_EQ(drawnRow(r2d, sdl, {10, 10, 8, 8}), "..........rrrrrrrr......");
}

// Red and blue pixels of the screen, as it is, counted.
struct Colours {
  int red = 0, blue = 0;
};
Colours colours(const std::vector<uint8_t>& rgba) {
  Colours c;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    c.red += rgba[i] > 200 && rgba[i + 1] < 50 && rgba[i + 2] < 50;
    c.blue += rgba[i + 2] > 200 && rgba[i] < 50 && rgba[i + 1] < 50;
  }
  return c;
}

TEST(DenseTwins, TheFirstFrameLeavesTheTwinsPageForLaterAndTheNextSettlesAsIfItWereMadeFirst) {
  // The figure enlarged eight times, its twin on a page of its own: as the game starts (the
  // twin's page made after the first frame), or with that page made before it. The screens
  // are read as they are after the first frame and after three more (a capture draws afresh
  // when the screen is not the settled picture), or captured after the first frame.
  enum class Start { AsTheGame, TwinPageFirst, CaptureFirst };
  struct Run {
    std::vector<uint8_t> first, settled;
    CapturedImage capture;
  };
  auto run = [](Start start) {
    TestAtlas atlas;
    HeadlessApp app({.assetDir = figureAtlas(atlas, TwinPage::OnDemand)});
    GameObject& fig = app.create("Fig");
    fig.addComponent<SpriteRenderer>("fig");
    fig.transform().localScale = {8, 8, 1};
    auto screen = [&app] {
      std::vector<uint8_t> px(size_t(540) * 960 * 4);
      if (SDL_RenderReadPixels(app.platform().renderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                               px.data(), 540 * 4) != 0)
        throw std::runtime_error(std::string("the pixels could not be read: ") + SDL_GetError());
      return px;
    };
    if (start == Start::TwinPageFirst)
      SdlFrame::current()->renderer2D().loadPages(std::vector<int>{1});
    Run r;
    app.frames(1);
    if (start == Start::CaptureFirst) {
      r.capture = app.capture();
      return r;
    }
    r.first = screen();
    app.frames(3);
    r.settled = screen();
    r.capture = app.capture();
    return r;
  };
  const Run game = run(Start::AsTheGame), made = run(Start::TwinPageFirst);

  EXPECT_GT(colours(game.first).red, 0)
      << "the first frame shows the figure enlarged from its own page";
  EXPECT_EQ(colours(game.first).blue, 0) << "the first frame waited for the twin's page";
  EXPECT_GT(colours(made.settled).blue, 0) << "the twin is not drawn";
  EXPECT_TRUE(game.settled == made.settled)
      << "the settled screen differs from the one drawn with the twin's page made first";
  // A capture is never of the first frame's lesser picture.
  EXPECT_TRUE(run(Start::CaptureFirst).capture.rgb == made.capture.rgb)
      << "a capture after the first frame lacks the twin";
}

}  // namespace
}  // namespace eng::test
