// The desktop gallery, share sheet and permissions, and the picture file names.
#include <gtest/gtest.h>
#include <lumidoll/settings.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/Scripts/GetPicture.h"
#include "game/Scripts/ScreenCaptureManager.h"
#include "game/Scripts/Screenshot.h"
#include "tests/capture/CaptureFixture.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// The tm type counts years from 1900 and months from 0, so 2025-02-03 is stored as tm_year 125 and
// tm_mon 1. The members not set here stay zero.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// Three by two pixels at three bytes each give the 18 values. No two pixels are equal, so swapped
// channels, rows or columns would show when the picture is read back and compared.
CapturedImage smallPicture() {
  CapturedImage img;
  img.width = 3;
  img.height = 2;
  img.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  return img;
}

// The first case has a single digit in every part but the year, so a missing zero would shorten
// the name. Its day and month differ, which tells the camera's year-first order (20250203) from
// the album's day-first one (03-02-2025). Midnight must still give "00" three times.
TEST(PictureNames, TimePartsAreZeroPaddedInEachComponentsOrder) {
  struct Case {
    std::tm time;
    const char* camera;
    const char* album;
  } cases[] = {
      {at(2025, 2, 3, 9, 5, 7), "Lumidoll_20250203090507.png",
       "Screenshot_03-02-2025-09-05-07.png"},
      {at(2026, 12, 31, 23, 59, 59), "Lumidoll_20261231235959.png",
       "Screenshot_31-12-2026-23-59-59.png"},
      {at(2027, 1, 1, 0, 0, 0), "Lumidoll_20270101000000.png",
       "Screenshot_01-01-2027-00-00-00.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenCaptureManager::pictureFileName("Lumidoll", c.time), c.camera);
    EXPECT_EQ(Screenshot::pictureFileName(c.time), c.album);
  }
}

TEST(PlainNames, OnlyOnePathPartIsAccepted) {
  // Only the exact names "." and ".." are special: three dots are an ordinary name, and so is one
  // with a dot inside.
  for (const char* ok : {"MyAlbum", "my album", "루미돌", "a.b", "..."})
    EXPECT_TRUE(isPlainName(ok)) << ok;
  // A backslash is refused like a slash, although a POSIX file name may hold one. An empty name
  // would stand for the parent folder itself.
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/abs", "a\\b"})
    EXPECT_FALSE(isPlainName(bad)) << bad;
}

TEST(FileUrls, PercentEncodeEverythingButUnreservedAndSlashes) {
  // Escaping goes byte by byte: 루 is three bytes in UTF-8, so it becomes %EB%A3%A8.
  EXPECT_EQ(fileUrl("/tmp/a b/루/x_y-z.~png"), "file:///tmp/a%20b/%EB%A3%A8/x_y-z.~png");
  // Left as they are, these three would start a query, a fragment and an escape, and the path
  // would be cut or misread.
  EXPECT_EQ(fileUrl("/q?#%"), "file:///q%3F%23%25");
}

using DesktopPlatform = lumi::test::CaptureTest;

TEST_F(DesktopPlatform, GalleryFilesPicturesIntoAlbumFoldersOfThePicturesFolder) {
  Gallery& g = gallery();
  EXPECT_EQ(g.cameraRollFolder(), Application::picturesPath() / "Screenshots");
  EXPECT_EQ(g.albumDirectory("MyAlbum"), Application::picturesPath() / "MyAlbum");
  // The returned word is the permission's answer and not the result of the write, which is why the
  // file is read back and the log checked for errors below.
  EXPECT_EQ(g.saveImage(smallPicture(), "MyAlbum", "a.png"), "Granted");
  auto back = readPng(Application::picturesPath() / "MyAlbum" / "a.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgb, smallPicture().rgb);
  EXPECT_EQ(log.countLevel(LogLevel::Error), 0);
}

TEST_F(DesktopPlatform, GalleryRefusesNamesThatLeaveThePicturesFolder) {
  Gallery& g = gallery();
  EXPECT_TRUE(g.albumDirectory("../escape").empty());
  struct Case {
    const char* album;
    const char* file;
  } cases[] = {{"../escape", "a.png"}, {"", "a.png"}, {"MyAlbum", "../a.png"}, {"MyAlbum", ".."}};
  for (const Case& c : cases) {
    // The return value is not looked at: a refusal shows in the log and in the files that must not
    // appear.
    g.saveImage(smallPicture(), c.album, c.file);
    EXPECT_TRUE(log.containsPart("is not a plain album and file name")) << c.album << " " << c.file;
  }
  // Joined without a check, "../escape" would land beside the pictures folder, and "../a.png" in
  // MyAlbum would land directly in it. These are the two places looked at.
  EXPECT_FALSE(fs::exists(Application::picturesPath().parent_path() / "escape"));
  EXPECT_FALSE(fs::exists(Application::picturesPath() / "a.png"));
}

TEST_F(DesktopPlatform, GalleryWriteFailureIsLoggedNotThrown) {
  fs::create_directories(Application::picturesPath());
  // A regular file holds the album's name, so making the folder fails whatever rights the test
  // runs with. The call still answers "Granted".
  files::writeWhole(Application::picturesPath() / "MyAlbum", "a file where the album folder goes");
  EXPECT_EQ(gallery().saveImage(smallPicture(), "MyAlbum", "a.png"), "Granted");
  EXPECT_TRUE(log.containsPart("cannot be made"));
}

// The permission is held before it is asked for, and asking leaves no dialog open that a caller
// would have to wait for.
TEST_F(DesktopPlatform, PermissionsAreGrantedWithoutADialog) {
  EXPECT_TRUE(permissions().hasPermission(kWriteStoragePermission));
  permissions().requestPermission(kWriteStoragePermission);
  EXPECT_FALSE(permissions().dialogOpen());
}

// The request as the share sheet wrote it, read back (null when there is none or it is not JSON).
nlohmann::json writtenShareRequest() {
  auto written = files::read(fs::path(Application::temporaryCachePath()) / "share_request.json");
  // The false turns parse exceptions off, so broken text shows as a failed comparison in the
  // calling test and not as a throw.
  return written ? nlohmann::json::parse(*written, nullptr, false) : nlohmann::json();
}

TEST_F(DesktopPlatform, ShareSheetWritesTheRequestAndOpensTheAttachmentsFolder) {
  // The space makes the opened address differ from the plain path, so the last check also covers
  // the encoding. Both attachments must exist, since a missing one stops the sheet, and they share
  // one folder, which is opened once.
  fs::path dir = fs::path(Application::temporaryCachePath()) / "with space";
  fs::create_directories(dir);
  files::writeWhole(dir / "pic.png", "x");
  files::writeWhole(dir / "note.txt", "x");
  ShareRequest r;
  r.setText("hello 루미돌").setTitle(" ").setSubject("s").addFile(dir / "pic.png", "image/png");
  r.addFile(dir / "note.txt");
  shareSheet().open(r);

  // Every field, each attachment with its type ("" lets the system guess), and nothing else.
  const nlohmann::json want = {{"text", "hello 루미돌"},
                               {"title", " "},
                               {"subject", "s"},
                               {"files",
                                {{{"path", (dir / "pic.png").string()}, {"mimeType", "image/png"}},
                                 {{"path", (dir / "note.txt").string()}, {"mimeType", ""}}}}};
  // The order of the files counts in this comparison, because they are a JSON array; the order of
  // the named fields does not.
  EXPECT_EQ(writtenShareRequest(), want);
  ASSERT_EQ(urls->opened.size(), 1u);
  EXPECT_EQ(urls->opened[0], fileUrl(dir));
}

TEST_F(DesktopPlatform, ShareSheetReportsAMissingAttachmentAndOpensNothing) {
  ShareRequest r;
  r.setText("t").addFile(fs::path(Application::temporaryCachePath()) / "gone.png");
  shareSheet().open(r);
  EXPECT_TRUE(log.containsPart("the file to share does not exist"));
  EXPECT_TRUE(urls->opened.empty());
}

TEST_F(DesktopPlatform, ShareSheetTakesTextsThatAreNotUtf8) {
  ShareRequest r;
  // The first text holds two bytes that can never occur in UTF-8, so two marks are expected. The
  // second starts with a lead byte whose continuation is missing: it becomes one mark, and the
  // space after it must survive.
  r.setText(std::string("bad \xff\xfe bytes")).setSubject(std::string("\xc3 cut"));
  shareSheet().open(r);
  // Each byte that is not UTF-8 becomes U+FFFD; the rest of the text stays as it was.
  const nlohmann::json want = {{"text", "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes"},
                               {"title", ""},
                               {"subject", "\xEF\xBF\xBD cut"},
                               {"files", nlohmann::json::array()}};
  EXPECT_EQ(writtenShareRequest(), want);
  // Without attachments there is no folder to show, so the request is written and nothing is
  // opened.
  EXPECT_TRUE(urls->opened.empty());
}

TEST_F(DesktopPlatform, LastPictureOfTheAlbumIsAPngFileOrNothing) {
  fs::path album = Application::picturesPath() / lumi::settings::kAlbumName;
  EXPECT_FALSE(GetPicture::GetLastPicturePath());  // no album folder yet
  // Each entry fails in its own way: a folder with the right ending, two files with other endings,
  // and a file called "png" that has no dot and so no extension.
  fs::create_directories(album / "folder.png");
  files::writeWhole(album / "note.txt", "x");
  files::writeWhole(album / "photo.jpg", "x");
  files::writeWhole(album / "png", "x");
  EXPECT_FALSE(GetPicture::GetLastPicturePath());  // no ".png" file, only a folder named so
  files::writeWhole(album / "Screenshot_03-02-2025-09-05-07.png", "x");
  EXPECT_EQ(GetPicture::GetLastPicturePath(),
            (album / "Screenshot_03-02-2025-09-05-07.png").string());
}

}  // namespace
