// The clean picture of the finished look: drawn again off-screen from the figure, the
// stickers and balloons and the background, compared with what the screen shows; the
// options, the file names in the album, and the on-screen messages of captures and shares.
#include <gtest/gtest.h>
#include <lumidoll/art/figure_layout.h>
#include <lumidoll/art/ui_sprites.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Atlas.h"
#include "engine/render/FigureArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/Scripts/LookPicture.h"
#include "game/Scripts/PictureArt.h"
#include "game/Scripts/Toast.h"
#include "tests/capture/CaptureFixture.h"

namespace fs = std::filesystem;
using namespace eng;

#if defined(__SANITIZE_ADDRESS__)
// The figure art plugin draws with cairo, which (with pixman, fontconfig and FreeType under it)
// keeps its caches for the life of the process; the leak checker would report them at exit.
// Leaks of the game's own code are still reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libcairo.so\nleak:libpixman-1.so\nleak:libfontconfig.so\nleak:libfreetype.so\n";
}
#endif

namespace lumi::test {
namespace {

// The finished look with a sticker and a balloon placed away from the figure, in a window of
// the canvas's own size, so that the screen and a 1x picture share one pixel grid.
struct PictureTest : CaptureTest {
  void SetUp() override {
    CaptureTest::SetUp();
    restartAt(1080, 1920);
    useFigureArt(LUMI_TEST_FIGURE_ART_PLUGIN);
    open("GameScene");
    click("Canvas/GirlList2/menuBar/menuList/menu19");
    click("Canvas/GirlList2/itemList/panel19/stickerList/StickerGrid/item3");
    find("Sticker2/#0")->transform().localPosition = {-3.6f, 4.2f, 0};
    click("Canvas/GirlList2/menuBar/menuList/menu20");
    click("Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid/item1");
    find("Balloon2/#0")->transform().localPosition = {2.4f, 3.6f, 0};
    control().ReadytoFinal();
    app->frames(3);
    app->seconds(1.1);
    ASSERT_TRUE(shown("Canvas/moreBtn"));
    app->seconds(1.5);  // SAVEDtext has gone
  }
  LookPicture& picture() { return *find("LookPicture")->getComponent<LookPicture>(); }
  // The figure art plugin in the given file (a missing one for a game installed without it),
  // with nothing drawn by it kept.
  void useFigureArt(const fs::path& plugin) {
    app->engine().services().set<FigureArt>(std::make_unique<FigureArt>(plugin));
    app->engine().services().reset<PictureArt>();
  }
  fs::path missingPlugin() { return app->dataDir() / "lib" / "liblumi_figureart.so"; }
  RgbaImage draw(bool background, bool decorations, int scale) {
    picture().withBackground = background;
    picture().withDecorations = decorations;
    picture().scale = scale;
    auto img = picture().DrawLook();
    EXPECT_TRUE(img);
    return img ? *img : RgbaImage{};
  }
  // Where the picture's top-left pixel lies on the screen (1080 x 1920 window, scale 1).
  Vec2 origin() {
    Rect a = picture().lookArea();
    return {a.x, 1920 - a.y - a.h};
  }
  std::string toast() {
    GameObject* msg = find("ToastCanvas/toastMsg");
    if (!msg || !msg->activeSelf()) return "";
    return msg->findChild("Text")->getComponent<Text>()->text();
  }
  // The picture's rectangles of every shown sprite under the given roots, one pixel wider.
  std::vector<Rect> spriteRects(std::initializer_list<const char*> roots, float ppu) {
    Rect a = picture().lookArea();
    // The area's top-left corner in world units.
    Vec2 b{(a.x - 540) / 100, (a.y + a.h - 960) / 100};
    std::vector<Rect> out;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      if (auto* r = o.getComponent<SpriteRenderer>(); r && r->sprite) {
        Rect w = r->worldBounds();
        out.push_back({(w.x - b.x) * ppu - 1, (b.y - w.y - w.h) * ppu - 1, w.w * ppu + 2, w.h * ppu + 2});
      }
      for (auto& c : o.children()) walk(*c);
    };
    for (const char* root : roots) walk(*find(root));
    return out;
  }
};

int channelDiff(const uint8_t* a, const uint8_t* b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

TEST_F(PictureTest, TransparentPictureIsTheOnScreenLookAndNothingElse) {
  CapturedImage screen = app->capture();
  RgbaImage img = draw(false, true, 1);
  Rect a = picture().lookArea();
  ASSERT_EQ(img.width, int(a.w));
  ASSERT_EQ(img.height, int(a.h));
  std::vector<Rect> parts = spriteRects({"Girl2", "Sticker2", "Balloon2"}, 100);
  Vec2 o = origin();
  long opaque = 0, outside = 0, wrong = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.pixel(x, y);
      bool inPart = std::any_of(parts.begin(), parts.end(), [&](const Rect& r) { return r.contains({x + 0.5f, y + 0.5f}); });
      if (!inPart) {
        ++outside;
        EXPECT_EQ(p[3], 0) << "at " << x << "," << y;
        if (p[3] != 0) return;
      }
      if (p[3] == 255) {
        ++opaque;
        if (channelDiff(p, screen.pixel(int(o.x) + x, int(o.y) + y)) > 2) ++wrong;
      }
    }
  EXPECT_GT(outside, 0);  // the margin at least
  EXPECT_GT(opaque, long(img.width) * img.height / 5);
  EXPECT_EQ(wrong, 0) << "opaque pixels that differ from the screen";
}

TEST_F(PictureTest, WithBackgroundItIsTheScreenWithoutAnyButtonOrBoard) {
  CapturedImage clean = app->capture();
  RgbaImage before = draw(true, true, 1);
  // Everything of the interface over the look: the capture row, the picture board over a
  // dim backdrop, a message.
  click("Canvas/moreBtn");
  click("Canvas/moreBtn/captureChoices/pictureBtn");
  Toast::Say("저장했어요");
  app->frames(2);
  ASSERT_TRUE(shown("Canvas/pictureBd"));
  RgbaImage under = draw(true, true, 1);
  EXPECT_EQ(under.rgba, before.rgba);
  Vec2 o = origin();
  long wrong = 0;
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x) {
      EXPECT_EQ(before.pixel(x, y)[3], 255);
      if (channelDiff(before.pixel(x, y), clean.pixel(int(o.x) + x, int(o.y) + y)) > 2) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "pixels that differ from the screen before the interface came up";
}

TEST_F(PictureTest, TwiceTheSizeIsDrawnAgainNotScaledUp) {
  RgbaImage one = draw(true, true, 1);
  RgbaImage two = draw(true, true, 2);
  ASSERT_EQ(two.width, 2 * one.width);
  ASSERT_EQ(two.height, 2 * one.height);
  // Averaged back down it is the same picture; blown up, the 1x picture is not it.
  double down = 0, blown = 0;
  for (int y = 0; y < one.height; ++y)
    for (int x = 0; x < one.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = two.pixel(2 * x, 2 * y)[c] + two.pixel(2 * x + 1, 2 * y)[c] + two.pixel(2 * x, 2 * y + 1)[c] +
                  two.pixel(2 * x + 1, 2 * y + 1)[c];
        down += std::abs(sum / 4.0 - one.pixel(x, y)[c]);
      }
  long differing = 0;
  for (int y = 0; y < two.height; ++y)
    for (int x = 0; x < two.width; ++x) {
      int d = channelDiff(two.pixel(x, y), one.pixel(x / 2, y / 2));
      blown += d;
      if (d > 8) ++differing;
    }
  down /= double(one.width) * one.height * 3;
  EXPECT_LT(down, 3.0);
  EXPECT_GT(differing, long(two.width) * two.height / 100);
}

TEST_F(PictureTest, StickersAndBalloonsCanBeLeftOut) {
  ASSERT_EQ(find("Sticker2")->children().size(), 1u);
  Rect with = picture().lookArea();
  RgbaImage img = draw(false, false, 1);
  Rect without = picture().lookArea();
  EXPECT_LT(without.w * without.h, with.w * with.h);  // the sticker and balloon lay outside
  std::vector<Rect> figure = spriteRects({"Girl2"}, 100);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      bool inFigure = std::any_of(figure.begin(), figure.end(),
                                  [&](const Rect& r) { return r.contains({x + 0.5f, y + 0.5f}); });
      if (!inFigure) {
        ASSERT_EQ(img.pixel(x, y)[3], 0) << x << "," << y;
      }
    }
}

