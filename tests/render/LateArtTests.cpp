// Art that arrives after the start (LateArt, as a browser fetches the rest of the art once the
// menu plays): a page on its way is no error and is drawn from the frame it arrives; a font on
// its way is replaced when the whole font arrives, and no text keeps the part's glyphs.
#include <SDL.h>
#include <gtest/gtest.h>
#include <lumidoll/settings.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/LateArt.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TestAtlas.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

const Rgb kWhite{255, 255, 255};
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};

// Three pages holding the same pixels: "early" is drawn from the first, "late" from the
// second (which comes later), "lost" from a third whose file never comes. 4 x 4 pixels at 4
// pixels a unit: world (x, y) is window (270 + 50x, 480 - 50y).
fs::path threePages(TestAtlas& atlas) {
  atlas.addSolid("early", 4, 4, Color{1, 0, 0, 1}, 4);
  atlas.addSolid("late", 4, 4, Color{0, 0, 1, 1}, 4);
  atlas.addSolid("lost", 4, 4, Color{0, 1, 0, 1}, 4);
  fs::path dir = atlas.write();
  fs::copy_file(dir / "atlas0.png", dir / "atlas1.png");
  auto manifest = nlohmann::json::parse(*files::read(dir / "manifest.json"));
  manifest["pages"] = {"atlas0.png", "atlas1.png", "atlas2.png"};
  manifest["sprites"]["late"]["page"] = 1;
  manifest["sprites"]["lost"]["page"] = 2;
  files::writeWhole(dir / "manifest.json", manifest.dump(1));
  return dir;
}

void place(HeadlessApp& app, const char* name, Vec3 at) {
  app.create(name).transform().localPosition = at;
  GameObject::Find(name)->addComponent<SpriteRenderer>(name);
}

// Error lines that name the file.
int errorsAbout(const LogCapture& log, const std::string& file) {
  int n = 0;
  for (const auto& line : log.lines())
    if (line.level == LogLevel::Error && line.text.find(file) != std::string::npos) ++n;
  return n;
}

TEST(LateArt, APageOnItsWayIsDrawnFromTheFrameItArrivesAndIsNoErrorMeanwhile) {
  TestAtlas atlas;
  fs::path dir = threePages(atlas);
  fs::rename(dir / "atlas1.png", dir / "atlas1.png.coming");  // not in the folder yet
  HeadlessApp app({.assetDir = dir});
  LateArt& late = *app.engine().services().set(std::make_unique<LateArt>());
  late.expect("atlas1.png", 100);
  LogCapture log;
  place(app, "early", {-2, 0, 0});
  place(app, "late", {2, 0, 0});
  app.frames(2);
  CapturedImage img = app.capture();
  EXPECT_EQ(pixelAt(img, 170, 480), kRed);
  EXPECT_EQ(pixelAt(img, 370, 480), kWhite) << "nothing of a page still on its way is drawn";
  EXPECT_TRUE(SdlFrame::current()->missingArt());
  EXPECT_EQ(errorsAbout(log, "atlas1.png"), 0);
  // A page that is simply not there, with nothing on its way, is an error, said once.
  EXPECT_EQ(errorsAbout(log, "atlas2.png"), 1);

  // The file lands; nothing else changes, and yet the next frame shows it.
  fs::rename(dir / "atlas1.png.coming", dir / "atlas1.png");
  late.arrived("atlas1.png");
  app.frames(1);
  img = app.capture();
  EXPECT_EQ(pixelAt(img, 370, 480), kBlue);
  EXPECT_EQ(pixelAt(img, 170, 480), kRed);
  EXPECT_FALSE(SdlFrame::current()->missingArt());

  // A sprite of the page that failed is not art on its way.
  place(app, "lost", {0, 3, 0});
  app.frames(3);
  EXPECT_FALSE(SdlFrame::current()->missingArt());
  EXPECT_EQ(errorsAbout(log, "atlas1.png"), 0);
  EXPECT_EQ(errorsAbout(log, "atlas2.png"), 1);
}

