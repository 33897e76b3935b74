#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class AudioSource;
class AudioClip;
class Toggle;
class RectTransform;
class Text;
}  // namespace eng

// The shell of each playable scene: the shared button sound, the sound switch, the boards
// over the scene, the Back key, leaving the game, scene changes, outside pages, the layout
// of the in-game buttons, the character set-ups and the finished look.
class Control : public eng::Component {
  ENG_COMPONENT(Control)
 public:
  // The Control of the scene that started last; null while there is none (or no engine).
  // Kept by the engine, so a new engine starts without one.
  static Control* instance();
  // Which character set-up the game scene shows: true set-up 1, false set-up 2. Kept by the
  // engine for the whole run (every scene of it), never saved; a new engine starts with 2.
  static bool theme();
  static void setTheme(bool girl1);

  eng::GameObject* doneBtn1 = nullptr;
  eng::GameObject* doneBtn2 = nullptr;
  eng::GameObject* exitBd = nullptr;
  eng::GameObject* menuBd = nullptr;
  eng::GameObject* menuBtn = nullptr;
  eng::GameObject* BGItemBd = nullptr;
  eng::GameObject* EventXmasBd = nullptr;
  eng::GameObject* customHairAccColorResetBd = nullptr;
  eng::GameObject* customShoesExColorResetBd = nullptr;
  eng::GameObject* Girl1 = nullptr;
  eng::GameObject* Girl2 = nullptr;
  eng::GameObject* GirlBtn1 = nullptr;
  eng::GameObject* GirlBtn2 = nullptr;
  eng::GameObject* GirlList1 = nullptr;
  eng::GameObject* GirlList2 = nullptr;
  eng::GameObject* SAVEDtext = nullptr;
  eng::GameObject* moreBtn = nullptr;
  eng::GameObject* replayBtn = nullptr;
  // Shown while the switch to the model look takes its time, so the player sees it coming.
  eng::GameObject* modelLookNotice = nullptr;
  eng::AudioSource* sounds = nullptr;
  std::shared_ptr<eng::AudioClip> buttonsd;
  eng::Toggle* soundBtn = nullptr;
  bool mute = false;
  // The menu's "처음부터 꾸미기": shown while a look is kept (KeptLook), with its
  // confirmation board, and the hint under the character buttons, which says what they do.
  eng::GameObject* newLookBtn = nullptr;
  eng::GameObject* newLookBd = nullptr;
  eng::Text* characterHint = nullptr;
  eng::GameObject* DeleteBoxOff = nullptr;
  eng::GameObject* DeleteBoxOn = nullptr;
  eng::RectTransform* layoutMenuRT = nullptr;
  eng::RectTransform* layoutSaveRT = nullptr;
  int ESCClickCount = 0;
  int stickercount = 0;
  int balloncount = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void PlayButtonSd();
  void MuteSound();
  void ShowMenuUI();
  void ShowExitUI();
  void ExitGameBtn();
  void ShowItemResetCheckUI(bool exit);
  void ShowEventXmasUI(bool exit);
  void ShowCustomHairAccColorResetUI();
  void ShowCustomShoesExColorResetUI();
  // newLookBd: shown when exit is false, hidden when true.
  void ShowNewLookUI(bool exit);
  // The board's OK: the kept look is forgotten, so the next dressing room starts anew.
  void NewLookOk();
  void BGResetBtn_Click();
  void ExitGame();
  void BackMenu();
  void SelectScene();
  void MoreGames();
  void GooglePlayGamesURL();
  void privacyPolicyURL();
  void GoUpdate();
  void layoutPositionChange();
  void NotDoubleClick();

  void SelectGirl1();
  void SelectGirl2();
  void ChangeGirl1();
  void ChangeGirl2();
  void ReadytoFinal();
  void ReplayGame();

  // The store address with the update parameters hl=ko and gl=GB appended as query
  // parameters, before any fragment.
  static std::string withUpdateParameters(const std::string& url);

 private:
  void playAlways();
  // The menu's new-look button and character hint, as the kept look is or is not there.
  void showKeptLookChoices();
  static void toggle(eng::GameObject* board);
  static void show(eng::GameObject* obj, bool on);
  eng::Routine QuitGame();
  eng::Routine ExittoMenu();
  eng::Routine StartSelectScene();
  eng::Routine GoGirl(bool girl1);
  eng::Routine MakeGirl1();
  eng::Routine MakeGirl2();
  eng::Routine FinalLook();
  eng::Routine replayGame1();

  // ---- sharing the finished look (Control_shareLook.cpp) ----
 public:
  // Captures the screen 0.8 s later into the share picture.
  void ImgShareReady();
  // Opens the share sheet with the share picture, the invitation text and the subject.
  void ImgShareBtn();
  // The share picture: the temporary cache folder joined with "lumidoll_shareimg.png".
  static std::string shareImagePath();
  // The invitation sentence followed directly by the store page's address.
  static std::string shareText();

 private:
  eng::Routine ImgShareReady2();
  eng::Routine ImgShare1();
  // ---- end of sharing ----
};
