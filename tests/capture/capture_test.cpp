// Saving the finished look: into the camera roll (with the storage permission) and into the
// gallery album.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlFrame.h"
#include "engine/platform/Application.h"
#include "game/Scripts/ScreenCaptureManager.h"
#include "game/Scripts/Screenshot.h"
#include "tests/capture/CaptureFixture.h"

namespace fs = std::filesystem;
using namespace eng;

namespace lumi::test {
namespace {

const std::regex kCameraName(R"(Lumidoll_\d{14}\.png)");
const std::regex kAlbumName(R"(Screenshot_\d\d-\d\d-\d{4}-\d\d-\d\d-\d\d\.png)");

struct CameraRoll : CaptureTest {
  FakePermissions* perms = nullptr;
  RecordingGallery* gal = nullptr;
  fs::path roll;

  void SetUp() override {
    CaptureTest::SetUp();
    auto p = std::make_unique<FakePermissions>();
    perms = p.get();
    app->engine().services().set<Permissions>(std::move(p));
    auto g = std::make_unique<RecordingGallery>();
    gal = g.get();
    roll = app->dataDir() / "roll" / "DCIM" / "Screenshots";
    gal->cameraRoll = roll;
    app->engine().services().set<Gallery>(std::move(g));
    openFinishedLook();
  }
  ScreenCaptureManager& manager() {
    return *find("ScreenCapture")->getComponent<ScreenCaptureManager>();
  }
};

TEST_F(CameraRoll, GrantedCaptureWritesOneScreenSizedPictureAndAnnouncesIt) {
  perms->granted.insert(kWriteStoragePermission);
  ScreenCaptureManager& m = manager();
  m.PressBtnCapture();
  m.PressBtnCapture();  // the same frame: still one capture
  EXPECT_TRUE(m.onCapture);
  app->frames(3);
  EXPECT_FALSE(m.onCapture);
  auto files = filesIn(roll);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(), kCameraName)) << files[0];
  auto pic = readPng(files[0]);
  ASSERT_TRUE(pic);
  CapturedImage screen = app->capture();
  EXPECT_EQ(pic->width, screen.width);
  EXPECT_EQ(pic->height, screen.height);
  EXPECT_EQ(gal->announced, std::vector<fs::path>{files[0]});
  EXPECT_EQ(log.count("captured screenshot 11"), 1);
  EXPECT_TRUE(perms->requested.empty());
}

// Refused first, then granted: a refusal leaves the next press to ask again.
TEST_F(CameraRoll, DialogAnswersDecideBetweenThePictureAndTheSettingsPage) {
  size_t asked = 0;
  struct Case {
    bool answerYes;
    size_t pictures;
    int settingsPages;
  } cases[] = {{false, 0, 1}, {true, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answerYes ? "granted in the dialog" : "refused in the dialog");
    perms->granted.clear();
    perms->settingsOpened = 0;
    perms->answerYes = c.answerYes;
    fs::remove_all(roll);
    ScreenCaptureManager& m = manager();
    m.PressBtnCapture();
    app->seconds(1.0);  // the dialog stays open: the capture waits, further presses are ignored
    m.PressBtnCapture();
    EXPECT_TRUE(m.onCapture);
    ASSERT_EQ(perms->requested.size(), ++asked);
    EXPECT_EQ(perms->requested.back(), kWriteStoragePermission);
    perms->closeDialog();
    app->frames(3);
    EXPECT_FALSE(m.onCapture);
    EXPECT_EQ(filesIn(roll).size(), c.pictures);
    EXPECT_EQ(perms->settingsOpened, c.settingsPages);
  }
}

TEST_F(CameraRoll, FolderThatCannotBeMadeEndsTheCaptureWithAnError) {
  perms->granted.insert(kWriteStoragePermission);
  fs::create_directories(roll.parent_path());
  files::writeWhole(roll, "a file where the folder goes");
  ScreenCaptureManager& m = manager();
  m.PressBtnCapture();
  app->frames(3);
  EXPECT_FALSE(m.onCapture);
  EXPECT_TRUE(log.containsPart("the screenshot folder"));
  EXPECT_FALSE(log.contains("captured screenshot 11"));
  EXPECT_TRUE(gal->announced.empty());
  // And the next press captures again once the way is clear.
  fs::remove(roll);
  m.PressBtnCapture();
  app->frames(3);
  EXPECT_EQ(filesIn(roll).size(), 1u);
}

TEST_F(CameraRoll, DesktopCameraRollIsThePicturesFolderNotTheWorkingFolder) {
  app->engine().services().reset<Gallery>();
  app->engine().services().reset<Permissions>();
  manager().PressBtnCapture();
  app->frames(3);
  auto files = filesIn(Application::picturesPath() / "Screenshots");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(), kCameraName));
  EXPECT_FALSE(fs::exists("mnt"));
}

using Album = CameraRoll;

TEST_F(Album, EachPressSavesItsOwnPictureIntoTheAlbumAfterEightTenthsOfASecond) {
  Screenshot& s = *find("ScreenCapture")->getComponent<Screenshot>();
  EXPECT_EQ(s.albumName, "MyAlbum");
  s.Capture_Button();
  app->seconds(0.1);
  s.Capture_Button();
  app->seconds(0.65);
  EXPECT_TRUE(gal->saved.empty());
  app->seconds(0.2);
  ASSERT_EQ(gal->saved.size(), 2u);
  CapturedImage screen = app->capture();
  for (const auto& saved : gal->saved) {
    EXPECT_EQ(saved.album, "MyAlbum");
    EXPECT_TRUE(std::regex_match(saved.fileName, kAlbumName)) << saved.fileName;
    EXPECT_EQ(saved.image.width, screen.width);
    EXPECT_EQ(saved.image.height, screen.height);
  }
  EXPECT_EQ(log.count("Granted"), 2);

  gal->permissionState = "";
  s.albumName = "Looks";
  s.Capture_Button();
  app->seconds(0.9);
  ASSERT_EQ(gal->saved.size(), 3u);
  EXPECT_EQ(gal->saved[2].album, "Looks");
  EXPECT_EQ(log.count(""), 1);
}

