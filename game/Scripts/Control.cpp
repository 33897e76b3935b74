/*
 * Handles the buttons, the Back key and the scene changes around the game. Most button handlers
 * play a sound and then either switch a board or start a coroutine that waits before it swaps
 * objects or loads a scene. The current instance and the chosen set-up live in an engine service
 * instead of the component, so the set-up picked in one scene can be read by Start in the next.
 * The sound switch travels through Prefs: MuteSound writes it and Start applies it.
 */
#include "game/Scripts/Control.h"

#include <lumidoll/settings.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/KeptLook.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/Toast.h"

using namespace eng;

namespace {
// What the shell keeps from scene to scene, for the engine's whole life.
struct ShellState {
  Control* current = nullptr;
  bool theme = false;
};
ShellState& shellState() {
  return Engine::current().services().get<ShellState>();
}

constexpr const char* kSoundKey = "GameSound";
constexpr const char* kCharacterHint = eng::trNoop("캐릭터를 골라 바로 시작해요");
// While a look is kept, Play goes on with it and a character starts from its set-up.
constexpr const char* kCharacterHintWithKeptLook = eng::trNoop("캐릭터를 고르면 새로 시작해요");
}  // namespace

Control* Control::instance() {
  // The engine check belongs to this function alone; theme and setTheme go straight to the service
  // and need a running engine.
  return Engine::hasCurrent() ? shellState().current : nullptr;
}
bool Control::theme() {
  return shellState().theme;
}
void Control::setTheme(bool girl1) {
  shellState().theme = girl1;
}

void Control::Awake() {
  shellState().current = this;
}

void Control::OnDestroy() {
  // When the next scene's Control has already registered itself in Awake, the old one must not
  // wipe that entry on its way out.
  if (shellState().current == this) shellState().current = nullptr;
}

void Control::Start() {
  sounds = gameObject().getComponent<AudioSource>();
  Prefs& prefs = Prefs::instance();
  // Without a stored setting the volume is left as it is; a stored 1 means sound on and other
  // numbers mean silence.
  if (prefs.hasKey(kSoundKey)) AudioListener::setVolume(prefs.getInt(kSoundKey) == 1 ? 1.0f : 0.0f);
  std::string scene = SceneManager::activeSceneName();
  if (scene == "MenuScene" && prefs.hasKey(kSoundKey) && soundBtn)
    soundBtn->setIsOn(prefs.getInt(kSoundKey) == 1);  // notifies, which brings mute in step
  if (scene == "MenuScene") showKeptLookChoices();
  if (scene == "GameScene") {
    // Start only hides the set-up that was not chosen, so the chosen one must already be active in
    // the scene.
    if (theme()) {
      show(Girl2, false);
      show(GirlList2, false);
      show(doneBtn2, false);
    } else {
      show(Girl1, false);
      show(GirlList1, false);
      show(doneBtn1, false);
    }
  }
}

void Control::Update() {
  if (Input::GetKeyDown(KeyCode::Back)) {
    // The press that closes the menu still counts towards the double press below.
    if (SceneManager::activeSceneName() == "GameScene" && menuBd && menuBd->activeSelf())
      menuBd->SetActive(false);
    ++ESCClickCount;
    // The one-second window runs from the first press and is not extended by later ones. Presses
    // at 0.0 and 0.6 s reach a count of 2; with presses at 0.0 and 1.2 s the count is cleared in
    // between and the second starts again at 1.
    if (!IsInvoking("NotDoubleClick")) Invoke("NotDoubleClick", 1.0f, [this] { NotDoubleClick(); });
    Log::info(std::to_string(ESCClickCount));
  } else if (ESCClickCount >= 2) {
    // Reached in a frame without a new Back press. Clearing the count keeps the board from being
    // shown again on the following frames.
    ESCClickCount = 0;
    show(exitBd, true);
  }
}

// ---- sound ----
void Control::PlayButtonSd() {
  // A click is dropped while the source is still playing, so quick presses do not pile up;
  // playAlways sounds regardless.
  if (sounds && !sounds->isPlaying()) sounds->PlayOneShot(buttonsd);
}

void Control::playAlways() {
  if (sounds) sounds->PlayOneShot(buttonsd);
}

