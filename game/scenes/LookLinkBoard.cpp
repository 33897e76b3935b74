/*
 * Puts the look-sharing controls into a game scene that is already partly built. One LookLink
 * component on its own root does the work, and the buttons made here only call it: one shares from
 * the capture row, one pastes a code from the closet board, and two answer the confirmation board.
 * The room and the undo history are handed to it first, the board last.
 */
#include "game/scenes/LookLinkBoard.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/LookLink.h"
#include "game/Scripts/OutfitHistory.h"
#include "game/Scripts/girl2.h"
#include "game/scenes/UiLayout.h"

using namespace eng;

namespace lumi {

void buildLookLink(Scene& scene, GameObject& canvas, GameObject& captureRow, girl2& g, Control& c) {
  auto& link = scene.createRoot("LookLink").addComponent<::LookLink>();
  link.room = &g;
  // Without an "OutfitTools" root, link.history keeps its default value.
  if (GameObject* tools = scene.find("OutfitTools"))
    link.history = tools->getComponent<OutfitHistory>();

  // Over the capture row, which closes when it is pressed, as its other choices do.
  GameObject* row = &captureRow;
  ui::textButton(
      captureRow, "lookLinkBtn", eng::tr("링크 공유"), true, {0.5f, 1.0f}, {0, 90}, {400, 120},
      [row, &link] {
        row->SetActive(false);
        link.ShareLookLink();
      },
      &c);

  // In the frame, between its title and the slots (the closet file's row is above the pager).
  if (GameObject* frame = g.closetBd ? g.closetBd->findChild("Frame") : nullptr) {
    Button& paste = ui::textButton(
        *frame, "lookCodePasteBtn", eng::tr("코디 코드 붙여넣기"), false, {0.5f, 1.0f}, {0, -112}, {440, 96},
        [&link] { link.PasteLookCode(); }, &c);
    // textButton keeps its caption in a child named "Text"; if that is absent, the size stays as
    // built.
    if (GameObject* caption = paste.gameObject().findChild("Text"))
      if (auto* t = caption->getComponent<Text>()) t->fontSize = 38;
  }

  GameObject* f = nullptr;
  GameObject& bd = ui::board(canvas, "lookConfirmBd", eng::tr("코디 링크"), {860, 620}, &f, true);
  ui::text(ui::element(*f, "Message", {0.5f, 0.5f}, {0, 60}, {760, 180}),
           eng::tr(::LookLink::kConfirmMessage), 50);
  ui::textButton(
      *f, "lookConfirmBtn", eng::tr("입어 볼래요"), true, {0.5f, 0.0f}, {-190, 120}, {330, 130},
      [&link] { link.LookConfirm_ok(); }, &c);
  ui::textButton(
      *f, "lookCancelBtn", eng::tr("괜찮아요"), false, {0.5f, 0.0f}, {190, 120}, {330, 130},
      [&link] { link.LookConfirm_close(); }, &c);
  // Later siblings draw on top, so this puts the confirmation over the boards already on the
  // canvas.
  bd.setAsLastSibling();
  link.lookConfirmBd = &bd;
}

}  // namespace lumi
