// Sharing the finished look: a capture into a fixed file in the temporary cache, and the
// share sheet with that file.
#include <lumidoll/settings.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/ScreenCapture.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/Toast.h"

using namespace eng;

std::string Control::shareImagePath() {
  // Capture and sharing are separate buttons joined only by this path, so both must take it from
  // here.
  return (std::filesystem::path(Application::temporaryCachePath()) / "lumidoll_shareimg.png")
      .string();
}

std::string Control::shareText() {
  return (eng::tr("옷입히기 게임 루미돌에서 나만의 캐릭터를 만들어보세요!") +
          lumi::settings::kStoreUrl)
      .str();
}

void Control::ImgShareReady() {
  playAlways();
  StartCoroutine(ImgShareReady2());
}

void Control::ImgShareBtn() {
  playAlways();
  StartCoroutine(ImgShare1());
}

Routine Control::ImgShareReady2() {
  co_await Seconds{0.8f};
  std::optional<CapturedImage> frame = ScreenCapture::readFrame();
  // Ending here leaves the share path untouched, so a picture from an earlier capture stays there.
  if (!frame) co_return;  // readFrame has logged why
  Log::info("공유이미지생성!");
  std::string error;
  // The same error text goes to the log and, inside the translated message, to the player.
  if (!ScreenCapture::savePng(*frame, shareImagePath(), &error)) {
    Log::error("the share picture was not saved: " + error);
    Toast::Say(eng::tr("공유할 그림을 저장하지 못했어요 ({0})", error));
  }
  Log::info("이미지Destroy");
}

Routine Control::ImgShare1() {
  co_await EndOfFrame{};
  ShareRequest request;
  request.setText(shareText())
      .setTitle(" ")
      .setSubject(eng::tr("루미돌").str())
      .addFile(shareImagePath());
  // The request names the file whether or not ImgShareReady has written it.
  shareSheet().open(request);
  std::error_code ec;
  // The error-code form of exists does not throw on a file system error; such an error counts as
  // no picture, and the player gets the message for a missing one.
  Toast::Say(std::filesystem::exists(shareImagePath(), ec) ? eng::tr("공유할 그림을 보냈어요")
                                                           : eng::tr("공유할 그림이 아직 없어요"));
}
