/*
 * Turns the worn look into a link to share, and a pasted or received link back into a look the
 * player may accept. Both incoming paths meet in take(), which parks the decoded outfit in
 * offered_ until the confirmation board is answered: LookConfirm_ok puts it on the figure,
 * LookConfirm_close drops it. Clipboard requests run in coroutines guarded by busy_, which allows
 * one at a time and also holds back Update's polling of the inbox.
 */
#include "game/Scripts/LookLink.h"

#include <lumidoll/settings.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Log.h"
#include "engine/render/Atlas.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/OutfitHistory.h"
#include "game/Scripts/System/ClosetFile.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/Toast.h"
#include "game/Scripts/girl2.h"

using namespace eng;
using lumi::show;

namespace lumi {

LookCatalogues LookCataloguesFromAtlas() {
  LookCatalogues c;
  const auto& keys = closetItemKeys();
  // Counts are stored in closetItemKeys() order, so index k means the same item kind here as
  // there.
  for (size_t k = 0; k < keys.size(); ++k)
    c.items[k] = static_cast<int>(Atlas::instance().catalogue(keys[k].catalogue).size());
  c.stickers = static_cast<int>(Atlas::instance().catalogue("Sticker").size());
  return c;
}

}  // namespace lumi

namespace {

template <class T>
bool isReady(const std::shared_future<T>& f) {
  // A zero wait only polls, so frames go on while the clipboard has not answered yet.
  return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// What the player is told when something had to stay out of the link.
eng::Msg leftOutNote(int leftOut) {
  // The empty message lets share() append the note without checking the count itself.
  if (leftOut <= 0) return {};
  return eng::tr("\n(선물 아이템과 {0}개가 넘는 스티커 {1}개는 빼고 만들었어요)",
                 lumi::kLookCodeMaxStickers, leftOut);
}

}  // namespace

std::string LookLink::LinkBase() {
  const std::string& own = linkInbox().ownAddress;
  return own.empty() ? std::string(lumi::settings::kLookLinkBase) : own;
}

std::string LookLink::CurrentLink(int* leftOut) const {
  if (!room) return {};
  lumi::Outfit look =
      lumi::FitForLookCode(room->captureOutfit(), lumi::LookCataloguesFromAtlas(), leftOut);
  return lumi::LookLink(LinkBase(), lumi::WriteLookCode(look));
}

void LookLink::Update() {
  // The room's own look is the undo history's first step before a handed look is offered,
  // so that undo gives it back (the history takes it on its first frame).
  if (frames_ < 2) {
    ++frames_;
    return;
  }
  // Back (Escape on a desktop) answers no, as it closes the other boards.
  if (lookConfirmBd && lookConfirmBd->activeSelf()) {
    if (Input::GetKeyDown(KeyCode::Back) || Input::GetKeyDown(KeyCode::Escape)) LookConfirm_close();
    return;
  }
  // While an offer is unanswered or a clipboard request is open, the inbox is not asked, so a link
  // from it cannot replace the look being decided on.
  if (offered_ || busy_) return;
  if (std::optional<std::string> link = linkInbox().take()) take(*link, false);
}

void LookLink::ShareLookLink() {
  lumi::playButtonSound();
  if (busy_ || !room) return;
  int leftOut = 0;
  std::string link = CurrentLink(&leftOut);
  // The link and the count are passed by value because the coroutine outlives this call.
  StartCoroutine(share(std::move(link), leftOut));
}

Routine LookLink::share(std::string link, int leftOut) {
  busy_ = true;
  std::shared_future<Clipboard::Shared> answer =
      clipboard().shareLink(link, eng::tr("루미돌 코디").str());
  // The lambda refers to a local of the coroutine, which stays alive in its frame across the wait.
  co_await Until{[&answer] { return isReady(answer); }};
  busy_ = false;
  switch (answer.get()) {
    case Clipboard::Shared::Shared:
      Toast::Say(eng::tr("코디 링크를 보냈어요") + leftOutNote(leftOut));
      break;
    case Clipboard::Shared::Copied:
      Toast::Say(eng::tr("코디 링크를 복사했어요\n친구에게 붙여 넣어 보내 보세요") +
                 leftOutNote(leftOut));
      break;
    case Clipboard::Shared::Dismissed:
      break;
    case Clipboard::Shared::Failed:
      Toast::Say(eng::tr("코디 링크를 복사하지 못했어요"));
      break;
  }
}

void LookLink::PasteLookCode() {
  lumi::playButtonSound();
  if (busy_) return;
  StartCoroutine(paste());
}

Routine LookLink::paste() {
  busy_ = true;
  std::shared_future<std::optional<std::string>> answer = clipboard().paste();
  co_await Until{[&answer] { return isReady(answer); }};
  busy_ = false;
  std::optional<std::string> text = answer.get();
  // No answer and an empty text are treated alike and are not handed to take().
  if (!text || text->empty()) {
    Toast::Say(eng::tr("클립보드에 코디 코드가 없어요\n친구에게 받은 링크나 코드를 복사해 주세요"));
    co_return;
  }
  take(*text, true);
}

void LookLink::take(const std::string& text, bool fromCloset) {
  lumi::LookCodeRead read = lumi::ReadLookText(text, lumi::LookCataloguesFromAtlas());
  if (!read.ok) {
    Log::warning("the look code was not taken: " + Log::printable(read.error));
    Toast::Say(eng::tr("코디를 읽지 못했어요: ") + read.reason);
    return;
  }
  offered_ = std::move(read.outfit);
  // Remembered so that LookConfirm_close can bring the closet board back after a pasted look; for
  // a look from the inbox that board is left as it is.
  fromCloset_ = fromCloset;
  if (fromCloset && room) show(room->closetBd, false);
  if (lookConfirmBd) {
    lookConfirmBd->SetActive(true);
    lookConfirmBd->setAsLastSibling();
  }
  Log::info("a look from a link waits for the player's answer");
}

void LookLink::LookConfirm_ok() {
  lumi::playButtonSound();
  show(lookConfirmBd, false);
  if (!offered_ || !room) return;
  // Moved out and reset before it is applied, so a second press finds nothing to put on and Update
  // can ask for the next link.
  lumi::Outfit look = std::move(*offered_);
  offered_.reset();
  // A change not yet an undo step becomes one of its own first; then the look, as a closet
  // load puts a slot on: the placed stickers make way for the look's.
  if (history) history->Commit();
  if (room->stickerParent)
    for (const auto& child : room->stickerParent->children()) GameObject::Destroy(child.get());
  if (Control::instance()) Control::instance()->stickercount = 0;
  room->applyOutfit(look);
  // Removing the old stickers and putting on the outfit both happen between the two commits, so
  // they land in a single step.
  if (history) history->Commit();
  Log::info("the look from the link is on");
  Toast::Say(eng::tr("친구의 코디를 입었어요\n되돌리기를 누르면 입던 옷으로 돌아가요"));
}

void LookLink::LookConfirm_close() {
  lumi::playButtonSound();
  show(lookConfirmBd, false);
  offered_.reset();
  if (fromCloset_ && room) show(room->closetBd, true);
}