TEST_F(PictureTest, OptionsAreRememberedAcrossScenes) {
  click("Canvas/moreBtn");
  click("Canvas/moreBtn/captureChoices/pictureBtn");
  click("Canvas/pictureBd/Frame/pictureBackgroundBtn");
  click("Canvas/pictureBd/Frame/pictureDecorationsBtn");
  click("Canvas/pictureBd/Frame/pictureScaleBtn");
  EXPECT_EQ(find("Canvas/pictureBd/Frame/pictureScaleBtn/Text")->getComponent<Text>()->text(), "크기: 2배");
  EXPECT_EQ(Prefs::instance().getInt(LookPicture::kPrefBackground, -1), 0);
  EXPECT_EQ(Prefs::instance().getInt(LookPicture::kPrefDecorations, -1), 0);
  EXPECT_EQ(Prefs::instance().getInt(LookPicture::kPrefScale, -1), 2);
  open("GameScene");
  EXPECT_FALSE(picture().withBackground);
  EXPECT_FALSE(picture().withDecorations);
  EXPECT_EQ(picture().scale, 2);
}

TEST_F(PictureTest, SavesNeverReplaceAnEarlierPictureAndSaySo) {
  click("Canvas/moreBtn");
  click("Canvas/moreBtn/captureChoices/pictureBtn");
  click("Canvas/pictureBd/Frame/pictureBackgroundBtn");  // transparent
  // Three saves within one second, into the desktop album folder.
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) names.push_back(picture().SavePicture());
  EXPECT_EQ(toast(), "저장했어요");
  fs::path album = Application::picturesPath() / settings::kAlbumName;
  std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), 3u);
  for (const std::string& n : names) {
    ASSERT_FALSE(n.empty());
    EXPECT_TRUE(std::regex_match(n, std::regex(R"(Lumidoll_\d{8}_\d{6}(-\d+)?\.png)"))) << n;
    auto bytes = files::read(album / n);
    ASSERT_TRUE(bytes);
    auto img = decodePngRgba(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(0, 0)[3], 0);  // transparent in the margin
  }
  EXPECT_EQ(filesIn(album).size(), 3u);  // no temporary file left behind
}

