#pragma once
// The look being dressed outlives the dressing room: a reload of the page, the Back gesture,
// a tab the browser discards in the background, or a restart of the desktop game finds it
// again. It is kept like a closet slot that nobody named, in "look.json" in the data folder
// (beside prefs.json; format in docs/kept-look.md), and never in the save file's record.
//
// When the dressing room starts, a kept look is put on the figure the way a closet load puts
// a slot on it, before the undo history takes its first look (so it is no undo step), and the
// closet is not touched. Without a kept look the room starts as it always has.
//
// The file is written when the look changes (at most kWriteDelay seconds after the change the
// undo history records, so a killed process loses no more than that), when the application
// is paused or quits, and when the room closes; never when the look is what was last written.
#include <filesystem>

#include "engine/core/Component.h"
#include "game/Scripts/OutfitHistory.h"
#include "game/Scripts/System/KeptLookFile.h"

class girl2;
class ColorSlider;

class KeptLook : public eng::Component {
  ENG_COMPONENT(KeptLook)
 public:
  static constexpr const char* kFileName = "look.json";
  static constexpr float kWriteDelay = 1.0f;

  // Set by the menu's character buttons: the player asked for that character's set-up, so the
  // next dressing room starts from it rather than from the kept look. The kept look stays in
  // its file until the new room's look changes (and is kept in its place), so a character
  // pressed by mistake loses nothing: Back and Play bring the kept look again.
  static bool startFromSetUp;

  girl2* room = nullptr;
  ColorSlider* picker = nullptr;
  OutfitHistory* history = nullptr;

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // The data folder joined with kFileName.
  static std::filesystem::path file();
  // Whether the file keeps a whole look that the next dressing room would put back (an
  // unreadable file keeps none; nothing is logged or moved here).
  static bool Kept();
  // "처음부터 꾸미기": the next dressing room starts from its defaults. The file is written
  // (it then says that no look is kept) rather than removed, so that the browser build, which
  // copies the data folder to the browser's storage after each write, carries the change
  // too. False, with an error line, when it could not be written.
  static bool Forget();

 private:
  void lookChanged();
  // Writes the look unless the player would see no difference from the one last written.
  void keep(const lumi::DressingLook& look);
  void writeDue();

  lumi::KeptLookNames names_;
  // The look that needs no writing: the one last written, or the room's starting look.
  lumi::DressingLook written_;
  lumi::DressingLook latest_;  // the history's look after its last change
  bool pending_ = false;       // latest_ is not written yet
  bool failureLogged_ = false;
};
