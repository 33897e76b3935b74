// The dressing room's colours: the palette tables, the colour index of each colour target,
// the palette lists and their swatch handlers, the custom-colour handlers, the two resets and
// the one-time repair of colour indexes saved under the older palette layout.

#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/girl2.h"

using namespace eng;
using lumi::playButtonSound;
using lumi::show;

namespace {

void tint(SpriteRenderer* layer, Color c) {
  if (layer) layer->color = c;
}

void tint(GameObject* part, Color c) {
  if (part) tint(part->getComponent<SpriteRenderer>(), c);
}

// The colour a custom-colour handler applies: what the target's colour box shows.
Color boxColor(const Image* box) {
  return box ? box->color() : Color::white();
}

// The swatch the player has just pressed, as its palette index: false when there is no
// selection, it is a menu-bar button, or its name is not a number.
bool pressedSwatch(int& index) {
  EventSystem* es = EventSystem::current();
  GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
  if (!sel || sel->CompareTag("menubarBtn")) return false;
  return parseNumber(sel->name(), index);
}

void flip(GameObject* obj) {
  if (obj) obj->SetActive(!obj->activeSelf());
}

}  // namespace

// ---- tables and start-up ----

Color girl2::paletteEntry(int i) {
  return lumi::palette::entry(i);
}

Color girl2::hairGlareEntry(int i) {
  return lumi::palette::hairGlare(i);
}

void girl2::buildPaletteTables() {
  paletteColor.clear();
  paletteColor_hairGlare.clear();
  for (int i = 0; i < kPaletteSize; ++i) {
    paletteColor.push_back(lumi::palette::entry(i));
    paletteColor_hairGlare.push_back(lumi::palette::hairGlare(i));
  }
  HairAccDefaultColor = kHairAccDefaultColor;
}

void girl2::setDefaultColorIndexes() {
  hairColorint = kDefaultHairColor;
  shirtColorint = kDefaultShirtColor;
  skirtColorint = kDefaultSkirtColor;
  outerColorint = kDefaultOuterColor;
  eyesColorint = kNoEyeColor;
  hairAccColorint = 0;
  backgroundColorint = kDefaultBackgroundColor;
  shoesExColorint = 0;
}

void girl2::takePaletteLists() {
  if (!colorlist) return;
  colorlist->SetActive(true);
  haircolorList = colorlist->findChild("palettecolorlist_hair");
  shirtcolorList = colorlist->findChild("palettecolorlist_shirt");
  skirtcolorList = colorlist->findChild("palettecolorlist_skirt");
  eyescolorList = colorlist->findChild("palettecolorlist_eyes");
  outercolorList = colorlist->findChild("palettecolorlist_outer");
  backgroundcolorList = colorlist->findChild("palettecolorlist_background");
}

// ---- showing the palettes ----

void girl2::togglePalette(GameObject* list, int board) {
  playButtonSound();
  flip(list);
  show(colorSliderObj[static_cast<size_t>(board)], false);
}

void girl2::HairColorPaletteShow() {
  togglePalette(haircolorList, 0);
}
void girl2::ShirtColorPaletteShow() {
  togglePalette(shirtcolorList, 1);
}
void girl2::SkirtColorPaletteShow() {
  togglePalette(skirtcolorList, 2);
}
void girl2::EyesColorPaletteShow() {
  togglePalette(eyescolorList, 4);
}
void girl2::OuterColorPaletteShow() {
  togglePalette(outercolorList, 3);
}
void girl2::BackgroundColorPaletteShow() {
  togglePalette(backgroundcolorList, 6);
}

void girl2::HideColorList() {
  for (GameObject* list : {haircolorList, shirtcolorList, skirtcolorList, eyescolorList,
                           outercolorList, backgroundcolorList})
    show(list, false);
}

// ---- palette selections ----

void girl2::applyHairColor(Color c) {
  auto renderer = [](GameObject* o) { return o ? o->getComponent<SpriteRenderer>() : nullptr; };
  tintHair(c, {spriteHairF, spriteHairB, spriteHairS, spriteHairEx}, renderer(Eyebrows2),
           renderer(EyesColor2));
}

void girl2::paletteSelection(SpriteRenderer* layer, int& index) {
  int i;
  if (!pressedSwatch(i) || i < 0 || i >= static_cast<int>(paletteColor.size())) return;
  tint(layer, paletteColor[static_cast<size_t>(i)]);
  index = i;
  playButtonSound();
}

void girl2::hairColorChangeOn() {
  int i;
  if (!pressedSwatch(i) || i < 0 || i >= static_cast<int>(paletteColor.size()) ||
      i >= static_cast<int>(paletteColor_hairGlare.size()))
    return;
  tint(spriteHairGlare, paletteColor_hairGlare[static_cast<size_t>(i)]);
  applyHairColor(paletteColor[static_cast<size_t>(i)]);
  hairColorint = i;
  playButtonSound();
}