TEST_F(PictureTest, AFailedSaveSaysWhy) {
  auto g = std::make_unique<RecordingGallery>();
  g->failWith = "the disk is full";
  app->engine().services().set<Gallery>(std::move(g));
  EXPECT_EQ(picture().SavePicture(), "");
  EXPECT_EQ(toast(), "그림을 저장하지 못했어요 (the disk is full)");
  app->seconds(Toast::kSeconds + 0.1);
  EXPECT_EQ(toast(), "");
}

// Captures and shares confirm on screen too.
TEST_F(PictureTest, CaptureAndShareConfirmOnScreen) {
  auto p = std::make_unique<FakePermissions>();
  FakePermissions* perms = p.get();
  app->engine().services().set<Permissions>(std::move(p));
  auto g = std::make_unique<RecordingGallery>();
  g->cameraRoll = app->dataDir() / "roll";
  app->engine().services().set<Gallery>(std::move(g));

  perms->granted.insert(kWriteStoragePermission);
  click("Canvas/moreBtn");
  click("Canvas/moreBtn/captureChoices/captureBtn");
  app->frames(3);
  EXPECT_EQ(toast(), "저장했어요");

  app->seconds(1.0);  // the share picture prepared when the row opened is written
  click("Canvas/moreBtn");
  app->seconds(1.0);
  click("Canvas/moreBtn/captureChoices/shareBtn");
  app->frames(2);
  EXPECT_EQ(toast(), "공유할 그림을 보냈어요");
}

