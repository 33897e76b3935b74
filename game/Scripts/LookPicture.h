#pragma once
#include <lumidoll/settings.h>

#include <ctime>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Picture.h"

// A clean picture of the finished look: the figure's layers, the stickers and balloons and
// the background drawn again into a picture of their own, sized to the look plus a margin,
// never read from the screen, so no button or board is ever in it. Saved as PNG into the
// gallery's album under a new name. The options are remembered in the preferences.
class LookPicture : public eng::Component {
  ENG_COMPONENT(LookPicture)
 public:
  // Preference keys of the options.
  static constexpr const char* kPrefBackground = "PictureBackground";   // 1 on, 0 off
  static constexpr const char* kPrefDecorations = "PictureDecorations"; // 1 on, 0 off
  static constexpr const char* kPrefScale = "PictureScale";             // 1 or 2
  // World units around the look.
  static constexpr float kMargin = 0.3f;
  

  // The scene's world roots the picture is made of.
  eng::GameObject* figure = nullptr;       // "Girl2"
  eng::GameObject* background = nullptr;   // the background colour sprite
  eng::GameObject* patterns = nullptr;     // the background patterns
  eng::GameObject* stickers = nullptr;     // placed stickers
  eng::GameObject* balloons = nullptr;     // placed balloons
  std::string albumName = lumi::settings::kAlbumName;

  // Options: off gives a transparent background; off leaves stickers and balloons out;
  // 1 or 2 times the canvas resolution.
  bool withBackground = true;
  bool withDecorations = true;
  int scale = 1;

  void Awake() override;
  void SetBackground(bool on);
  void SetDecorations(bool on);
  void SetScale(int s);

  // The canvas rectangle the picture shows (canvas units, x, y bottom-left): the look's
  // bounds plus the margin, in whole canvas units (the 1x pixel grid) and inside the canvas.
  // Empty when nothing of the look is shown.
  eng::Rect lookArea() const;
  // The picture with the current options; nullopt (with an error line) when it cannot be
  // drawn.
  std::optional<eng::RgbaImage> DrawLook() const;
  // Draws and saves the picture, then confirms on screen ("저장했어요") or says what went
  // wrong. Returns the file name, empty on failure.
  std::string SavePicture();
  // "Lumidoll_" + yyyyMMdd_HHmmss: the stem of the file name (the gallery adds "-2", ... when
  // a picture of that name exists).
  static std::string fileStem(const std::tm& local);

 private:
  bool part(const eng::GameObject& obj) const;
  void remember() const;
};
