/*
 * Builds the message toast on a canvas of its own, and the board that saves a picture of the look.
 * LookPicture holds the chosen options; the buttons change them through its setters, and the
 * captions are then worked out again from its fields, so no second copy of the state is kept here.
 * The capture row opens the board, and saving hides the board before LookPicture starts.
 */
#include "game/scenes/LookPictureBoard.h"

#include <lumidoll/art/ui_sprites.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/LookPicture.h"
#include "game/Scripts/Toast.h"
#include "game/scenes/UiLayout.h"

using namespace eng;
namespace art = lumi::art;

namespace lumi {
namespace {

// Above the closet board and its preview figures.
constexpr int kToastCanvasOrder = 1500;

// Null when the button has no "Text" child or that child has no Text component, so callers must
// check.
Text* captionOf(Button& b) {
  GameObject* t = b.gameObject().findChild("Text");
  return t ? t->getComponent<Text>() : nullptr;
}

eng::Msg backgroundCaption(const LookPicture& p) {
  return p.withBackground ? eng::tr("배경: 넣기") : eng::tr("배경: 투명");
}
eng::Msg decorationsCaption(const LookPicture& p) {
  return p.withDecorations ? eng::tr("스티커·말풍선: 넣기") : eng::tr("스티커·말풍선: 빼기");
}
// Any scale but 2 reads as single size, which matches the press handler: a scale of 1 becomes 2,
// and 2 goes back to 1.
eng::Msg scaleCaption(const LookPicture& p) {
  return p.scale == 2 ? eng::tr("크기: 2배") : eng::tr("크기: 1배");
}

}  // namespace

// The Toast component sits on the canvas and not on the message, so it stays on an active object
// while the message is hidden. Neither the box nor its text takes touches, so the controls under a
// showing toast can still be pressed.
void buildToast(Scene& scene) {
  GameObject& canvas = scene.createRoot("ToastCanvas");
  Canvas::makeScreen(canvas, kToastCanvasOrder);
  auto& toast = canvas.addComponent<Toast>();
  GameObject& msg = ui::element(canvas, "toastMsg", {0.5f, 0.0f}, {0, 470}, {960, 210});
  ui::image(msg, art::ui::kWhite, Color::fromBytes(74, 40, 62, 225)).raycastTarget = false;
  Text& text = ui::label(msg, "", 38, Color::white());
  text.raycastTarget = false;
  msg.SetActive(false);
  toast.toastObj = &msg;
  toast.toastText = &text;
}

void buildLookPicture(Scene& scene, GameObject& canvas, GameObject& captureRow, Control& c) {
  GameObject& holder = scene.createRoot("LookPicture");
  auto& picture = holder.addComponent<LookPicture>();
  // These roots are looked up by name once, here, so they have to be built before this call.
  picture.figure = scene.find("Girl2");
  picture.background = scene.find("Background");
  picture.patterns = scene.find("BGpattern");
  picture.stickers = scene.find("Sticker2");
  picture.balloons = scene.find("Balloon2");

  GameObject* f = nullptr;
  GameObject& bd = ui::board(canvas, "pictureBd", eng::tr("그림 저장"), {860, 980}, &f, true);
  ui::text(ui::element(*f, "Message", {0.5f, 1.0f}, {0, -170}, {760, 90}),
           eng::tr("버튼 없이 캐릭터만 깨끗하게 저장해요"), 40);
  // The options show their state on their own captions; the component is made in this
  // scene's build, before its Awake, so the captions are set again once it has read the
  // preferences.
  Button& bgBtn = ui::textButton(*f, "pictureBackgroundBtn", "", false, {0.5f, 1.0f}, {0, -300},
                                 {640, 120}, nullptr, &c);
  Button& decoBtn = ui::textButton(*f, "pictureDecorationsBtn", "", false, {0.5f, 1.0f},
                                   {0, -440}, {640, 120}, nullptr, &c);
  Button& scaleBtn = ui::textButton(*f, "pictureScaleBtn", "", false, {0.5f, 1.0f}, {0, -580},
                                    {640, 120}, nullptr, &c);
  Text* bgText = captionOf(bgBtn);
  Text* decoText = captionOf(decoBtn);
  Text* scaleText = captionOf(scaleBtn);
  // Copied into each handler that needs it: the caption pointers go by value and the component by
  // reference, so every copy reads the current options.
  auto refresh = [&picture, bgText, decoText, scaleText] {
    if (bgText) bgText->setText(backgroundCaption(picture));
    if (decoText) decoText->setText(decorationsCaption(picture));
    if (scaleText) scaleText->setText(scaleCaption(picture));
  };
  // The three option buttons are made without a handler and connected here, because refresh needs
  // all three captions to exist first. Each press changes the option before refreshing, or the
  // caption would show the old state.
  bgBtn.onClick().connect(
      [&picture, refresh] {
        picture.SetBackground(!picture.withBackground);
        refresh();
      },
      c.lifeToken());
  decoBtn.onClick().connect(
      [&picture, refresh] {
        picture.SetDecorations(!picture.withDecorations);
        refresh();
      },
      c.lifeToken());
  scaleBtn.onClick().connect(
      [&picture, refresh] {
        picture.SetScale(picture.scale == 2 ? 1 : 2);
        refresh();
      },
      c.lifeToken());
  GameObject* board = &bd;
  ui::textButton(
      *f, "pictureSaveBtn", eng::tr("저장"), true, {0.5f, 0.0f}, {-170, 110}, {300, 130},
      [board, &picture, &c] {
        c.PlayButtonSd();
        board->SetActive(false);
        picture.SavePicture();
      },
      &c);
  ui::textButton(
      *f, "pictureCloseBtn", eng::tr("닫기"), false, {0.5f, 0.0f}, {170, 110}, {300, 130},
      [board, &c] {
        c.PlayButtonSd();
        board->SetActive(false);
      },
      &c);

  GameObject* row = &captureRow;
  ui::button(captureRow, "pictureBtn", art::ui::kBtnSave, {0.5f, 0.5f}, {300, 0}, {170, 170},
             [row, board, &c, refresh] {
               c.PlayButtonSd();
               row->SetActive(false);
               // Refreshed at each opening, so the captions are right before the board is seen.
               refresh();
               board->SetActive(true);
               board->setAsLastSibling();
             },
             &c);
  // Finds the button just made by its name, so a new name must be changed in both places.
  GameObject& tag = ui::element(*captureRow.findChild("pictureBtn"), "Caption", {0.5f, 0.0f},
                                {0, -30}, {220, 44});
  ui::text(tag, eng::tr("그림 저장"), 32, ui::kInk, TextAnchor::MiddleCenter, true).raycastTarget =
      false;
}

}  // namespace lumi
