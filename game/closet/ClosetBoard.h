#pragma once
#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

class girl2;
class Control;

namespace lumi {

// The closet's own screen canvas draws over the dressing room's interface, and the preview
// figures draw over that canvas (they are world sprites, like the dressed figure).
inline constexpr int kClosetCanvasOrder = 1100;

// A part of a preview figure. It keeps the figure's own sorting orders (the same numbers as
// the dressed figure's parts) and draws them above the closet board.
class PreviewRenderer : public eng::SpriteRenderer {
 public:
  static constexpr int kLayer = 1200;
  std::unique_ptr<eng::Component> clone() const override {
    return std::make_unique<PreviewRenderer>(*this);
  }
  int renderOrder() const override { return kLayer + sortingOrder; }
};

// The closet board of the game scene: the root "ClosetCanvas" with the board "closetBd"
// (ten pages of four slots: per page "ClosetSlotP<p>" with the slot panels "slotObj<i>" and
// "ClosetaddP<p>" with the save buttons "slotSaveBtnObj<i>"; each panel with its preview
// figure "slotAvatar<i>", load and remove buttons and the date label as child 3; the arrows
// and the page label "PageTMP"), and the confirmation boards "slotLoadBd" and
// "slotRemoveBd"; the closet file's buttons under the frame ("closetExportBtn",
// "closetImportBtn", on the root "ClosetTransfer") and the button "closetBtn" that opens the
// board, on the dressing panel. Fills the closet fields of g and binds the buttons to its
// handlers (ClosetHandlers.cpp); the board starts closed on page 0.
void buildClosetBoard(eng::Scene& scene, eng::GameObject& dressingPanel, girl2& g, Control& c);

}  // namespace lumi
