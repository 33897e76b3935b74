#pragma once
// Looks shared as links. "링크 공유" (lookLinkBtn) in the finished look's capture row makes the
// link of the look on the figure (docs/look-code.md) and hands it to the share sheet, or
// copies it where there is none (the desktop, most browsers). "코디 코드 붙여넣기"
// (lookCodePasteBtn) on the closet board reads a link or a code from the clipboard, and a
// link the game was started with (--look, or the page's own address in a browser) arrives
// through the engine's link inbox. Either way the look is offered on a confirmation board
// (lookConfirmBd, yes lookConfirmBtn, no lookCancelBtn) and, taken, put on the figure the way
// a closet load does: one undo step, so undo gives back the look worn before.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Language.h"
#include "game/Scripts/System/LookCode.h"

class girl2;
class OutfitHistory;

namespace lumi {
// The sizes of the catalogues a dressing room starts with, from the loaded art.
LookCatalogues LookCataloguesFromAtlas();
}  // namespace lumi

class LookLink : public eng::Component {
  ENG_COMPONENT(LookLink)
 public:
  static constexpr const char* kConfirmMessage = eng::trNoop("친구의 코디를 입어 볼까요?");

  girl2* room = nullptr;
  OutfitHistory* history = nullptr;
  eng::GameObject* lookConfirmBd = nullptr;

  void Update() override;

  // Bound to lookLinkBtn, lookCodePasteBtn, lookConfirmBtn and lookCancelBtn.
  void ShareLookLink();
  void PasteLookCode();
  void LookConfirm_ok();
  void LookConfirm_close();

  // The link of the look on the figure now, and how many things it had to leave out.
  std::string CurrentLink(int* leftOut = nullptr) const;
  // The address links start with: the page's own in a browser, else the build setting.
  static std::string LinkBase();
  // A look waiting on the confirmation board.
  const std::optional<lumi::Outfit>& offered() const { return offered_; }

 private:
  // Reads a pasted or handed text: offers its look, or says why it cannot.
  void take(const std::string& text, bool fromCloset);
  eng::Routine share(std::string link, int leftOut);
  eng::Routine paste();
  std::optional<lumi::Outfit> offered_;
  bool fromCloset_ = false;
  bool busy_ = false;
  int frames_ = 0;
};