void girl2::shirtColorChangeOn() {
  paletteSelection(spriteShirt, shirtColorint);
}
void girl2::skirtColorChangeOn() {
  paletteSelection(spriteSkirt, skirtColorint);
}
void girl2::outerColorChangeOn() {
  paletteSelection(spriteOuter, outerColorint);
}
void girl2::backgroundColorChangeOn() {
  paletteSelection(spriteBackground, backgroundColorint);
}

void girl2::eyesColorChangeOn() {
  int i;
  if (!pressedSwatch(i)) return;
  if (i == kNoEyeColor) {
    tint(spriteEyesHighLight, kNoEyeHighlight);
    eyesColorint = i;
    playButtonSound();
    return;
  }
  paletteSelection(spriteEyesHighLight, eyesColorint);
}

// ---- custom colours ----

namespace {
// A custom colour replaces the palette choice of its target: its swatches all go off,
// silently, so that pressing any swatch afterwards (the one chosen before included) reports
// and applies that colour again.
void releaseSwatches(GameObject* list) {
  if (!list) return;
  auto swatches = list->getComponentsInChildren<Toggle>(true);
  for (Toggle* t : swatches)
    if (t->group()) {
      t->group()->SetAllTogglesOff(false);
      break;
    }
  for (Toggle* t : swatches) t->setIsOnWithoutNotify(false);
}
}  // namespace

void girl2::customeHairColorChangeOn() {
  Color c = boxColor(hairColorBoximg);
  tint(HairGlare2, kCustomHairGlare);
  applyHairColor(c);
  hairColorint = kCustomColor;
  releaseSwatches(haircolorList);
  playButtonSound();
}

void girl2::customeHairAccColorChangeOn() {
  Color c = boxColor(hairAccColorBoximg);
  for (SpriteRenderer* layer : {spriteHairFAcc, spriteHairBAcc, spriteHairSAcc, spriteHairExAcc})
    tint(layer, c);
  hairAccColorint = kCustomColor;
  playButtonSound();
}

namespace {
void custom(SpriteRenderer* layer, const Image* box, int& index, GameObject* palette) {
  tint(layer, boxColor(box));
  index = girl2::kCustomColor;
  releaseSwatches(palette);
  playButtonSound();
}
}  // namespace

void girl2::customeShirtColorChangeOn() {
  custom(spriteShirt, shirtColorBoximg, shirtColorint, shirtcolorList);
}
void girl2::customeSkirtColorChangeOn() {
  custom(spriteSkirt, skirtColorBoximg, skirtColorint, skirtcolorList);
}
void girl2::customeOuterColorChangeOn() {
  custom(spriteOuter, outerColorBoximg, outerColorint, outercolorList);
}
void girl2::customeEyesColorChangeOn() {
  custom(spriteEyesHighLight, eyesColorBoximg, eyesColorint, eyescolorList);
}
void girl2::customeBGColorchangeOn() {
  custom(spriteBackground, BGColorBoximg, backgroundColorint, backgroundcolorList);
}
void girl2::customeShoesExColorchangeOn() {
  custom(spriteShoesEx, ShoesExColorBoximg, shoesExColorint, nullptr);
}

// ---- resets ----

void girl2::hairAccColorReset() {
  playButtonSound();
  hairAccColorint = 0;
  for (SpriteRenderer* layer : {spriteHairFAcc, spriteHairBAcc, spriteHairSAcc, spriteHairExAcc})
    tint(layer, HairAccDefaultColor);
}

void girl2::shoesExColorReset() {
  playButtonSound();
  shoesExColorint = 0;
  tint(spriteShoesEx, kShoesExDefaultColor);
}

// ---- the saved slots' palette repair ----

namespace {
// The current palette index of a colour saved under the older layout. An index the old
// layout did not have (a custom colour's -1 among them) is kept as it is.
template <size_t N>
void repairIndex(std::vector<int>& column, size_t slot, const std::array<int, N>& table) {
  if (slot >= column.size()) return;
  int old = column[slot];
  if (old >= 0 && old < static_cast<int>(N)) column[slot] = table[static_cast<size_t>(old)];
}
}  // namespace

void girl2::SlotSavedColorintToColor() {
  Log::info("저장슬롯의 컬러 복원을 시도합니다.");
  lumi::GameData& data = lumi::DataController::Instance().gameData();
  for (size_t i = 0;
       i < static_cast<size_t>(lumi::GameData::kSlotCount) && i < data.closetSlotSaved.size();
       ++i) {
    if (!data.closetSlotSaved[i]) continue;
    repairIndex(data.hairColorint, i, kHairRepair);
    repairIndex(data.shirtColorint, i, kShirtSkirtRepair);
    repairIndex(data.skirtColorint, i, kShirtSkirtRepair);
    repairIndex(data.outerColorint, i, kOuterRepair);
    if (i < data.eyesColorint.size()) data.eyesColorint[i] = kNoEyeColor;
  }
}

void girl2::colorPaletteRecoveryCheck() {
  lumi::GameData& data = lumi::DataController::Instance().gameData();
  if (data.colorPaletteRecovery == 0) SlotSavedColorintToColor();
  data.colorPaletteRecovery = 1;
}
