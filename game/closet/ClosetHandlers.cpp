// The closet's handlers on the dressing room: the outfit on the figure saved into a record
// slot and put back from one, slots emptied, the slots' preview figures, and the paged closet
// board with its confirmations. The board itself is built in ClosetBoard.cpp beside this file.
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/Toast.h"
#include "game/Scripts/girl2.h"
#include "game/closet/ClosetRecord.h"

using namespace eng;
using lumi::Outfit;
using lumi::playButtonSound;
using lumi::show;

namespace {

// A change the player made on the closet board reaches the save file at once. When the file
// cannot be written the change stays on the board and in the record for the rest of the run,
// and the player is told, in plain words, that it was not kept; the next save, pause or quit
// writes the whole record again.
void keepClosetInFile() {
  using Problem = lumi::DataController::SaveProblem;
  lumi::DataController& store = lumi::DataController::Instance();
  if (store.SaveGameData()) return;
  const eng::Msg kRetry = eng::tr("\n옷은 그대로 있고, 나중에 다시 저장해 볼게요");
  switch (store.lastSaveProblem()) {
    case Problem::noSpace:
      Toast::Say(eng::tr("저장 공간이 부족해서 옷장을 저장하지 못했어요") + kRetry);
      break;
    case Problem::notWritable:
      Toast::Say(eng::tr("저장할 폴더에 쓸 수 없어서 옷장을 저장하지 못했어요") + kRetry);
      break;
    case Problem::fileLeftAlone:
      Toast::Say(eng::tr("세이브 파일을 읽지 못해서 이번에는 옷장을 저장할 수 없어요"));
      break;
    case Problem::none:
    case Problem::other:
      Toast::Say(eng::tr("옷장을 저장하지 못했어요") + kRetry);
      break;
  }
}

template <class T>
T* at(const std::vector<T*>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : nullptr;
}

lumi::GameData& record() {
  return lumi::DataController::Instance().gameData();
}

}  // namespace

// ---- slot data ----

void girl2::SaveClosetSlot(int a) {
  lumi::WriteClosetSlot(record(), a, captureOutfit());
}

void girl2::LoadClosetSlot(int loadint) {
  applyOutfit(lumi::ReadClosetSlot(record(), loadint));
}

void girl2::removeClosetSlot(int a) {
  lumi::ClearClosetSlot(record(), a);
}

// ---- preview figures ----

void girl2::slotPreview(int a) {
  GameObject* avatar = at(slotAvatar, a);
  if (!avatar) {
    Log::error("there is no preview figure for slot " + std::to_string(a));
    return;
  }
  const lumi::GameData& data = record();
  // An item the catalogues lack leaves its layers as they were (index -1 below).
  Outfit skipped;
  for (const auto& f : Outfit::itemFields()) skipped.*(f.outfit) = -1;
  const std::string what = "슬롯 " + std::to_string(a);
  const Outfit o = fittedItems(lumi::ReadClosetSlot(data, a, false), skipped, what);

  // The save date.
  if (GameObject* panel = at(slotObj, a))
    if (GameObject* label = panel->child(3))
      if (auto* text = label->getComponent<Text>())
        text->setText(data.closetSaveDate.at(static_cast<size_t>(a)));

  // The sprites, draw orders, body parts and colours; a palette index outside the palette
  // leaves its layers as they were.
  dressPreview(*avatar, o, what);
}

void girl2::slotImgLoad() {
  const lumi::GameData& data = record();
  int slots = std::min(defaultSlotCount + 12, lumi::GameData::kSlotCount);
  for (int i = 0; i < slots; ++i) {
    if (data.closetSlotSaved.at(static_cast<size_t>(i))) {
      slotPreview(i);
      show(at(slotObj, i), true);
      show(at(slotSaveBtnObj, i), false);
    } else {
      show(at(slotSaveBtnObj, i), true);
    }
  }
}

// ---- the closet board ----

namespace {

GameObject* selected() {
  EventSystem* es = EventSystem::current();
  return es ? es->currentSelectedGameObject() : nullptr;
}

}  // namespace

void girl2::ShowClosetBd() {
  show(closetBd, true);
  playButtonSound();
}

void girl2::CloseClosetBd() {
  playButtonSound();
  show(at(ClosetSlotP, currentPageint), false);
  show(at(ClosetaddP, currentPageint), false);
  currentPageint = 0;
  show(at(ClosetSlotP, 0), true);
  show(at(ClosetaddP, 0), true);
  if (PageTMP) PageTMP->setText("1 / 10");
  show(closetLeftArrow, false);
  show(closetRightArrow, true);
  show(closetBd, false);
}