void Control::MuteSound() {
  mute = !mute;
  AudioListener::setVolume(mute ? 0.0f : 1.0f);
  // The stored number is the opposite of mute: 1 is sound on, as Start reads it.
  Prefs::instance().setInt(kSoundKey, mute ? 0 : 1);
  Prefs::instance().save();
}

// ---- boards ----
void Control::toggle(GameObject* board) {
  if (board) board->SetActive(!board->activeSelf());
}
void Control::show(GameObject* obj, bool on) {
  lumi::show(obj, on);
}

void Control::ShowMenuUI() {
  PlayButtonSd();
  toggle(menuBd);
}

void Control::ShowExitUI() {
  PlayButtonSd();
  // The menu is closed first so that the exit board does not share the screen with it.
  if (menuBd && menuBd->activeSelf()) menuBd->SetActive(false);
  toggle(exitBd);
}

void Control::ExitGameBtn() {
  PlayButtonSd();
  toggle(exitBd);
}

void Control::ShowItemResetCheckUI(bool exit) {
  PlayButtonSd();
  // The flag asks for hiding: true closes the board, false opens it. It sets a state instead of
  // toggling, so a repeated call changes nothing.
  show(BGItemBd, !exit);
}

void Control::ShowEventXmasUI(bool exit) {
  PlayButtonSd();
  show(EventXmasBd, !exit);
}

void Control::ShowCustomHairAccColorResetUI() {
  PlayButtonSd();
  toggle(customHairAccColorResetBd);
}

void Control::ShowCustomShoesExColorResetUI() {
  PlayButtonSd();
  toggle(customShoesExColorResetBd);
}

void Control::ShowNewLookUI(bool exit) {
  PlayButtonSd();
  show(newLookBd, !exit);
}

void Control::NewLookOk() {
  PlayButtonSd();
  show(newLookBd, false);
  // The board is closed in either case. If forgetting fails, the button and hint stay as they are,
  // since the look is still kept.
  if (!KeptLook::Forget()) {
    Toast::Say(eng::tr("꾸미던 옷을 지우지 못했어요"));
    return;
  }
  // Run after Forget, so that the button disappears and the hint changes to match.
  showKeptLookChoices();
  Toast::Say(eng::tr("새로 꾸밀 준비가 됐어요"));
}

void Control::showKeptLookChoices() {
  if (!newLookBtn && !characterHint) return;
  bool kept = KeptLook::Kept();
  show(newLookBtn, kept);
  if (characterHint)
    characterHint->setText(eng::tr(kept ? kCharacterHintWithKeptLook : kCharacterHint));
}

void Control::BGResetBtn_Click() {
  GameObject* parent = GameObject::Find("Sticker2");
  if (!parent) return;
  // With no sprite under the sticker parent there is nothing to clear, and the count is left
  // alone.
  if (parent->getComponentsInChildren<SpriteRenderer>().empty()) return;
  for (auto& child : parent->children()) GameObject::Destroy(child.get());
  stickercount = 0;
}

// ---- leaving and scene changes ----
void Control::ExitGame() {
  PlayButtonSd();
  StartCoroutine(QuitGame());
}

void Control::BackMenu() {
  playAlways();
  show(exitBd, false);
  StartCoroutine(ExittoMenu());
}

void Control::SelectScene() {
  playAlways();
  StartCoroutine(StartSelectScene());
}

Routine Control::QuitGame() {
  // The click started in ExitGame gets half a second before the application quits.
  co_await Seconds{0.5f};
  Application::Quit();
}

Routine Control::ExittoMenu() {
  co_await Seconds{0.5f};
  SceneManager::LoadScene("MenuScene");
}

Routine Control::StartSelectScene() {
  co_await Seconds{0};
  co_await Seconds{0};
  SceneManager::LoadScene("LoadScene");
}

// ---- outside pages ----
void Control::MoreGames() { Application::OpenURL(lumi::settings::kSocialUrl); }
void Control::GooglePlayGamesURL() { Application::OpenURL(lumi::settings::kStoreUrl); }
void Control::privacyPolicyURL() { Application::OpenURL(lumi::settings::kPrivacyUrl); }
void Control::GoUpdate() { Application::OpenURL(withUpdateParameters(lumi::settings::kUpdateUrl)); }