TEST_F(Album, DesktopAlbumIsAFolderOfPngsInThePicturesFolder) {
  app->engine().services().reset<Gallery>();
  find("ScreenCapture")->getComponent<Screenshot>()->Capture_Button();
  app->seconds(0.9);
  auto files = filesIn(Application::picturesPath() / "MyAlbum");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(readPng(files[0]));
}

}  // namespace
}  // namespace lumi::test

namespace lumi::test {
namespace {

// A picture taken in the same second as an earlier one gets a counter in its name, on both
// paths; the earlier picture stays as it was.
TEST_F(CaptureTest, APictureNeverTakesAnEarlierOnesName) {
  struct Case {
    const char* what;
    std::function<fs::path()> folder;
    std::function<std::string(const std::tm&)> name;
    std::function<void()> capture;
  };
  auto* perms = new FakePermissions;
  perms->granted.insert(kWriteStoragePermission);
  app->engine().services().set<Permissions>(std::unique_ptr<FakePermissions>(perms));
  openFinishedLook();
  auto* manager = find("ScreenCapture")->getComponent<ScreenCaptureManager>();
  auto* album = find("ScreenCapture")->getComponent<Screenshot>();
  const Case cases[] = {
      {"camera roll", [] { return gallery().cameraRollFolder(); },
       [](const std::tm& t) {
         return ScreenCaptureManager::pictureFileName(Application::productName(), t);
       },
       [&] {
         manager->PressBtnCapture();
         app->frames(3);
       }},
      {"album", [] { return Application::picturesPath() / "MyAlbum"; },
       [](const std::tm& t) { return Screenshot::pictureFileName(t); },
       [&] {
         album->Capture_Button();
         app->seconds(0.9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path folder = c.folder();
    fs::create_directories(folder);
    // The names of this second and the next are taken, so the capture finds its name taken.
    std::time_t now = std::time(nullptr);
    std::vector<fs::path> earlier;
    for (std::time_t t : {now, now + 1}) {
      std::tm local{};
      localtime_r(&t, &local);
      earlier.push_back(folder / c.name(local));
      ASSERT_TRUE(files::writeWhole(earlier.back(), "earlier picture"));
    }
    c.capture();
    auto found = filesIn(folder);
    ASSERT_EQ(found.size(), 3u);
    for (const fs::path& f : earlier) EXPECT_EQ(*files::read(f), "earlier picture");
    int fresh = 0;
    for (const fs::path& f : found) {
      if (std::find(earlier.begin(), earlier.end(), f) != earlier.end()) continue;
      ++fresh;
      EXPECT_TRUE(readPng(f)) << f;
      EXPECT_NE(f.stem().string().find("-2"), std::string::npos) << f;
    }
    EXPECT_EQ(fresh, 1);
  }
}

}  // namespace
}  // namespace lumi::test

namespace lumi::test {
namespace {

// The finished look's capture row offers the album: its button puts the picture there.
TEST_F(CaptureTest, TheCaptureRowSavesIntoTheAlbum) {
  openFinishedLook();
  click("Canvas/moreBtn");
  ASSERT_TRUE(shown("Canvas/moreBtn/captureChoices/albumBtn"));
  click("Canvas/moreBtn/captureChoices/albumBtn");
  EXPECT_FALSE(shown("Canvas/moreBtn/captureChoices"));
  app->seconds(0.9);
  auto files = filesIn(Application::picturesPath() / "MyAlbum");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(), kAlbumName)) << files[0];
  EXPECT_TRUE(readPng(files[0]));
}

// A read of a screen that has not changed since the last one (a share right after a capture)
// hands back the same pixels without drawing anything; once a frame changes the screen, the
// next read shows the new frame, the same pixels as that frame drawn whole.
TEST_F(CaptureTest, AnUnchangedScreenIsReadWithoutDrawingAndAChangedOneAfresh) {
  openFinishedLook();
  app->seconds(1);
  std::optional<CapturedImage> first = ScreenCapture::readFrame();
  ASSERT_TRUE(first);
  const long long drawn = app->frameStats().drawn;
  app->frames(3);
  std::optional<CapturedImage> again = ScreenCapture::readFrame();
  ASSERT_TRUE(again);
  EXPECT_EQ(app->frameStats().drawn, drawn);
  EXPECT_TRUE(again->rgb == first->rgb);

  click("Canvas/moreBtn");  // the capture choices open over the look
  app->frames(1);
  ASSERT_GT(app->frameStats().drawn, drawn);
  std::optional<CapturedImage> changed = ScreenCapture::readFrame();
  ASSERT_TRUE(changed);
  EXPECT_FALSE(changed->rgb == first->rgb);
  ASSERT_TRUE(SdlFrame::current());
  SdlFrame::current()->invalidate();
  app->frames(1);
  std::optional<CapturedImage> whole = ScreenCapture::readFrame();
  ASSERT_TRUE(whole);
  EXPECT_TRUE(changed->rgb == whole->rgb);
}

}  // namespace
}  // namespace lumi::test