// A picture averaged down 2 x 2 (channels as floats, so that nothing is rounded), or a 1x
// picture as it is.
struct Shrunk {
  int width = 0, height = 0;
  std::vector<float> v;  // four a pixel
  static Shrunk of(const RgbaImage& img, int factor) {
    Shrunk s{img.width / factor, img.height / factor, {}};
    s.v.resize(size_t(s.width) * s.height * 4);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        for (int c = 0; c < 4; ++c) {
          float sum = 0;
          for (int dy = 0; dy < factor; ++dy)
            for (int dx = 0; dx < factor; ++dx)
              sum += img.pixel(factor * x + dx, factor * y + dy)[c];
          s.v[(size_t(y) * s.width + x) * 4 + c] = sum / float(factor * factor);
        }
    return s;
  }
  // The mean difference of the channels, alpha included, over the pixels where `cover` is
  // not transparent.
  double difference(const Shrunk& other, const Shrunk& cover) const {
    double sum = 0;
    long n = 0;
    for (size_t i = 0; i + 3 < v.size() && i + 3 < other.v.size(); i += 4) {
      if (cover.v[i + 3] == 0) continue;
      ++n;
      for (int c = 0; c < 4; ++c) sum += std::abs(v[i + c] - other.v[i + c]);
    }
    return n ? sum / (double(n) * 4) : 0;
  }
};

// At twice the canvas's resolution the look is drawn from the art at that density. Averaged
// down, it is the picture the enlarged twins give, and the 1x picture (the twins at their own
// size), wherever the look is: every layer where theirs is, mirrored and tinted alike. At its
// own size it is sharper than the twins enlarged.
TEST_F(PictureTest, TwiceTheSizeIsDrawnFromTheArtAndLinesUpWithTheTwins) {
  Shrunk cover;  // the look over nothing, from the twins
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "over the background" : "transparent");
    RgbaImage one = draw(background, true, 1);
    useFigureArt(LUMI_TEST_FIGURE_ART_PLUGIN);
    RgbaImage drawn = draw(background, true, 2);
    EXPECT_GT(PictureArt::instance().keptLayers(), 10u);
    useFigureArt(missingPlugin());
    RgbaImage twins = draw(background, true, 2);
    ASSERT_EQ(drawn.width, twins.width);
    ASSERT_EQ(drawn.height, twins.height);
    ASSERT_EQ(drawn.width, 2 * one.width);
    if (!background) cover = Shrunk::of(twins, 2);
    Shrunk shrunk = Shrunk::of(drawn, 2);
    // Half a 1x pixel off (one pixel of the drawing) gives 1.8 to 2.3 against the twins and
    // 1.6 to 2.1 against the 1x picture.
    EXPECT_LT(shrunk.difference(Shrunk::of(twins, 2), cover), 1.6);
    EXPECT_LT(shrunk.difference(Shrunk::of(one, 1), cover), 1.2);
    long sharper = 0;
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x)
        if (channelDiff(drawn.pixel(x, y), twins.pixel(x, y)) > 24) ++sharper;
    EXPECT_GT(sharper, 20000);
  }
}

// A game installed without its plugin still saves the large picture, from the twins, and
// says once why.
TEST_F(PictureTest, WithoutThePluginTheLargePictureEnlargesTheTwinsAndSaves) {
  {
    useFigureArt(missingPlugin());
    LogCapture log;
    picture().scale = 2;
    EXPECT_NE(picture().SavePicture(), "");
    EXPECT_EQ(toast(), "저장했어요");
    EXPECT_NE(picture().SavePicture(), "");
    int said = 0;
    for (const std::string& line : log.texts())
      if (line.find("figure art plugin") != std::string::npos) ++said;
    EXPECT_EQ(said, 1) << "one line for the missing plugin, however many pictures";
    EXPECT_TRUE(log.containsPart(missingPlugin().string()));
    EXPECT_EQ(PictureArt::instance().keptLayers(), 0u);
  }
}