// The browser's way: pages are made one a call, never while drawing; a page on its way does
// not hold the others back, and is made once it has come.
TEST(LateArt, PagesAreMadeOneACallAndThoseOnTheirWayWhenTheyCome) {
  TestAtlas atlas;
  fs::path dir = threePages(atlas);
  fs::copy_file(dir / "atlas0.png", dir / "atlas2.png");
  HeadlessApp app({.assetDir = dir});
  LateArt& late = *app.engine().services().set(std::make_unique<LateArt>());
  late.expect("atlas1.png", 100);
  SdlRenderer2D& r2d = SdlFrame::current()->renderer2D();
  SDL_Renderer* sdl = app.platform().renderer();
  r2d.releasePages();
  r2d.setLoadPagesWhileDrawing(false);
  const uint64_t before = r2d.artGeneration();

  // Whether drawing a sprite of that page changes the pixel under it.
  auto draws = [&](const char* name) {
    r2d.beginFrame();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    r2d.drawSprite(*Atlas::instance().find(name), {10, 10, 20, 20}, Color::white(), nullptr);
    uint8_t px[4];
    SDL_Rect one{20, 20, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
    return px[0] + px[1] + px[2] > 0;
  };
  EXPECT_FALSE(draws("early")) << "made while drawing";
  EXPECT_TRUE(r2d.takeMissedArt());
  EXPECT_FALSE(r2d.loadNextPage());  // page 0; page 2 is still to make
  EXPECT_TRUE(draws("early"));
  EXPECT_FALSE(r2d.takeMissedArt());
  EXPECT_TRUE(r2d.loadNextPage()) << "page 2 made: every page there is";
  EXPECT_TRUE(r2d.loadNextPage());
  EXPECT_FALSE(draws("late"));
  EXPECT_TRUE(r2d.takeMissedArt());
  EXPECT_EQ(r2d.artGeneration(), before + 2);

  EXPECT_FALSE(r2d.takeArrivals());
  late.arrived("atlas1.png");
  EXPECT_TRUE(r2d.takeArrivals());
  EXPECT_FALSE(draws("late")) << "made only by the next call";
  EXPECT_TRUE(r2d.loadNextPage());
  EXPECT_TRUE(draws("late"));
  EXPECT_EQ(r2d.artGeneration(), before + 3);
}

// Files on request (a browser's denser figure pages) count for neither the loading bar nor
// completeness; each is fetched once, when first asked for; only the arrival of one the screen
// shows a stand-in for needs a frame.
TEST(LateArt, AFileOnRequestIsFetchedOnceAskedAndOnlyItsAwaitedArrivalNeedsAFrame) {
  LateArt late;
  std::vector<std::string> fetched;
  late.expect("page.png", 300);
  for (const char* f : {"asked.png", "forgotten.png", "never.png", "early.png"})
    late.expect(f, 1000, true);
  EXPECT_FALSE(late.complete());
  late.request("early.png");  // before there is a fetcher: passed on when there is one
  late.setFetcher([&](const std::string& f) { fetched.push_back(f); });
  late.request("asked.png");
  late.request("forgotten.png");
  late.request("asked.png");
  late.request("page.png");  // not one on request: nothing to fetch
  EXPECT_EQ(fetched, (std::vector<std::string>{"early.png", "asked.png", "forgotten.png"}));
  late.setReceived(150);
  EXPECT_FLOAT_EQ(late.progress(), 0.5f) << "by the files fetched after the menu alone";
  EXPECT_TRUE(late.arrived("page.png")) << "a file fetched after the menu is always taken up";
  EXPECT_TRUE(late.complete()) << "with files on request still to come";
  EXPECT_FLOAT_EQ(late.progress(), 1.0f);

  EXPECT_TRUE(late.pending("never.png"));
  late.screenRedrawn();  // the screen drawn afresh: it shows stand-ins for "asked" and "early" only
  late.request("asked.png");
  late.request("early.png");
  struct Case {
    const char* file;
    bool frameNeeded;
  } const cases[] = {{"asked.png", true}, {"forgotten.png", false},         {"never.png", false},
                     {"early.png", true}, {"asked.png", false} /* twice */, {"unknown.png", false}};
  for (const Case& c : cases) EXPECT_EQ(late.arrived(c.file), c.frameNeeded) << c.file;
  EXPECT_EQ(fetched.size(), 3u);
  EXPECT_FALSE(late.pending("forgotten.png"));
}

// A denser twin whose page comes on request: the sprite stands in, enlarged, and nothing is
// missing from the screen meanwhile; the page is asked for once; it is drawn from the frame
// after it came while the screen showed the stand-in, and not awaited once the screen no longer
// draws the layer enlarged.
TEST(LateArt, ATwinOnRequestIsAskedForOnceAndDrawnOnceItCame) {
  TestAtlas atlas;
  atlas.add("fig", 4, 4, [](int, int) { return Color{1, 0, 0, 1}; }, 50, {1, 4});
  atlas.add("fig@2x", 5, 8, [](int, int) { return Color{0, 0, 1, 1}; }, 100, {1, 8});
  fs::path dir = atlas.write();
  auto manifest = nlohmann::json::parse(*files::read(dir / "manifest.json"));
  manifest["pages"] = {"atlas0.png", "atlas1.png"};
  manifest["onDemandPages"] = {1};
  manifest["sprites"]["fig@2x"]["page"] = 1;
  files::writeWhole(dir / "manifest.json", manifest.dump(1));
  fs::copy_file(dir / "atlas0.png", dir / "atlas1.png.coming");  // not in the folder yet
  HeadlessApp app({.assetDir = dir});
  LateArt& late = *app.engine().services().set(std::make_unique<LateArt>());
  late.expect("atlas1.png", 100, true);
  int asked = 0;
  late.setFetcher([&](const std::string& f) { asked += f == "atlas1.png"; });
  LogCapture log;
  // Four times its size: window (266..282, 464..480), the twin's part of it (268..278, 464..480).
  place(app, "fig", {0, 0, 0});
  GameObject::Find("fig")->transform().localScale = {4, 4, 1};
  app.frames(3);
  EXPECT_EQ(pixelAt(app.capture(), 267, 472), kRed) << "the sprite stands in, enlarged";
  EXPECT_EQ(pixelAt(app.capture(), 274, 472), kRed);
  EXPECT_FALSE(SdlFrame::current()->missingArt());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(late.awaited("atlas1.png"));
  EXPECT_EQ(errorsAbout(log, "atlas1.png"), 0);

  fs::rename(dir / "atlas1.png.coming", dir / "atlas1.png");
  EXPECT_TRUE(late.arrived("atlas1.png")) << "the screen waits for it";
  app.frames(2);
  EXPECT_EQ(pixelAt(app.capture(), 267, 472), kWhite) << "the twin reaches less far left";
  EXPECT_EQ(pixelAt(app.capture(), 274, 472), kBlue);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(errorsAbout(log, "atlas1.png"), 0);

  // Drawn at its own size the layer needs no twin: a page asked for then is not awaited once
  // the screen is drawn afresh without it (a frame drawn in part can only add to what the
  // screen waits for: stand-ins outside its changes are still on show).
  LateArt& other = *app.engine().services().set(std::make_unique<LateArt>());
  SdlFrame::current()->renderer2D().releasePages();
  fs::rename(dir / "atlas1.png", dir / "atlas1.png.coming");
  other.expect("atlas1.png", 100, true);
  GameObject::Find("fig")->transform().localPosition = {0.1f, 0, 0};  // a frame drawn afresh
  app.frames(2);
  EXPECT_TRUE(other.awaited("atlas1.png"));
  GameObject::Find("fig")->transform().localScale = {1, 1, 1};
  app.platform().requestRedraw();
  app.frames(2);
  EXPECT_FALSE(other.awaited("atlas1.png"));
  fs::rename(dir / "atlas1.png.coming", dir / "atlas1.png");
  EXPECT_FALSE(other.arrived("atlas1.png")) << "no frame for a page the screen does not wait for";
}

// The text drawn white on black into a 600 x 120 strip, as RGBA bytes.
std::vector<uint8_t> drawnText(HeadlessApp& app, const std::string& text, bool bold) {
  SdlRenderer2D& r2d = SdlFrame::current()->renderer2D();
  SDL_Renderer* sdl = app.platform().renderer();
  r2d.beginFrame();
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  TextParams p;
  p.text = text;
  p.fontSize = 48;
  p.bold = bold;
  p.color = Color::white();
  p.box = {0, 0, 600, 120};
  p.align = TextAnchor::MiddleLeft;
  r2d.drawText(p);
  std::vector<uint8_t> px(600 * 120 * 4);
  SDL_Rect strip{0, 0, 600, 120};
  if (SDL_RenderReadPixels(sdl, &strip, SDL_PIXELFORMAT_RGBA32, px.data(), 600 * 4) != 0)
    throw std::runtime_error(SDL_GetError());
  return px;
}

// Typed text must never keep the stand-in's glyphs once the whole font is there: the font
// is opened again and every laid-out or drawn text is dropped. The stand-in here is another
// font of the build's art, drawn differently; the whole font is the game's own.
TEST(LateArt, AFontOnItsWayIsReplacedWhenItArrivesAndNoTextKeepsTheStandIn) {
  const fs::path art = lumi::settings::kAssetDir;
  const std::string typed = "말풍선에 쓴 글 Lumi 123";
  std::vector<uint8_t> whole[2];
  {
    TestAtlas atlas;
    atlas.addSolid("dot", 2, 2, Color::white());
    HeadlessApp app({.assetDir = atlas.write()});
    for (int bold = 0; bold < 2; ++bold) whole[bold] = drawnText(app, typed, bold);
  }
  TestAtlas atlas;
  atlas.addSolid("dot", 2, 2, Color::white());
  fs::path dir = atlas.dir();
  for (const char* f : {"font.ttf", "font_bold.ttf"})
    fs::copy_file(art / "font_round.ttf", dir / f);
  atlas.write();  // keeps the stand-ins (it links the build's fonts only where none is)
  HeadlessApp app({.assetDir = dir});
  LateArt& late = *app.engine().services().set(std::make_unique<LateArt>());
  late.expect("font.ttf", 100);
  late.expect("font_bold.ttf", 100);
  SdlRenderer2D& r2d = SdlFrame::current()->renderer2D();

  for (int bold = 0; bold < 2; ++bold)
    EXPECT_FALSE(drawnText(app, typed, bold) == whole[bold])
        << "the stand-in draws like the whole font";
  const uint64_t generation = r2d.artGeneration();
  for (const char* f : {"font.ttf", "font_bold.ttf"})
    fs::copy_file(art / f, dir / f, fs::copy_options::overwrite_existing);
  late.arrived("font.ttf");
  EXPECT_TRUE(r2d.takeArrivals());
  EXPECT_GT(r2d.artGeneration(), generation) << "the screen is drawn again";
  late.arrived("font_bold.ttf");
  r2d.takeArrivals();
  for (int bold = 0; bold < 2; ++bold)
    EXPECT_TRUE(drawnText(app, typed, bold) == whole[bold]) << (bold ? "bold" : "regular");
}

}  // namespace
}  // namespace eng::test
