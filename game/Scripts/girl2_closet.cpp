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
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/System/Helpers.h"
#include "game/Scripts/Toast.h"
#include "game/Scripts/girl2.h"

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

// The item layers of the figure: part object, catalogue, and the item index it shows.
struct ItemLayer {
  const char* object;
  SpriteArray girl2::*catalogue;
  int Outfit::*index;
};
constexpr ItemLayer kItemLayers[] = {
    {"HairFront2", &girl2::Hair_F, &Outfit::hairFint},
    {"Hairglare2", &girl2::Hairglare, &Outfit::hairFint},
    {"HairBack2", &girl2::Hair_B, &Outfit::hairBint},
    {"HairSide2", &girl2::Hair_S, &Outfit::hairSint},
    {"HairExtra2", &girl2::Hair_Ex, &Outfit::hairEint},
    {"HairFrontAcc2", &girl2::Hair_F_Acc, &Outfit::hairFint},
    {"HairBackAcc2", &girl2::Hair_B_Acc, &Outfit::hairBint},
    {"HairSideAcc2", &girl2::Hair_S_Acc, &Outfit::hairSint},
    {"HairExtraAcc2", &girl2::Hair_Ex_Acc, &Outfit::hairEint},
    {"Dress2", &girl2::Dresses, &Outfit::dressint},
    {"DressEx2", &girl2::DressEx, &Outfit::dressint},
    {"Shoe2", &girl2::Shoes, &Outfit::shoesint},
    {"ShoeEx2", &girl2::ShoesEx, &Outfit::shoesint},
    {"Ear2", &girl2::Ears, &Outfit::earsint},
    {"Bag2", &girl2::Purses, &Outfit::bagint},
    {"Neck2", &girl2::Necks, &Outfit::necksint},
    {"Socks2", &girl2::Socks, &Outfit::socksint},
    {"Mouth2", &girl2::Mouth, &Outfit::mouthint},
    {"Shirt2", &girl2::Shirt, &Outfit::shirtint},
    {"Shirtextra2", &girl2::Shirtextra, &Outfit::shirtint},
    {"Eyes2", &girl2::Eyes, &Outfit::eyesint},
    {"EyesColor2", &girl2::EyesColor, &Outfit::eyesint},
    {"EyesHighLight2", &girl2::EyesHighLight, &Outfit::eyesint},
    {"Blush2", &girl2::Blush, &Outfit::blushint},
    {"Skirt2", &girl2::Skirt, &Outfit::skirtint},
    {"Skirtextra2", &girl2::Skirtextra, &Outfit::skirtint},
    {"Hat2", &girl2::Hat, &Outfit::hatint},
    {"Eyebrows2", &girl2::Eyebrows, &Outfit::eyebrowsint},
    {"OuterWear2", &girl2::OuterWear, &Outfit::outerwearint},
    {"OuterExtra2", &girl2::OuterExtra, &Outfit::outerwearint},
    {"Glasses2", &girl2::Glasses, &Outfit::glassesint},
};

// The item toggles a load switches off for the old item and on for the new one.
struct ItemToggles {
  ToggleArray girl2::*toggles;
  int girl2::*index;
};
constexpr ItemToggles kItemToggles[] = {
    {&girl2::alldresses, &girl2::dressint},
    {&girl2::allshoes, &girl2::shoesint},
    {&girl2::allears, &girl2::earsint},
    {&girl2::allbags, &girl2::bagint},
    {&girl2::allnecks, &girl2::necksint},
    {&girl2::allsocks, &girl2::socksint},
    {&girl2::allmouth, &girl2::mouthint},
    {&girl2::allshirt, &girl2::shirtint},
    {&girl2::alleyes, &girl2::eyesint},
    {&girl2::allblush, &girl2::blushint},
    {&girl2::allskirt, &girl2::skirtint},
    {&girl2::allBGc, &girl2::BGpatternint},
    {&girl2::allhat, &girl2::hatint},
    {&girl2::alleyebrows, &girl2::eyebrowsint},
    {&girl2::allouterwear, &girl2::outerwearint},
    {&girl2::allglasses, &girl2::glassesint},
};

template <class T>
T* at(const std::vector<T*>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : nullptr;
}

SpriteRenderer* rendererOf(GameObject* obj) {
  return obj ? obj->getComponent<SpriteRenderer>() : nullptr;
}

void tint(SpriteRenderer* r, Color c) {
  if (r) r->color = c;
}

void order(SpriteRenderer* r, int o) {
  if (r) r->sortingOrder = o;
}

Color withAlpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}

