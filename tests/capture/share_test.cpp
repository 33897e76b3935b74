// Sharing the finished look, and the capture and share choices behind moreBtn.
#include <gtest/gtest.h>
#include <lumidoll/settings.h>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Application.h"
#include "game/Scripts/ScreenCaptureManager.h"
#include "tests/capture/CaptureFixture.h"

namespace fs = std::filesystem;
using namespace eng;

namespace lumi::test {
namespace {

// Puts a recording share sheet and gallery in place of the services, so tests can look at what the
// game asked for. The base SetUp comes first because it provides the app, and the finished look
// opens last, with both recorders already in place.
struct Share : CaptureTest {
  RecordingShareSheet* sheet = nullptr;
  RecordingGallery* gal = nullptr;
  void SetUp() override {
    CaptureTest::SetUp();
    auto s = std::make_unique<RecordingShareSheet>();
    // The pointer is taken before the move, which empties s. From then on the service registry
    // holds the recorder, and sheet only borrows it; gal works the same way.
    sheet = s.get();
    app->engine().services().set<ShareSheet>(std::move(s));
    auto g = std::make_unique<RecordingGallery>();
    gal = g.get();
    gal->cameraRoll = app->dataDir() / "roll";
    app->engine().services().set<Gallery>(std::move(g));
    openFinishedLook();
  }
};

TEST_F(Share, ReadyThenShareOneSecondLaterOffersThePictureWithTheTexts) {
  fs::path image = Control::shareImagePath();
  EXPECT_EQ(image, fs::path(Application::temporaryCachePath()) / "lumidoll_shareimg.png");
  // This text is not a PNG, so readPng gives nothing until the new picture has replaced it. That
  // is how the old file is told from the new one below.
  files::writeWhole(image, "an older share picture");
  control().ImgShareReady();
  // The write must fall after 0.75 seconds and by 1.0 second.
  app->seconds(0.75);
  EXPECT_FALSE(readPng(image));  // still the older one
  app->seconds(0.25);
  EXPECT_TRUE(log.contains("공유이미지생성!"));
  EXPECT_TRUE(log.contains("이미지Destroy"));
  auto pic = readPng(image);
  ASSERT_TRUE(pic);
  CapturedImage screen = app->capture();
  EXPECT_EQ(pic->width, screen.width);
  EXPECT_EQ(pic->height, screen.height);

  control().ImgShareBtn();
  EXPECT_TRUE(sheet->opened.empty());  // at the end of the frame
  app->frames(1);
  ASSERT_EQ(sheet->opened.size(), 1u);
  const ShareRequest& r = sheet->opened[0];
  EXPECT_EQ(r.text, std::string("옷입히기 게임 루미돌에서 나만의 캐릭터를 만들어보세요!") +
                        lumi::settings::kStoreUrl);
  EXPECT_EQ(r.title, " ");
  EXPECT_EQ(r.subject, "루미돌");
  ASSERT_EQ(r.files.size(), 1u);
  // The request names the same path that ImgShareReady wrote, with the type left empty.
  EXPECT_EQ(r.files[0].path, image);
  EXPECT_EQ(r.files[0].mimeType, "");
}

TEST_F(Share, ShareWithoutAPictureStillHandsThePathToTheSheet) {
  // No ImgShareReady comes first, so no picture was made. The button does not check for the file;
  // the request goes out with a path that leads nowhere.
  control().ImgShareBtn();
  app->frames(2);
  ASSERT_EQ(sheet->opened.size(), 1u);
  EXPECT_FALSE(fs::exists(sheet->opened[0].files[0].path));
}

TEST_F(Share, AFailedWriteOfTheSharePictureIsLogged) {
  // A folder that is not empty stands at the picture's path, so no file can be written there or
  // renamed over it.
  fs::create_directories(fs::path(Control::shareImagePath()) / "in the way");
  control().ImgShareReady();
  app->seconds(0.9);
  EXPECT_TRUE(log.containsPart("the share picture was not saved"));
}

TEST_F(Share, ReadyAndShareAlwaysPlayTheButtonSound) {
  // The unary plus turns each lambda into a plain function pointer. Without it the two would have
  // different types and could not share one list.
  for (auto press :
       {+[](Control& c) { c.ImgShareReady(); }, +[](Control& c) { c.ImgShareBtn(); }}) {
    // Without this wait, the clip of the first press could still be running and pass for the sound
    // of the second.
    app->seconds(2.0);  // any earlier clip has ended
    ASSERT_FALSE(control().sounds->isPlaying());
    press(control());
    EXPECT_TRUE(control().sounds->isPlaying());
  }
}

TEST_F(Share, MoreOpensTheChoicesWhichLeaveWithTheFinishedLookButtons) {
  GameObject* choices = control().moreBtn->findChild("captureChoices");
  ASSERT_TRUE(choices);
  EXPECT_FALSE(choices->activeInHierarchy());
  click("Canvas/moreBtn");
  EXPECT_TRUE(shown("Canvas/moreBtn/captureChoices/captureBtn"));
  EXPECT_TRUE(shown("Canvas/moreBtn/captureChoices/shareBtn"));
  EXPECT_TRUE(urls->opened.empty());  // no outside page any more
  app->seconds(1.0);                  // opening prepared the share picture
  EXPECT_TRUE(readPng(Control::shareImagePath()));

  click("Canvas/moreBtn/captureChoices/shareBtn");
  app->frames(1);
  EXPECT_EQ(sheet->opened.size(), 1u);
  EXPECT_FALSE(choices->activeSelf());  // a choice closes the row

  // The choice just made closed the row, so it has to be opened again before the capture button
  // can be clicked.
  click("Canvas/moreBtn");
  click("Canvas/moreBtn/captureChoices/captureBtn");
  app->frames(3);
  // Just one picture, since the share picture goes to its own path and not to the camera roll.
  EXPECT_EQ(filesIn(gal->cameraRoll).size(), 1u);

  // The row is left open on purpose when replay is pressed, so it has to go away together with its
  // parent button.
  click("Canvas/moreBtn");
  click("Canvas/replayBtn");
  app->seconds(0.6);
  EXPECT_FALSE(control().moreBtn->activeSelf());
  EXPECT_FALSE(control().replayBtn->activeSelf());
  EXPECT_FALSE(choices->activeInHierarchy());
  // Being hidden by moreBtn is not enough: a row whose own flag stayed on would reappear as soon
  // as moreBtn is active again.
  control().ReadytoFinal();  // the next finished look starts with the choices closed
  app->seconds(1.2);
  EXPECT_TRUE(control().moreBtn->activeSelf());
  EXPECT_FALSE(choices->activeInHierarchy());
}

}  // namespace
}  // namespace lumi::test
