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
#include "game/Scripts/System/Helpers.h"
#include "game/Scripts/girl2.h"

using namespace eng;
using lumi::playButtonSound;
using lumi::show;

namespace {

struct PaletteRow {
  Color color, glare;
};

constexpr PaletteRow row(int r, int g, int b, int a, int gr, int gg, int gb, int ga) {
  return {Color::fromBytes(r, g, b, a), Color::fromBytes(gr, gg, gb, ga)};
}

// The palette and the hair-glare colour that goes with each entry. Entry 42 is fully
// transparent in both columns, entry 41 has a transparent glare, and a few glares are
// translucent: the values are the palette as it was painted.
constexpr std::array<PaletteRow, girl2::kPaletteSize> kPalette{{
    row(249, 244, 238, 255, 251, 245, 239, 255),  // 0
    row(255, 224, 184, 255, 251, 245, 239, 255),  // 1
    row(254, 187, 118, 255, 251, 245, 239, 255),  // 2
    row(255, 215, 213, 255, 251, 245, 239, 255),  // 3
    row(255, 191, 198, 255, 251, 245, 239, 255),  // 4
    row(255, 145, 139, 255, 254, 228, 216, 255),  // 5
    row(220, 52, 98, 255, 254, 228, 216, 204),    // 6
    row(255, 119, 158, 255, 251, 245, 239, 255),  // 7
    row(170, 191, 65, 255, 251, 245, 239, 255),   // 8
    row(107, 229, 207, 255, 255, 250, 191, 255),  // 9
    row(87, 190, 188, 255, 255, 250, 191, 255),   // 10
    row(50, 85, 95, 255, 255, 203, 131, 255),     // 11
    row(195, 242, 253, 255, 251, 245, 239, 255),  // 12
    row(111, 206, 220, 255, 251, 245, 239, 204),  // 13
    row(169, 192, 240, 255, 251, 245, 239, 255),  // 14
    row(130, 152, 215, 255, 254, 228, 216, 255),  // 15
    row(47, 60, 105, 255, 159, 182, 205, 255),    // 16
    row(236, 194, 173, 255, 195, 242, 253, 255),  // 17
    row(209, 167, 155, 255, 251, 245, 239, 204),  // 18
    row(182, 116, 107, 255, 255, 203, 131, 255),  // 19
    row(139, 35, 61, 255, 255, 203, 131, 255),    // 20
    row(238, 229, 223, 255, 251, 245, 239, 255),  // 21
    row(202, 200, 200, 255, 251, 245, 239, 255),  // 22
    row(152, 131, 146, 255, 238, 229, 223, 255),  // 23
    row(179, 125, 193, 255, 195, 242, 253, 255),  // 24
    row(97, 70, 126, 255, 255, 191, 198, 255),    // 25
    row(51, 39, 69, 255, 115, 106, 138, 255),     // 26
    row(33, 25, 40, 255, 114, 80, 125, 255),      // 27
    row(222, 50, 74, 255, 255, 191, 198, 255),    // 28
    row(35, 106, 72, 255, 191, 198, 109, 255),    // 29
    row(227, 211, 197, 255, 251, 245, 239, 255),  // 30
    row(255, 140, 98, 255, 255, 236, 176, 255),   // 31
    row(160, 119, 101, 255, 255, 228, 205, 255),  // 32
    row(95, 60, 55, 255, 160, 119, 101, 255),     // 33
    row(50, 26, 26, 255, 95, 60, 55, 255),        // 34
    row(129, 197, 238, 255, 255, 250, 191, 255),  // 35
    row(159, 182, 205, 255, 249, 244, 238, 255),  // 36
    row(255, 203, 131, 255, 251, 245, 239, 255),  // 37
    row(75, 163, 180, 255, 210, 243, 250, 255),   // 38
    row(117, 130, 105, 255, 255, 230, 183, 255),  // 39
    row(83, 99, 81, 255, 255, 215, 141, 204),     // 40
    row(244, 242, 236, 255, 255, 255, 255, 0),    // 41
    row(255, 255, 255, 0, 255, 255, 255, 0),      // 42
}};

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
  return i >= 0 && i < kPaletteSize ? kPalette[static_cast<size_t>(i)].color : Color::white();
}

Color girl2::hairGlareEntry(int i) {
  return i >= 0 && i < kPaletteSize ? kPalette[static_cast<size_t>(i)].glare : Color::white();
}

void girl2::buildPaletteTables() {
  paletteColor.clear();
  paletteColor_hairGlare.clear();
  for (const PaletteRow& r : kPalette) {
    paletteColor.push_back(r.color);
    paletteColor_hairGlare.push_back(r.glare);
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
  for (SpriteRenderer* layer : {spriteHairF, spriteHairB, spriteHairS, spriteHairEx})
    tint(layer, c);
  tint(Eyebrows2, Color{c.r, c.g, c.b, kEyebrowAlpha / 255.0f});
  tint(EyesColor2, c);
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
