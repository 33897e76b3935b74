#pragma once
#include <ctime>
#include <string>

#include "engine/core/Component.h"

// Writes the screen as drawn into the camera-roll screenshot folder, asking for the storage
// permission first (the app's settings page opens when it is refused), then tells the gallery
// index about the new picture. One capture at a time.
class ScreenCaptureManager : public eng::Component {
  ENG_COMPONENT(ScreenCaptureManager)
 public:
  // True from the start of a capture until it ends; a press meanwhile is ignored.
  bool onCapture = false;

  void PressBtnCapture();

  // product + "_" + yyyyMMddHHmmss + ".png"
  static std::string pictureFileName(const std::string& product, const std::tm& local);

 private:
  eng::Routine CRSaveScreenshot();
  void OpenAppSetting();
};
