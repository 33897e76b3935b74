// The title menu: play, the way to start over while a look is kept, the two character
// buttons, the sound switch, outside pages, the two update prompts and the exit board.
#include <lumidoll/art/ui_sprites.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/Assets.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/System/FB_remote_config.h"
#include "game/Scripts/System/FirebaseManager.h"
#include "game/scenes/LookPictureBoard.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiLayout.h"

using namespace eng;
namespace art = lumi::art;

namespace lumi {
namespace {
// Between Play and the character buttons.
constexpr Vec2 kNewLookAt{0, -258};
}  // namespace

void buildMenuScene(Scene& scene) {
  Control& control = addControl(scene);
  GameObject& canvasObj = scene.createRoot("Canvas");
  Canvas::makeScreen(canvasObj);
  ui::backdrop(canvasObj, art::ui::kMenuBackground);

  GameObject& logo = ui::element(canvasObj, "Title", {0.5f, 1.0f}, {0, -420},
                                 ui::nativeSize(art::ui::kTitleLogo, 1.0f, {900, 420}));
  ui::image(logo, art::ui::kTitleLogo).preserveAspect = true;

  Button& play = ui::button(canvasObj, "PlayBtn", art::ui::kBtnPlay, {0.5f, 0.5f}, {0, -60},
                            ui::nativeSize(art::ui::kBtnPlay, 1.0f, {420, 420}),
                            [&control] { control.SelectScene(); }, &control);
  // Shown by the update check once it has found no update, or 3 seconds after the start.
  play.gameObject().SetActive(false);

  Button& g1 = ui::button(
      canvasObj, "GirlBtn1", art::ui::kBtnGirl1, {0.5f, 0.5f}, {-230, -440},
      ui::nativeSize(art::ui::kBtnGirl1, 0.5f, {200, 200}), [&control] { control.SelectGirl1(); },
      &control);
  Button& g2 = ui::button(
      canvasObj, "GirlBtn2", art::ui::kBtnGirl2, {0.5f, 0.5f}, {230, -440},
      ui::nativeSize(art::ui::kBtnGirl2, 0.5f, {200, 200}), [&control] { control.SelectGirl2(); },
      &control);
  control.GirlBtn1 = &g1.gameObject();
  control.GirlBtn2 = &g2.gameObject();
  GameObject& hint = ui::element(canvasObj, "CharacterHint", {0.5f, 0.5f}, {0, -660}, {900, 70});
  control.characterHint = &ui::text(hint, eng::tr("캐릭터를 골라 바로 시작해요"), 40, ui::kInkSoft);

  // Under Play, in the gap above the characters: while a look is kept (Play goes on with
  // it), the way to start over. Shown by the shell when the menu starts.
  Button& newLook = ui::textButton(
      canvasObj, "newLookBtn", eng::tr("처음부터 꾸미기"), false, {0.5f, 0.5f}, kNewLookAt,
      {440, 100}, [&control] { control.ShowNewLookUI(false); }, &control);
  newLook.gameObject().findChild("Text")->getComponent<Text>()->fontSize = 40;
  newLook.gameObject().SetActive(false);
  control.newLookBtn = &newLook.gameObject();

  Toggle& sound = ui::toggle(canvasObj, "soundBtn", art::ui::kBtnSoundOff, art::ui::kBtnSoundOn,
                             {1.0f, 1.0f}, {-110, -110}, ui::nativeSize(art::ui::kBtnSoundOn, 1.0f, {150, 150}),
                             true);
  sound.onValueChanged().connect([&control](bool) { control.MuteSound(); }, control.lifeToken());
  control.soundBtn = &sound;

  // Outside pages, as small text links along the bottom.
  struct Link {
    const char* name;
    const char* caption;
    void (Control::*op)();
    float x;
  };
  for (Link l :
       {Link{"MoreGamesBtn", eng::trNoop("더 많은 게임"), &Control::MoreGames, -340},
        Link{"StoreBtn", eng::trNoop("스토어"), &Control::GooglePlayGamesURL, 0},
        Link{"PrivacyBtn", eng::trNoop("개인정보처리방침"), &Control::privacyPolicyURL, 340}}) {
    ui::textButton(
        canvasObj, l.name, eng::tr(l.caption), false, {0.5f, 0.0f}, {l.x, 120}, {320, 110},
        [&control, op = l.op] { (control.*op)(); }, &control)
        .gameObject()
        .findChild("Text")
        ->getComponent<Text>()
        ->fontSize = 34;
  }

  // The update prompts. The required one has no way past it but the store page; the optional
  // one can be put off until the next visit of the menu.
  auto& check = control.gameObject().addComponent<FB_remote_config>();
  check.PlayBtn = &play.gameObject();
  GameObject* frame = nullptr;
  GameObject& shouldUpdate =
      ui::board(canvasObj, "ShouldUpdate", eng::tr("업데이트 안내"), {860, 700}, &frame, true);
  ui::text(ui::element(*frame, "Message", {0.5f, 0.5f}, {0, 50}, {760, 260}),
           eng::tr("새 버전이 나왔어요!\n업데이트하면 계속 플레이할 수 있어요."), 44);
  ui::textButton(
      *frame, "UpdateBtn", eng::tr("업데이트"), true, {0.5f, 0.0f}, {0, 120}, {420, 130},
      [&control] { control.GoUpdate(); }, &control);
  check.ShouldUpdate = &shouldUpdate;

  GameObject& latestUpdate =
      ui::board(canvasObj, "LatestUpdate", eng::tr("새 버전"), {860, 700}, &frame, true);
  ui::text(ui::element(*frame, "Message", {0.5f, 0.5f}, {0, 50}, {760, 260}),
           eng::tr("더 예뻐진 새 버전이 나왔어요.\n지금 업데이트할까요?"), 44);
  ui::textButton(
      *frame, "UpdateBtn", eng::tr("업데이트"), true, {0.5f, 0.0f}, {-190, 120}, {330, 130},
      [&control] { control.GoUpdate(); }, &control);
  ui::textButton(
      *frame, "NoUpdateBtn", eng::tr("나중에"), false, {0.5f, 0.0f}, {190, 120}, {330, 130},
      [&check] { check.NoUpdate(); }, &check);
  check.LatestUpdate = &latestUpdate;

  scene.createRoot("FirebaseManager").addComponent<FirebaseManager>();

  GameObject& newLookBd =
      ui::board(canvasObj, "newLookBd", eng::tr("처음부터 꾸미기"), {860, 680}, &frame, true);
  ui::text(ui::element(*frame, "Message", {0.5f, 0.5f}, {0, 105}, {760, 130}),
           eng::tr("꾸미던 옷을 벗고\n처음부터 꾸밀까요?"), 46);
  ui::text(ui::element(*frame, "Note", {0.5f, 0.5f}, {0, -5}, {760, 60}),
           eng::tr("옷장에 넣어 둔 옷은 그대로 있어요"), 36, ui::kInkSoft);
  ui::textButton(
      *frame, "OkBtn", eng::tr("새로 꾸미기"), true, {0.5f, 0.0f}, {-190, 120}, {330, 130},
      [&control] { control.NewLookOk(); }, &control);
  ui::textButton(
      *frame, "CancelBtn", eng::tr("취소"), false, {0.5f, 0.0f}, {190, 120}, {330, 130},
      [&control] { control.ShowNewLookUI(true); }, &control);
  control.newLookBd = &newLookBd;

  GameObject& exitBd =
      ui::board(canvasObj, "exitBd", eng::tr("게임 종료"), {860, 620}, &frame, true);
  ui::text(ui::element(*frame, "Message", {0.5f, 0.5f}, {0, 60}, {760, 160}),
           eng::tr("게임을 종료할까요?"), 50);
  ui::textButton(
      *frame, "ExitGameBtn", eng::tr("종료"), true, {0.5f, 0.0f}, {-190, 120}, {330, 130},
      [&control] { control.ExitGame(); }, &control);
  ui::textButton(
      *frame, "CancelBtn", eng::tr("취소"), false, {0.5f, 0.0f}, {190, 120}, {330, 130},
      [&control] { control.ExitGameBtn(); }, &control);
  control.exitBd = &exitBd;

  // The answer to "새로 꾸미기" shows where the button was, in the gap above the characters.
  buildToast(scene);
  GameObject* toasts = scene.rootByName("ToastCanvas");
  if (GameObject* msg = toasts ? toasts->findChild("toastMsg") : nullptr)
    msg->getComponent<RectTransform>()->place({0.5f, 0.5f}, kNewLookAt, {700, 120});
}

}  // namespace lumi