// The dressed figure, shown or not.
GameObject* dressedFigure() {
  if (Control::instance && Control::instance->Girl2) return Control::instance->Girl2;
  return GameObject::Find("Girl2");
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
  for (const auto& f : Outfit::itemFields()) o.*(f.outfit) = this->*(f.room);
  const SpriteRenderer* live[] = {spriteHairF,      spriteShirt,         spriteSkirt,
                                  spriteOuter,      spriteEyesHighLight, spriteHairFAcc,
                                  spriteBackground, spriteShoesEx};
  const auto& colors = Outfit::colorFields();
  for (size_t t = 0; t < colors.size(); ++t) {
    o.colors[t].index = this->*(colors[t].room);
    if (o.colors[t].index == kCustomColor && live[t])
      o.colors[t].custom = withAlpha(live[t]->color, 1.0f);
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

// Which item indexes of an outfit the catalogues have: an index past a catalogue's end (or
// below 0) is left out with an error line, and that category keeps what it wears.
Outfit fittedItems(const girl2& g, const Outfit& wanted, const Outfit& fallback,
                   const std::string& what) {
  Outfit o = wanted;
  for (const auto& f : Outfit::itemFields()) {
    int k = wanted.*(f.outfit);
    bool fits = k >= 0;
    if (f.outfit == &Outfit::BGpatternint) fits = fits && k < static_cast<int>(g.BGpattern.size());
    for (const ItemLayer& layer : kItemLayers)
      if (layer.index == f.outfit)
        fits = fits && k < static_cast<int>((g.*(layer.catalogue)).size());
    if (!fits) {
      Log::error(what + ": " + f.name + " " + std::to_string(k) +
                 "번 아이템이 목록에 없어 건너뜁니다");
      o.*(f.outfit) = fallback.*(f.outfit);
    }
  }
  return o;
}

// Whether a colour choice can be shown: palette indexes must lie in the palette (the hair's
// in the glare table too); the hair accessory and the shoe detail take any index.
bool colorFits(const girl2& g, int target, const OutfitColor& c) {
  if (c.index == girl2::kCustomColor || target == lumi::kHairAcc || target == lumi::kShoesEx)
    return true;
  if (target == lumi::kEyes && c.index == girl2::kNoEyeColor) return true;
  int palette = static_cast<int>(g.paletteColor.size());
  if (target == lumi::kHair)
    palette = std::min(palette, static_cast<int>(g.paletteColor_hairGlare.size()));
  return c.index >= 0 && c.index < palette;
}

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
  const Outfit o = fittedItems(*this, wanted, before, "불러올 옷");
  std::array<bool, 8> colorShown{};
  for (int t = 0; t < 8; ++t) {
    colorShown[static_cast<size_t>(t)] = colorFits(*this, t, o.colors[static_cast<size_t>(t)]);
    if (!colorShown[static_cast<size_t>(t)])
      Log::error(std::string("불러올 옷: ") + Outfit::colorFields()[static_cast<size_t>(t)].name +
                 " 컬러 " + std::to_string(o.colors[static_cast<size_t>(t)].index) +
                 "번이 팔레트에 없어 건너뜁니다");
  }

  // 1. The open colour pickers close.
  for (GameObject* board : colorSliderObj)
    if (board && board->activeSelf()) board->SetActive(false);

  // 2. The hair lists mark the loaded styles (toggles found by their names).
  LoadToggleOnFromInt(hair_F_List, hairFint, o.hairFint);
  LoadToggleOnFromInt(hair_B_List, hairBint, o.hairBint);
  LoadToggleOnFromInt(hair_S_List, hairSint, o.hairSint);
  LoadToggleOnFromInt(hair_Ex_List, hairEint, o.hairEint);

  // 3. The other lists' current items go off, silently.
  for (const ItemToggles& t : kItemToggles)
    if (Toggle* toggle = at(this->*(t.toggles), this->*(t.index)))
      toggle->setIsOnWithoutNotify(false);

  // 4. The item indexes.
  for (const auto& f : Outfit::itemFields()) this->*(f.room) = o.*(f.outfit);

  // 5. The colours, each target's index stored as it is applied.
  auto colorOf = [&](int target, auto otherwise) {
    const OutfitColor& c = o.colors[static_cast<size_t>(target)];
    return c.index == kCustomColor ? c.custom : otherwise(c.index);
  };
  auto palette = [&](int i) { return paletteColor[static_cast<size_t>(i)]; };
  const auto& fields = Outfit::colorFields();
  auto store = [&](int target) {
    this->*(fields[static_cast<size_t>(target)].room) = o.colors[static_cast<size_t>(target)].index;
  };
  if (colorShown[lumi::kHair]) {
    store(lumi::kHair);
    Color hair = colorOf(lumi::kHair, palette);
    Color glare = o.colors[lumi::kHair].index == kCustomColor
                      ? kCustomHairGlare
                      : paletteColor_hairGlare[static_cast<size_t>(o.colors[lumi::kHair].index)];
    tint(spriteHairGlare, glare);
    for (SpriteRenderer* layer : {spriteHairF, spriteHairB, spriteHairS, spriteHairEx})
      tint(layer, hair);
    tint(rendererOf(EyesColor2), hair);
    tint(rendererOf(Eyebrows2), withAlpha(hair, kEyebrowAlpha / 255.0f));
  }
  if (colorShown[lumi::kHairAcc]) {
    store(lumi::kHairAcc);
    Color acc = colorOf(lumi::kHairAcc, [&](int) { return HairAccDefaultColor; });
    for (SpriteRenderer* layer : {spriteHairFAcc, spriteHairBAcc, spriteHairSAcc, spriteHairExAcc})
      tint(layer, acc);
  }
  const std::pair<int, SpriteRenderer*> plain[] = {{lumi::kShirt, spriteShirt},
                                                   {lumi::kSkirt, spriteSkirt},
                                                   {lumi::kOuter, spriteOuter},
                                                   {lumi::kBackground, spriteBackground}};
  for (auto [target, layer] : plain)
    if (colorShown[static_cast<size_t>(target)]) {
      store(target);
      tint(layer, colorOf(target, palette));
    }
  if (colorShown[lumi::kShoesEx]) {
    store(lumi::kShoesEx);
    tint(spriteShoesEx, colorOf(lumi::kShoesEx, [](int) { return kShoesExDefaultColor; }));
  }
  if (colorShown[lumi::kEyes]) {
    store(lumi::kEyes);
    tint(spriteEyesHighLight, colorOf(lumi::kEyes, [&](int i) {
           return i == kNoEyeColor ? kNoEyeHighlight : palette(i);
         }));
  }

  // 6. The loaded items' toggles go on, silently; the "no eye colour" swatch mirrors 99.
  for (const ItemToggles& t : kItemToggles)
    if (Toggle* toggle = at(this->*(t.toggles), this->*(t.index)))
      toggle->setIsOnWithoutNotify(true);
  // Each palette list marks the loaded colour: only the swatch named by its index is on (none
  // for a custom colour), as if the player had pressed it.
  const std::pair<GameObject*, int> palettes[] = {
      {haircolorList, hairColorint},   {shirtcolorList, shirtColorint},
      {skirtcolorList, skirtColorint}, {outercolorList, outerColorint},
      {eyescolorList, eyesColorint},   {backgroundcolorList, backgroundColorint}};
  for (auto [list, index] : palettes) markSwatch(list, index);

  // 7. The item sprites on the figure's parts.
  GameObject* girl = dressedFigure();
  for (const ItemLayer& layer : kItemLayers) {
    GameObject* part = girl ? girl->findChild(layer.object) : nullptr;
    putSprite(this->*(layer.catalogue), o.*(layer.index), rendererOf(part));
  }

  // 8. The background pattern (element 0 is "none" and never touched).
  for (size_t e = 1; e < BGpattern.size(); ++e)
    if (BGpattern[e] && BGpattern[e]->activeSelf()) BGpattern[e]->SetActive(false);
  if (BGpatternint != 0) show(at(BGpattern, BGpatternint), true);

  // 9. The body parts under the clothes.
  show(girl ? girl->findChild("Dressbody2") : nullptr, dressint == 0);
  show(girl ? girl->findChild("Shirtbody2") : nullptr, shirtint != 0);

  // 10. Draw orders.
  order(rendererOf(girl ? girl->findChild("Blush2") : nullptr), art::blushOrderFor(blushint));
  bool overTop = o.SkirtSortingOrderint == art::kSkirtOverTopOrder;
  if (TopLayerChangeToggle) TopLayerChangeToggle->setIsOnWithoutNotify(overTop);
  int skirt = overTop ? art::kSkirtOverTopOrder : art::kSkirtUnderTopOrder;
  order(spriteSkirt, skirt);
  order(spriteSkirtex, skirt + 1);
  order(spriteHairEx, art::hairExtraOrderFor(hairEint));
  order(spriteHairExAcc, art::hairExtraOrderFor(hairEint));
  order(spriteHairB, art::hairBackOrderFor(hairBint));
  order(spriteHairBAcc, art::hairBackOrderFor(hairBint));
  hatlayerchange = art::contains(art::kHatBehindItems, hatint);
  order(spriteHat, hatlayerchange ? art::kHatBehindOrder : art::kHatOrder);

  // 11. The stickers, in saved order, each taking the raised counter as its order.
  Control* c = Control::instance;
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
  const Outfit o = fittedItems(*this, lumi::ReadClosetSlot(data, a, false), skipped,
                               "슬롯 " + std::to_string(a));
  auto part = [&](const char* name) { return avatar->findChild(name); };
  auto layer = [&](const char* name) { return rendererOf(part(name)); };

  // 1. Sprites (the preview has no shoe detail).
  for (const ItemLayer& l : kItemLayers) {
    SpriteRenderer* r = layer(l.object);
    if (!r) continue;
    const SpriteArray& catalogue = this->*(l.catalogue);
    int k = o.*(l.index);
    if (k >= 0 && k < static_cast<int>(catalogue.size()))
      r->sprite = catalogue[static_cast<size_t>(k)];
  }

  // 2. Orders and the body parts.
  bool overTop = o.SkirtSortingOrderint == art::kSkirtOverTopOrder;
  order(layer("Skirt2"), overTop ? art::kSkirtOverTopOrder : art::kSkirtUnderTopOrder);
  order(layer("Skirtextra2"), (overTop ? art::kSkirtOverTopOrder : art::kSkirtUnderTopOrder) + 1);
  if (o.dressint >= 0) show(part("Dressbody2"), o.dressint == 0);
  if (o.shirtint >= 0) show(part("Shirtbody2"), o.shirtint != 0);
  order(layer("HairExtra2"), art::hairExtraOrderFor(o.hairEint));
  order(layer("HairExtraAcc2"), art::hairExtraOrderFor(o.hairEint));
  order(layer("Blush2"), art::blushOrderFor(o.blushint));
  order(layer("Hat2"),
        art::contains(art::kHatBehindItems, o.hatint) ? art::kHatBehindOrder : art::kHatOrder);
  order(layer("HairBack2"), art::hairBackOrderFor(o.hairBint));
  order(layer("HairBackAcc2"), art::hairBackOrderFor(o.hairBint));

  // 3. The save date.
  if (GameObject* panel = at(slotObj, a))
    if (GameObject* label = panel->child(3))
      if (auto* text = label->getComponent<Text>())
        text->setText(data.closetSaveDate.at(static_cast<size_t>(a)));

  // 4-7. Colours; a palette index outside the palette leaves its layers as they were.
  auto shown = [&](int target) {
    const OutfitColor& c = o.colors[static_cast<size_t>(target)];
    if (colorFits(*this, target, c)) return true;
    Log::error("슬롯 " + std::to_string(a) + ": " +
               Outfit::colorFields()[static_cast<size_t>(target)].name + " 컬러 " +
               std::to_string(c.index) + "번이 팔레트에 없어 건너뜁니다");
    return false;
  };
  auto colorOf = [&](int target) {
    const OutfitColor& c = o.colors[static_cast<size_t>(target)];
    return c.index == kCustomColor ? c.custom : paletteColor[static_cast<size_t>(c.index)];
  };
  if (shown(lumi::kHair)) {
    Color hair = colorOf(lumi::kHair);
    for (const char* name : {"HairFront2", "HairBack2", "HairSide2", "HairExtra2", "Eyes2"})
      tint(layer(name), hair);
    tint(layer("Eyebrows2"), withAlpha(hair, kEyebrowAlpha / 255.0f));
    tint(layer("EyesColor2"), hair);
    int i = o.colors[lumi::kHair].index;
    tint(layer("Hairglare2"),
         i == kCustomColor ? kCustomHairGlare : paletteColor_hairGlare[static_cast<size_t>(i)]);
  }
  const OutfitColor& acc = o.colors[lumi::kHairAcc];
  for (const char* name : {"HairFrontAcc2", "HairBackAcc2", "HairSideAcc2", "HairExtraAcc2"})
    tint(layer(name), acc.index == kCustomColor ? acc.custom : HairAccDefaultColor);
  if (shown(lumi::kShirt)) tint(layer("Shirt2"), colorOf(lumi::kShirt));
  if (shown(lumi::kSkirt)) tint(layer("Skirt2"), colorOf(lumi::kSkirt));
  if (shown(lumi::kOuter)) tint(layer("OuterWear2"), colorOf(lumi::kOuter));
  if (shown(lumi::kEyes)) {
    const OutfitColor& eyes = o.colors[lumi::kEyes];
    tint(layer("EyesHighLight2"),
         eyes.index == kNoEyeColor ? kNoEyeHighlight : colorOf(lumi::kEyes));
  }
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
  if (Control::instance) Control::instance->stickercount = 0;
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