namespace {
std::string pageLabel(int page) {
  return std::to_string(page + 1) + " / " + std::to_string(girl2::kClosetPages);
}
}  // namespace

void girl2::closetPage_Right() {
  playButtonSound();
  show(at(ClosetSlotP, currentPageint), false);
  show(at(ClosetaddP, currentPageint), false);
  ++currentPageint;
  if (PageTMP) PageTMP->setText(pageLabel(currentPageint));
  show(at(ClosetSlotP, currentPageint), true);
  show(at(ClosetaddP, currentPageint), true);
  if (currentPageint == kClosetPages - 1) {
    show(closetRightArrow, false);
  } else {
    show(closetRightArrow, true);
    show(closetLeftArrow, true);
  }
}

void girl2::closetPage_Left() {
  playButtonSound();
  show(at(ClosetSlotP, currentPageint), false);
  show(at(ClosetaddP, currentPageint), false);
  --currentPageint;
  if (PageTMP) PageTMP->setText(pageLabel(currentPageint));
  show(at(ClosetSlotP, currentPageint), true);
  show(at(ClosetaddP, currentPageint), true);
  if (currentPageint != 0) {
    show(closetRightArrow, true);
    show(closetLeftArrow, true);
  } else {
    show(closetLeftArrow, false);
  }
}

void girl2::SaveCurrentSlot() {
  // The pressed save button's place among its page's save buttons gives the slot. A press
  // that is not one of the slot's own save buttons changes nothing.
  GameObject* pressed = selected();
  if (!pressed || !pressed->parent()) return;
  int i = pressed->siblingIndex() + kSlotsPerPage * currentPageint;
  if (at(slotSaveBtnObj, i) != pressed) return;
  playButtonSound();
  show(pressed, false);
  show(at(slotObj, i), true);
  SaveClosetSlot(i);
  slotPreview(i);
  Log::info(std::to_string(i));
  std::string date = lumi::todayText();
  if (GameObject* label = at(slotObj, i)->child(3))
    if (auto* text = label->getComponent<Text>()) text->setText(date);
  record().closetSaveDate.at(static_cast<size_t>(i)) = date;
  // The player saw the slot appear: it reaches the save file now, not at the next pause.
  keepClosetInFile();
}

void girl2::LoadCurrentSlot() {
  GameObject* pressed = selected();
  GameObject* panel = pressed ? pressed->parent() : nullptr;
  if (!panel) return;
  int i = panel->siblingIndex() + kSlotsPerPage * currentPageint;
  if (at(slotObj, i) != panel) return;
  Log::info(std::to_string(i));
  show(closetBd, false);
  loadSlotint = i;
  show(slotLoadBd, true);
  playButtonSound();
}

void girl2::slotLoad_ok() {
  show(slotLoadBd, false);
  if (stickerParent)
    for (const auto& child : stickerParent->children()) GameObject::Destroy(child.get());
  if (Control::instance()) Control::instance()->stickercount = 0;
  LoadClosetSlot(loadSlotint);
}

void girl2::slotLoad_close() {
  show(slotLoadBd, false);
  show(closetBd, true);
}

void girl2::removeCurrentSlot() {
  GameObject* pressed = selected();
  GameObject* panel = pressed ? pressed->parent() : nullptr;
  if (!panel || !panel->parent()) return;
  int i = panel->siblingIndex() + kSlotsPerPage * currentPageint;
  if (at(slotObj, i) != panel) return;
  removeSlotClickobj = pressed;
  removeSlotint = i;
  show(closetBd, false);
  show(slotRemoveBd, true);
  playButtonSound();
}

void girl2::slotRemove_ok() {
  show(slotRemoveBd, false);
  show(removeSlotClickobj ? removeSlotClickobj->parent() : nullptr, false);
  show(at(slotSaveBtnObj, removeSlotint), true);
  removeClosetSlot(removeSlotint);
  keepClosetInFile();
  show(closetBd, true);
}

void girl2::slotRemove_close() {
  show(slotRemoveBd, false);
  show(closetBd, true);
}

void girl2::Update() {
  if (!closetBd || !closetBd->activeInHierarchy()) return;
  // On the phone the Back key closes the closet while it is held. On the desktop a press of
  // Escape closes it, as it closes the menu board: the closet is never left open over the
  // exit board that a second press brings up (the closet lies on a canvas above it).
  if (Application::platform() == RuntimePlatform::Android ? Input::GetKey(KeyCode::Back)
                                                          : Input::GetKeyDown(KeyCode::Escape))
    CloseClosetBd();
}
