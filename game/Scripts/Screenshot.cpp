/*
 * Saves the drawn screen to a gallery album a short while after a button press. The press starts a
 * coroutine that waits, reads the frame and passes it to the gallery under a name built from the
 * local time; the gallery's answer picks the toast. No flag marks a running capture, so presses
 * close together run side by side.
 */
#include "game/Scripts/Screenshot.h"

#include <cstdio>

#include "engine/platform/Gallery.h"
#include "engine/platform/Log.h"
#include "engine/render/ScreenCapture.h"
#include "game/Scripts/Toast.h"

using namespace eng;

std::string Screenshot::pictureFileName(const std::tm& t) {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d-%02d-%02d-%02d", t.tm_mday, t.tm_mon + 1,
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return std::string("Screenshot_") + stamp + ".png";
}

std::tm Screenshot::localNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's struct instead of the static buffer that localtime shares.
  localtime_r(&now, &local);
  return local;
}

void Screenshot::Capture_Button() {
  StartCoroutine(captureScreenshot());
}

Routine Screenshot::captureScreenshot() {
  co_await Seconds{0.8f};
  ScreenshotAndGallery();
}

void Screenshot::ScreenshotAndGallery() {
  std::optional<CapturedImage> frame = ScreenCapture::readFrame();
  if (!frame) {  // readFrame has logged why
    Toast::Say(eng::tr("화면을 읽지 못해 저장하지 못했어요"));
    return;
  }
  std::string state = gallery().saveImage(*frame, albumName, pictureFileName(localNow()));
  Log::info(state);
  Toast::Say(state == "Denied" ? eng::tr("저장 권한이 없어 그림을 저장하지 못했어요")
                               : eng::tr("저장했어요"));
}
