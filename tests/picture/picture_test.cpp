// The clean picture of the finished look: drawn again off-screen from the figure, the
// stickers and balloons and the background, compared with what the screen shows; the
// options, the file names in the album, and the on-screen messages of captures and shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/platform/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/Scripts/LookPicture.h"
#include "game/Scripts/Toast.h"
#include "tests/capture/CaptureFixture.h"

namespace fs = std::filesystem;
using namespace eng;

namespace lumi::test {
namespace {

// The finished look with a sticker and a balloon placed away from the figure, in a window of
// the canvas's own size, so that the screen and a 1x picture share one pixel grid.
struct PictureTest : CaptureTest {
  void SetUp() override {
    CaptureTest::SetUp();
    restartAt(1080, 1920);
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

}  // namespace
}  // namespace lumi::test
