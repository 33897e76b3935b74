#include "game/closet/ClosetBoard.h"

#include <lumidoll/art/figure_layout.h>
#include <lumidoll/art/ui_sprites.h>

#include <algorithm>

#include "engine/render/Atlas.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/girl2.h"
#include "game/closet/ClosetTransfer.h"
#include "game/scenes/FigureRig.h"
#include "game/scenes/UiLayout.h"

using namespace eng;
namespace art = lumi::art;

namespace lumi {
namespace {

// The board and its two-by-two grid of slots (canvas units, from the board's centre).
// From the top: the title, the look-code row, two rows of slots, the closet-file row and the
// pager, all inside the frame.
constexpr Vec2 kBoardSize{980, 1720};
constexpr Vec2 kSlotSize{420, 560};
constexpr float kSlotColumnX = 218;
constexpr float kSlotRowY[] = {360, -232};
constexpr float kPagerY = 95;  // arrows and page label, above the board's bottom edge

// The date tag at the frame's top, and the room the preview figure keeps from it and from
// the frame's bottom edge.
constexpr float kTagTop = 16, kTagHeight = 58, kPreviewGap = 8;
// The load and remove buttons sit in the frame's lower corners, beside the legs.
constexpr float kSlotButton = 104;
constexpr float kSlotButtonX = 146;

// How far the figure can reach above and below its origin between the soles (world units),
// over everything it can wear: the tallest hat, the longest hair, the lowest shoe.
struct Reach {
  float top = 11.7f, bottom = -0.2f;
};
Reach figureReach() {
  Reach r{0, 0};
  bool any = false;
  for (const char* c :
       {"Hat", "Ears", "Hair_F", "Hair_B", "Hair_S", "Hair_Ex", "Hair_F_Acc", "Hair_B_Acc",
        "Hair_Ex_Acc", "Dresses", "Skirt", "Socks", "Shoes", "ShoesEx"})
    for (const std::string& name : Atlas::instance().catalogue(c)) {
      if (name.empty() || !Atlas::instance().has(name)) continue;
      const Sprite* s = Atlas::instance().find(name);
      if (s->ppu <= 0) continue;
      r.top = std::max(r.top, s->pivot.y / s->ppu);
      r.bottom = std::min(r.bottom, (s->pivot.y - s->rect.h) / s->ppu);
      any = true;
    }
  return any ? r : Reach{};
}

// The preview figure as large as its frame allows: everything it can wear fits between the
// date tag and the frame's bottom edge. Canvas units per world unit, and the soles' height
// from the frame's centre.
struct PreviewFit {
  float scale, soles;
};
PreviewFit previewFit() {
  const Reach reach = figureReach();
  const float room = kSlotSize.y - kTagTop - kTagHeight - 2 * kPreviewGap;
  const float scale = room / (reach.top - reach.bottom);
  return {scale, -kSlotSize.y / 2 + kPreviewGap - reach.bottom * scale};
}

Vec2 slotPosition(int position) {
  return {position % 2 == 0 ? -kSlotColumnX : kSlotColumnX, kSlotRowY[position / 2]};
}

std::string numbered(const char* name, int i) {
  return name + std::to_string(i);
}

// The preview figure: the figure rig without the shoe detail, drawn above the board.
GameObject& previewFigure(GameObject& panel, int slot) {
  GameObject& avatar = panel.addChild(numbered("slotAvatar", slot));
  const PreviewFit fit = previewFit();
  avatar.transform().localPosition = {0, fit.soles, 0};
  avatar.transform().localScale = {fit.scale, fit.scale, 1};
  FigureParts parts;
  parts.has = [](const std::string& layer) { return layer != "ShoeEx2"; };
  parts.renderer = [](GameObject& part) -> SpriteRenderer& {
    return part.addComponent<PreviewRenderer>();
  };
  buildFigure(avatar, "2", FigureLook{}, {0, 0, 0}, parts);
  return avatar;
}

// A saved slot's panel: frame, date tag, preview figure, load button, date label (child 3)
// and remove button.
GameObject& slotPanel(GameObject& page, int slot, girl2& g, Control& c) {
  GameObject& panel =
      ui::element(page, numbered("slotObj", slot), {0.5f, 0.5f}, slotPosition(slot % 4), kSlotSize);
  ui::image(panel, art::ui::kClosetSlot);
  GameObject& tag = ui::element(panel, "DateTag", {0.5f, 1.0f}, {0, -kTagTop}, {220, kTagHeight});
  ui::image(tag, art::ui::kDateTag).raycastTarget = false;
  g.slotAvatar.push_back(&previewFigure(panel, slot));
  ui::button(
      panel, "slotLoadBtn", art::ui::kBtnLoad, {0.5f, 0.0f}, {-kSlotButtonX, 12},
      {kSlotButton, kSlotButton}, [&g] { g.LoadCurrentSlot(); }, &c);
  GameObject& date = ui::element(panel, "SaveDate", {0.5f, 1.0f}, {0, -kTagTop}, {220, kTagHeight});
  ui::text(date, "", 34, ui::kInk, TextAnchor::MiddleCenter, true);
  ui::button(
      panel, "slotRemoveBtn", art::ui::kBtnRemove, {0.5f, 0.0f}, {kSlotButtonX, 12},
      {kSlotButton, kSlotButton}, [&g] { g.removeCurrentSlot(); }, &c);
  panel.SetActive(false);  // shown by the start-up refresh while the slot is saved
  return panel;
}

// An empty slot's save button.
GameObject& saveButton(GameObject& page, int slot, girl2& g, Control& c) {
  Button& b = ui::button(
      page, numbered("slotSaveBtnObj", slot), art::ui::kClosetEmpty, {0.5f, 0.5f},
      slotPosition(slot % 4), kSlotSize, [&g] { g.SaveCurrentSlot(); }, &c);
  GameObject& caption = ui::element(b.gameObject(), "Caption", {0.5f, 0.0f}, {0, 40}, {300, 70});
  ui::text(caption, eng::tr("지금 옷 저장"), 38, ui::kInkSoft, TextAnchor::MiddleCenter, true);
  return b.gameObject();
}

GameObject& confirmBoard(GameObject& canvas, const std::string& name, const eng::Msg& title,
                         const eng::Msg& message, const eng::Msg& ok, std::function<void()> onOk,
                         std::function<void()> onCancel, Control& c) {
  GameObject* f = nullptr;
  GameObject& bd = ui::board(canvas, name, title, {860, 620}, &f, true);
  ui::text(ui::element(*f, "Message", {0.5f, 0.5f}, {0, 60}, {760, 200}), message, 46);
  ui::textButton(*f, "OkBtn", ok, true, {0.5f, 0.0f}, {-190, 120}, {330, 130}, std::move(onOk), &c);
  ui::textButton(*f, "CancelBtn", eng::tr("취소"), false, {0.5f, 0.0f}, {190, 120}, {330, 130},
                 std::move(onCancel), &c);
  return bd;
}

// "closetExportBtn" and "closetImportBtn" under the closet board's frame, bound to the
// component ClosetTransfer on the root "ClosetTransfer".
void buildClosetTransfer(Scene& scene, GameObject& closetBoard, girl2& g, Control& c) {
  auto& transfer = scene.createRoot("ClosetTransfer").addComponent<ClosetTransfer>();
  transfer.room = &g;
  GameObject* frame = closetBoard.findChild("Frame");
  if (!frame) return;
  ui::textButton(
      *frame, "closetExportBtn", eng::tr("옷장 내보내기"), false, {0.5f, 0.0f}, {-230, 185},
      {430, 110},
      [&transfer, &c] {
        c.PlayButtonSd();
        transfer.ExportCloset();
      },
      &c);
  ui::textButton(
      *frame, "closetImportBtn", eng::tr("옷장 가져오기"), false, {0.5f, 0.0f}, {230, 185},
      {430, 110},
      [&transfer, &c] {
        c.PlayButtonSd();
        transfer.ImportCloset();
      },
      &c);
}

}  // namespace

void buildClosetBoard(Scene& scene, GameObject& dressingPanel, girl2& g, Control& c) {
  // The closet's button sits with the dressing panel (below the done button) and leaves
  // with it; the board has a canvas of its own over the interface.
  ui::button(
      dressingPanel, "closetBtn", art::ui::kBtnCloset, {1.0f, 1.0f}, {-30, 1025}, {150, 150},
      [&g] { g.ShowClosetBd(); }, &c);
  GameObject& canvas = scene.createRoot("ClosetCanvas");
  Canvas::makeScreen(canvas, kClosetCanvasOrder);

  GameObject* frame = nullptr;
  GameObject& board = ui::board(canvas, "closetBd", eng::tr("옷장"), kBoardSize, &frame);
  g.closetBd = &board;
  ui::button(
      *frame, "CloseBtn", art::ui::kBtnClose, {1.0f, 1.0f}, {-60, -60}, {110, 110},
      [&g] { g.CloseClosetBd(); }, &c);

  for (int p = 0; p < girl2::kClosetPages; ++p) {
    GameObject& slots = ui::fill(*frame, numbered("ClosetSlotP", p));
    for (int k = 0; k < girl2::kSlotsPerPage; ++k)
      g.slotObj.push_back(&slotPanel(slots, p * girl2::kSlotsPerPage + k, g, c));
    slots.SetActive(p == 0);
    g.ClosetSlotP.push_back(&slots);
  }
  for (int p = 0; p < girl2::kClosetPages; ++p) {
    GameObject& adds = ui::fill(*frame, numbered("ClosetaddP", p));
    for (int k = 0; k < girl2::kSlotsPerPage; ++k)
      g.slotSaveBtnObj.push_back(&saveButton(adds, p * girl2::kSlotsPerPage + k, g, c));
    adds.SetActive(p == 0);
    g.ClosetaddP.push_back(&adds);
  }

  g.closetLeftArrow = &ui::button(
                           *frame, "closetLeftArrow", art::ui::kBtnArrowLeft, {0.5f, 0.0f},
                           {-260, kPagerY - 65}, {130, 130}, [&g] { g.closetPage_Left(); }, &c)
                           .gameObject();
  g.closetRightArrow = &ui::button(
                            *frame, "closetRightArrow", art::ui::kBtnArrowRight, {0.5f, 0.0f},
                            {260, kPagerY - 65}, {130, 130}, [&g] { g.closetPage_Right(); }, &c)
                            .gameObject();
  g.closetLeftArrow->SetActive(false);
  GameObject& label = ui::element(*frame, "PageTMP", {0.5f, 0.0f}, {0, kPagerY - 50}, {300, 100});
  g.PageTMP = &ui::text(label, "1 / 10", 52, ui::kInk, TextAnchor::MiddleCenter, true);
  g.currentPageint = 0;

  g.slotLoadBd = &confirmBoard(
      canvas, "slotLoadBd", eng::tr("불러오기"),
      eng::tr("이 옷을 불러올까요?\n지금 입은 옷과 스티커는 바뀌어요."), eng::tr("불러오기"),
      [&g] { g.slotLoad_ok(); }, [&g] { g.slotLoad_close(); }, c);
  g.slotRemoveBd = &confirmBoard(
      canvas, "slotRemoveBd", eng::tr("삭제하기"), eng::tr("이 옷을 옷장에서 삭제할까요?"),
      eng::tr("삭제"), [&g] { g.slotRemove_ok(); }, [&g] { g.slotRemove_close(); }, c);

  buildClosetTransfer(scene, *g.closetBd, g, c);
}

}  // namespace lumi