std::string Control::withUpdateParameters(const std::string& url) {
  std::string base = url, fragment;
  // The fragment is cut off first and put back last, because anything written after "#" would not
  // be part of the query. "page?id=1#top" becomes "page?id=1&hl=ko&gl=GB#top".
  if (auto hash = url.find('#'); hash != std::string::npos) {
    base = url.substr(0, hash);
    fragment = url.substr(hash);
  }
  char sep = '?';
  // An address ending in "?" or "&" is ready for the next parameter; the null character then
  // stands for no separator.
  if (base.find('?') != std::string::npos) sep = (base.back() == '?' || base.back() == '&') ? '\0' : '&';
  std::string out = base;
  if (sep) out += sep;
  out += "hl=ko&gl=GB";
  return out + fragment;
}

// ---- layout ----
void Control::layoutPositionChange() {
  // A missing button or marker leaves that button where it is.
  if (menuBtn && layoutMenuRT) menuBtn->transform().setPosition(layoutMenuRT->transform().position());
  if (doneBtn2 && layoutSaveRT) doneBtn2->transform().setPosition(layoutSaveRT->transform().position());
}

void Control::NotDoubleClick() { ESCClickCount = 0; }

// ---- character set-ups and the finished look ----
void Control::SelectGirl1() {
  playAlways();
  StartCoroutine(GoGirl(true));
}

void Control::SelectGirl2() {
  playAlways();
  StartCoroutine(GoGirl(false));
}

void Control::ChangeGirl1() { StartCoroutine(MakeGirl1()); }
void Control::ChangeGirl2() { StartCoroutine(MakeGirl2()); }

void Control::ReadytoFinal() {
  // The done buttons go before the coroutine starts, so they cannot be pressed again during its
  // waits.
  show(doneBtn2, false);
  show(doneBtn1, false);
  Log::info("인게임 false");
  StartCoroutine(FinalLook());
}

void Control::ReplayGame() {
  playAlways();
  StartCoroutine(replayGame1());
}

Routine Control::GoGirl(bool girl1) {
  co_await Seconds{0};
  show(girl1 ? GirlBtn1 : GirlBtn2, false);
  co_await Seconds{0};
  // Both this and the flag below must be set before the load, as the game scene's Start reads the
  // theme to decide which set-up to hide.
  setTheme(girl1);
  KeptLook::startFromSetUp = true;  // the player asked for this character's set-up
  co_await Seconds{0};
  SceneManager::LoadScene("GameScene");
}

// Each switch also hides the other set-up's done button, so that a done button is shown
// exactly while its own set-up is.
Routine Control::MakeGirl1() {
  // The notice stays up through both waits, three seconds in all, and is taken down only after the
  // swap is complete.
  show(modelLookNotice, true);
  co_await Seconds{1};
  co_await Seconds{2};
  show(Girl2, false);
  show(GirlList2, false);
  show(doneBtn2, false);
  show(Girl1, true);
  show(GirlList1, true);
  show(doneBtn1, true);
  show(modelLookNotice, false);
}

Routine Control::MakeGirl2() {
  co_await Seconds{0};
  co_await Seconds{0};
  show(Girl2, true);
  show(GirlList2, true);
  show(Girl1, false);
  show(GirlList1, false);
  show(doneBtn1, false);
  show(doneBtn2, true);
}

Routine Control::FinalLook() {
  co_await Seconds{0};
  show(GirlList2, false);
  co_await Seconds{0};
  show(menuBtn, false);
  co_await Seconds{0};
  show(Girl2, true);
  // Lowers the figure for the finished look; replayGame1 puts it back to height 0.
  if (Girl2) Girl2->transform().setPosition({0, -0.55f, 82});
  Log::info("sssss0");
  co_await RealSeconds{1};
  show(SAVEDtext, true);
  show(moreBtn, true);
  show(replayBtn, true);
  // The saved text shows for one second, while the more and replay buttons stay until replayGame1
  // hides them.
  co_await Seconds{1};
  show(SAVEDtext, false);
}

Routine Control::replayGame1() {
  co_await Seconds{0.5f};
  co_await Seconds{0};
  show(Girl2, true);
  show(GirlList2, true);
  if (Girl2) Girl2->transform().setPosition({0, 0, 82});
  show(menuBtn, true);
  show(doneBtn2, true);
  show(replayBtn, false);
  show(moreBtn, false);
}
