// The closet: the outfit on the figure saved into a record slot and put back from one, slots
// emptied, the slots' preview figures, and the paged closet board with its confirmations.
#include <lumidoll/art/figure_layout.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/ColorSlider.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/Toast.h"
#include "game/Scripts/girl2.h"
#include "game/wardrobe/Wardrobe.h"

using namespace eng;
using lumi::Outfit;
using lumi::OutfitColor;
using lumi::playButtonSound;
using lumi::show;
namespace art = lumi::art;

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

// ---- colour text ----

std::string girl2::ColorToStringRound3(Color color) {
  return lumi::ColorToStringRound3(color);
}

Color girl2::StringToColor(const std::string& colorString) {
  return lumi::StringToColor(colorString);
}

// ---- the look on the figure ----

Outfit girl2::captureOutfit() const {
  Outfit o;
  for (int c = 0; c < lumi::wardrobe::kCategoryCount; ++c)
    o.*(Outfit::itemFields()[static_cast<size_t>(c)].outfit) = itemIndex(c);
  const SpriteRenderer* live[] = {spriteHairF,      spriteShirt,         spriteSkirt,
                                  spriteOuter,      spriteEyesHighLight, spriteHairFAcc,
                                  spriteBackground, spriteShoesEx};
  const auto& colors = Outfit::colorFields();
  for (size_t t = 0; t < colors.size(); ++t) {
    o.colors[t].index = colorIndex(static_cast<int>(t));
    if (o.colors[t].index == kCustomColor && live[t])
      o.colors[t].custom = {live[t]->color.r, live[t]->color.g, live[t]->color.b, 1.0f};
  }
  o.SkirtSortingOrderint = spriteSkirt ? spriteSkirt->sortingOrder : art::kSkirtUnderTopOrder;
  if (stickerParent)
    for (const auto& child : stickerParent->children()) {
      if (child->pendingDestroy()) continue;
      const SpriteRenderer* r = child->getComponent<SpriteRenderer>();
      int sprite = 0;
      for (size_t k = 0; r && k < Sticker.size(); ++k)
        if (Sticker[k] == r->sprite) {
          sprite = static_cast<int>(k);
          break;
        }
      Vec3 p = child->transform().position();
      o.stickers.push_back({sprite, {p.x, p.y, 0}});
    }
  return o;
}

namespace {

// Turns on, silently, the swatch of a palette list named by `index` and every other one off;
// with no swatch of that name (a custom colour) they all go off.
void markSwatch(GameObject* list, int index) {
  if (!list) return;
  const std::string name = std::to_string(index);
  auto swatches = list->getComponentsInChildren<Toggle>(true);
  Toggle* wanted = nullptr;
  for (Toggle* t : swatches)
    if (t->gameObject().name() == name) wanted = t;
  if (wanted) {
    wanted->setIsOnWithoutNotify(true);  // first, so that its group lets the others go off
  } else {
    for (Toggle* t : swatches)
      if (t->group()) {
        t->group()->SetAllTogglesOff(false);
        break;
      }
  }
  for (Toggle* t : swatches)
    if (t != wanted) t->setIsOnWithoutNotify(false);
}

}  // namespace

void girl2::applyOutfit(const Outfit& wanted) {
  const Outfit before = captureOutfit();
  const Outfit o = fittedItems(wanted, before, "불러올 옷");

  // 1. The open colour pickers close.
  for (GameObject* board : colorSliderObj)
    if (board && board->activeSelf()) board->SetActive(false);

  // 2-3. The hair lists mark the loaded styles (toggles found by their names); the other
  // lists' current items go off, silently.
  markItemToggles(o);

  // 4. The item indexes.
  for (int c = 0; c < lumi::wardrobe::kCategoryCount; ++c)
    itemIndex(c) = o.*(Outfit::itemFields()[static_cast<size_t>(c)].outfit);

  // 5. The colours, each target's index stored as it is applied.
  dressLive(o);

  // 6. The loaded items' toggles go on, silently; the "no eye colour" swatch mirrors 99.
  markLoadedToggles();
  // Each palette list marks the loaded colour: only the swatch named by its index is on (none
  // for a custom colour), as if the player had pressed it.
  const std::pair<GameObject*, int> palettes[] = {
      {haircolorList, hairColorint},   {shirtcolorList, shirtColorint},
      {skirtcolorList, skirtColorint}, {outercolorList, outerColorint},
      {eyescolorList, eyesColorint},   {backgroundcolorList, backgroundColorint}};
  for (auto [list, index] : palettes) markSwatch(list, index);

  // 7-10. The item sprites on the figure's parts, the body parts under the clothes and the
  // draw orders.
  dressLiveItems(o);
  if (TopLayerChangeToggle)
    TopLayerChangeToggle->setIsOnWithoutNotify(o.SkirtSortingOrderint == art::kSkirtOverTopOrder);

  // The background pattern (element 0 is "none" and never touched).
  for (size_t e = 1; e < BGpattern.size(); ++e)
    if (BGpattern[e] && BGpattern[e]->activeSelf()) BGpattern[e]->SetActive(false);
  if (BGpatternint != 0) show(at(BGpattern, BGpatternint), true);

  // 11. The stickers, in saved order, each taking the raised counter as its order.
  Control* c = Control::instance();
  for (size_t k = 0; k < o.stickers.size(); ++k) {
    const lumi::OutfitSticker& s = o.stickers[k];
    if (s.sprite < 0 || s.sprite >= static_cast<int>(Sticker.size())) {
      Log::error("불러올 옷: 스티커 " + std::to_string(k) + "의 " + std::to_string(s.sprite) +
                 "번 그림이 목록에 없어 건너뜁니다");
      continue;
    }
    if (!StickerPrefab || !stickerParent || !c) break;
    ++c->stickercount;
    GameObject& sticker = GameObject::Instantiate(*StickerPrefab, stickerParent);
    sticker.transform().setPosition({s.position.x, s.position.y, 0});
    if (auto* r = sticker.getComponent<SpriteRenderer>()) {
      r->sprite = Sticker[static_cast<size_t>(s.sprite)];
      r->sortingOrder = c->stickercount;
    }
  }

  // 12. The picker takes the custom colours now on the figure.
  if (auto* picker = gameObject().getComponent<ColorSlider>()) picker->LoadColor();
}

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