// A sprite the plugin has no drawing of (here an interface sprite among the stickers) is
// enlarged from the atlas, said once by name; the rest of the look is drawn by the plugin,
// and the look has its atlas sprites back after each picture.
TEST_F(PictureTest, ASpriteThePluginDoesNotKnowIsEnlargedFromTheAtlas) {
  GameObject& odd = find("Sticker2")->addChild("odd");
  odd.transform().localPosition = {3.0f, -2.0f, 0};
  odd.addComponent<SpriteRenderer>(art::ui::kIconNone, 5);
  LogCapture log;
  RgbaImage one = draw(true, true, 2);
  draw(true, true, 2);
  EXPECT_EQ(log.countLevel(LogLevel::Error), 1) << ::testing::PrintToString(log.texts());
  EXPECT_TRUE(log.containsPart(std::string("'") + art::ui::kIconNone + "'"));
  EXPECT_GT(PictureArt::instance().keptLayers(), 10u);
  // After the picture every sprite of the look is the atlas's again.
  long atlasSprites = 0;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (auto* r = o.getComponent<SpriteRenderer>(); r && r->sprite) {
      EXPECT_EQ(r->sprite, Atlas::instance().find(r->sprite->name)) << r->sprite->name;
      ++atlasSprites;
    }
    for (auto& c : o.children()) walk(*c);
  };
  for (const char* root : {"Girl2", "Sticker2", "Balloon2"}) walk(*find(root));
  EXPECT_GT(atlasSprites, 10);
}

// The plugin's drawing at the twins' density is the twin itself: the same size, pivot and
// pixels (but for rounding) as the atlas has them; names it has no drawing of and densities
// out of its range give nothing, with the reason.
TEST_F(PictureTest, ThePluginDrawsAsTheAtlasWasDrawn) {
  FigureArt& art = FigureArt::instance();
  ASSERT_TRUE(art.available());
  const Atlas& atlas = Atlas::instance();
  const std::string hair = atlas.catalogue("Hair_F").at(3);
  const std::string sticker = atlas.catalogue("Sticker").at(2);
  const std::string pattern = atlas.catalogue("Patterns").at(1);
  struct Case {
    std::string name;
    float ppu;
    std::string atlasSprite;  // "" for none drawn
  };
  const Case cases[] = {
      {hair, 100, hair + art::kDenseSuffix},
      {hair, 50, hair},
      {std::string(art::kSpriteBody), 100, std::string(art::kSpriteBody) + art::kDenseSuffix},
      {sticker, 100, sticker},
      {pattern, 100, pattern},
      {"NoSuchLayer", 200, ""},
      {art::ui::kIconNone, 200, ""},  // the interface is not the plugin's
      {"", 200, ""},
      {hair, 0, ""},
      {hair, -200, ""},
      {hair, 1e6f, ""},
  };
  std::map<int, std::optional<RgbaImage>> pages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " at " + std::to_string(c.ppu));
    std::string why;
    std::optional<FigureArt::Layer> layer = art.draw(c.name, c.ppu, &why);
    if (c.atlasSprite.empty()) {
      EXPECT_FALSE(layer);
      EXPECT_FALSE(why.empty());
      continue;
    }
    ASSERT_TRUE(layer) << why;
    const Sprite* s = atlas.find(c.atlasSprite);
    ASSERT_TRUE(s);
    ASSERT_EQ(layer->image.width, int(s->rect.w));
    ASSERT_EQ(layer->image.height, int(s->rect.h));
    EXPECT_EQ(layer->pivot.x, s->pivot.x);
    EXPECT_EQ(layer->pivot.y, s->pivot.y);
    EXPECT_EQ(layer->ppu, s->ppu);
    auto& page = pages[s->page];
    if (!page) {
      auto bytes = files::read(atlas.dir() / atlas.pages().at(size_t(s->page)));
      ASSERT_TRUE(bytes);
      page = decodePngRgba(std::vector<uint8_t>(bytes->begin(), bytes->end()));
      ASSERT_TRUE(page);
    }
    long differing = 0;
    int most = 0;
    for (int y = 0; y < layer->image.height; ++y)
      for (int x = 0; x < layer->image.width; ++x) {
        const uint8_t* a = layer->image.pixel(x, y);
        const uint8_t* b = page->pixel(int(s->rect.x) + x, int(s->rect.y) + y);
        int d = std::max(channelDiff(a, b), std::abs(a[3] - b[3]));
        if (d) ++differing, most = std::max(most, d);
      }
    // Drawn on the part of the canvas it covers, a pixel may round the other way.
    EXPECT_LE(most, 1);
    EXPECT_LT(differing, long(layer->image.width) * layer->image.height / 100);
  }
}

}  // namespace
}  // namespace lumi::test
