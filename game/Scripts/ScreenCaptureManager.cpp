/*
 * Saves the drawn screen as a PNG in the camera-roll folder, in one coroutine started by a button
 * press. The coroutine goes through permission, folder, frame read, free file name and PNG write
 * in that order, and a failure at one of these shows a toast and ends the run. onCapture is the
 * state shared with the button: every exit from the coroutine has to clear it, or later presses
 * would be ignored.
 */
#include "game/Scripts/ScreenCaptureManager.h"

#include <cstdio>
#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/Log.h"
#include "engine/platform/Permissions.h"
#include "engine/render/ScreenCapture.h"
#include "game/Scripts/Screenshot.h"
#include "game/Scripts/Toast.h"

using namespace eng;
namespace fs = std::filesystem;

std::string ScreenCaptureManager::pictureFileName(const std::string& product, const std::tm& t) {
  char stamp[32];
  // std::tm counts years from 1900 and months from 0, so tm_year 124, tm_mon 2, day 5 at 09:07:02
  // gives "20240305090702".
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return product + "_" + stamp + ".png";
}

void ScreenCaptureManager::PressBtnCapture() {
  if (onCapture) return;
  StartCoroutine(CRSaveScreenshot());
}

Routine ScreenCaptureManager::CRSaveScreenshot() {
  onCapture = true;
  co_await EndOfFrame{};

  if (!permissions().hasPermission(kWriteStoragePermission)) {
    permissions().requestPermission(kWriteStoragePermission);
    // The pause gives the dialog time to appear; polled at once, a dialog not yet open would look
    // like one already answered.
    co_await Seconds{0.2f};
    co_await Until{[] { return !permissions().dialogOpen(); }};
    if (!permissions().hasPermission(kWriteStoragePermission)) {
      OpenAppSetting();
      Toast::Say(eng::tr("저장 권한이 없어 그림을 저장하지 못했어요"));
      onCapture = false;
      co_return;
    }
  }

  // The camera-roll folder comes from the platform: on a desktop the pictures folder, never
  // a folder relative to wherever the game was started.
  fs::path folder = gallery().cameraRollFolder();
  std::string name = pictureFileName(Application::productName(), Screenshot::localNow());
  // The permission wait can resume at another point of a frame, so the end of a frame is awaited
  // again before the screen is read.
  co_await EndOfFrame{};

  std::error_code ec;
  // This overload reports failure through ec instead of throwing, and a folder that already exists
  // is not an error.
  fs::create_directories(folder, ec);
  if (ec) {
    Log::error("the screenshot folder " + folder.string() + " cannot be made: " + ec.message());
    Toast::Say(eng::tr("그림 폴더를 만들지 못해 저장하지 못했어요"));
    onCapture = false;
    co_return;
  }
  std::optional<CapturedImage> frame = ScreenCapture::readFrame();
  if (!frame) {  // readFrame has logged why
    Toast::Say(eng::tr("화면을 읽지 못해 저장하지 못했어요"));
    onCapture = false;
    co_return;
  }
  // Two pictures within the same second must not share a name: the later gets a counter.
  fs::path file = files::unusedPath(folder, name);
  std::string error;
  if (!ScreenCapture::savePng(*frame, file, &error)) {
    Log::error("the screenshot " + file.string() + " was not saved: " + error);
    Toast::Say(eng::tr("그림을 저장하지 못했어요 ({0})", error));
    onCapture = false;
    co_return;
  }
  Log::info("captured screenshot 11");
  gallery().announceFile(file);
  Toast::Say(eng::tr("저장했어요"));
  onCapture = false;
}

void ScreenCaptureManager::OpenAppSetting() {
  permissions().openAppSettings();
}
