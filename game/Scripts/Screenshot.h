#pragma once
#include <lumidoll/settings.h>

#include <ctime>
#include <string>

#include "engine/core/Component.h"

// Hands the screen as drawn to the gallery, which files it into a named album. Every press
// saves its own picture, 0.8 s after the press.
class Screenshot : public eng::Component {
  ENG_COMPONENT(Screenshot)
 public:
  std::string albumName = lumi::settings::kAlbumName;

  void Capture_Button();

  // "Screenshot_" + dd-MM-yyyy-HH-mm-ss + ".png"
  static std::string pictureFileName(const std::tm& local);
  // The local date and time now.
  static std::tm localNow();

 private:
  eng::Routine captureScreenshot();
  void ScreenshotAndGallery();
};
