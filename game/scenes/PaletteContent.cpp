#include "game/scenes/PaletteContent.h"

#include <lumidoll/art/ui_sprites.h>

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/girl2.h"
#include "game/scenes/UiKit.h"

using namespace eng;
namespace art = lumi::art;

namespace lumi {
namespace {

// A palette list covers the item grids of the dressing panel: the bottom 520 units of the
// canvas, full width. Its swatches sit in a grid of nine columns that scrolls when the
// rows do not fit.
constexpr Vec2 kSheetSize{1080, 520};
constexpr float kSheetInsetX = 36, kSheetInsetY = 40;
constexpr int kColumns = 9;
constexpr float kCell = 96;
constexpr float kGridPadding = 18;
constexpr Vec2 kSpacing{13.5f, 14};

// The colour buttons share one place, right of the top-layer button, above the panel; only
// the one of the category on show is visible.
constexpr Vec2 kColorButtonCorner{925, 790};
constexpr Vec2 kColorButtonSize{140, 140};

// One palette list: its name, the field it fills, the indexes it offers (in order), the one
// chosen at start and the selection handler of its swatches.
struct PaletteList {
  const char* name;
  GameObject* girl2::*field;
  bool noColorFirst;  // the eye list begins with "99", no eye colour
  int startIndex;
  void (girl2::*handler)();
};

Toggle& swatch(GameObject& grid, ToggleGroup& group, int index, bool on) {
  GameObject& cell = grid.addChild(std::to_string(index));
  cell.addComponent<RectTransform>();
  // The transparent entry and "no eye colour" show the empty swatch; the others their colour.
  bool empty = index == girl2::kNoEyeColor || index == girl2::kPaletteSize - 1;
  Image& disc = empty ? ui::image(cell, art::ui::kSwatchNone)
                      : ui::image(cell, art::ui::kSwatch, girl2::paletteEntry(index));
  disc.preserveAspect = true;
  Image& ring = ui::image(ui::fill(cell, "Ring"), art::ui::kSwatchRing);
  ring.preserveAspect = true;
  ring.raycastTarget = false;
  Image& check = ui::image(ui::fill(cell, "Checkmark"), art::ui::kSwatchOn);
  check.preserveAspect = true;
  check.raycastTarget = false;
  auto& t = cell.addComponent<Toggle>();
  t.targetGraphic = &disc;
  t.graphic = &check;
  t.setIsOnWithoutNotify(on);
  t.setGroup(&group);
  return t;
}

GameObject& paletteList(GameObject& colorlist, const PaletteList& p, girl2& g) {
  GameObject& sheet = ui::fill(colorlist, p.name);
  ui::image(sheet, art::ui::kPanel);  // takes presses, so that nothing below it is pressed

  GameObject& view =
      ui::fill(sheet, "Viewport", kSheetInsetX, kSheetInsetY, kSheetInsetX, kSheetInsetY);
  view.addComponent<RectMask2D>();
  ui::plain(view, Color::clear());  // presses between the swatches start a scroll

  std::vector<int> indexes;
  if (p.noColorFirst) indexes.push_back(girl2::kNoEyeColor);
  for (int i = 0; i < girl2::kPaletteSize; ++i) indexes.push_back(i);
  int rows = (static_cast<int>(indexes.size()) + kColumns - 1) / kColumns;

  GameObject& grid = view.addChild("Swatches");
  auto& rt = grid.addComponent<RectTransform>();
  rt.setAnchors({0, 1}, {1, 1});
  rt.setPivot({0.5f, 1});
  rt.setSizeDelta({0, rows * kCell + (rows - 1) * kSpacing.y + 2 * kGridPadding});
  rt.setAnchoredPosition({0, 0});
  auto& layout = grid.addComponent<GridLayoutGroup>();
  layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout.constraintCount = kColumns;
  layout.cellSize = {kCell, kCell};
  layout.spacing = kSpacing;
  layout.padding.left = layout.padding.right = layout.padding.top = layout.padding.bottom =
      kGridPadding;
  layout.childAlignment = TextAnchor::UpperCenter;
  auto& group = grid.addComponent<ToggleGroup>();

  auto& scroll = view.addComponent<ScrollRect>();
  scroll.content = &rt;

  for (int index : indexes) {
    Toggle& t = swatch(grid, group, index, index == p.startIndex);
    // A swatch going off reports too, with the new swatch already selected: only the swatch
    // that goes on applies its colour.
    t.onValueChanged.connect(
        [&g, h = p.handler](bool on) {
          if (on) (g.*h)();
        },
        g.lifeToken());
  }
  g.*(p.field) = &sheet;
  return sheet;
}

// A picker board's place until the picker fills it: a hidden sheet over the item grids that
// holds its target's colour box.
GameObject& pickerBoard(GameObject& canvas, const std::string& name) {
  GameObject& board = ui::elementPivot(canvas, name, {0.5f, 0}, {0.5f, 0}, {0, 0}, kSheetSize);
  ui::image(board, art::ui::kPanel);
  board.SetActive(false);
  return board;
}

Image& colorBox(GameObject& parent, const std::string& name) {
  GameObject& box = ui::element(parent, name, {0.5f, 0.5f}, {0, 0}, {360, 200});
  Image& img = ui::image(box, art::ui::kColorBox, Color::white());
  ui::image(ui::fill(box, "Frame"), art::ui::kColorBoxFrame).raycastTarget = false;
  return img;
}

void buildPickerBoards(GameObject& canvas, girl2& g) {
  static const char* const kBoxes[] = {
      "hairColorBoximg", "shirtColorBoximg",   "skirtColorBoximg", "outerColorBoximg",
      "eyesColorBoximg", "hairAccColorBoximg", "BGColorBoximg",    "ShoesExColorBoximg"};
  Image* girl2::*const boxFields[] = {&girl2::hairColorBoximg,  &girl2::shirtColorBoximg,
                                      &girl2::skirtColorBoximg, &girl2::outerColorBoximg,
                                      &girl2::eyesColorBoximg,  &girl2::hairAccColorBoximg,
                                      &girl2::BGColorBoximg,    &girl2::ShoesExColorBoximg};
  for (size_t k = 0; k < 8; ++k) {
    if (k == 5) continue;  // the hair accessory has its panel inside the hair board
    GameObject& board = pickerBoard(canvas, "colorSliderObj" + std::to_string(k));
    g.colorSliderObj[k] = &board;
    if (k == 0) {
      GameObject& main = ui::fill(board, "hairColorSlider_Main");
      GameObject& acc = ui::fill(board, "hairColorSlider_Acc");
      acc.SetActive(false);
      g.hairColorBoximg = &colorBox(main, kBoxes[0]);
      g.hairAccColorBoximg = &colorBox(acc, kBoxes[5]);
      g.colorSliderObj[5] = &acc;
      continue;
    }
    g.*(boxFields[k]) = &colorBox(board, kBoxes[k]);
  }
}

void bindResetBoard(GameObject* board, std::function<void()> ok, const girl2& g) {
  GameObject* btn = board ? board->findChild("Frame/OkBtn") : nullptr;
  auto* b = btn ? btn->getComponent<Button>() : nullptr;
  if (b) b->onClick.connect(std::move(ok), g.lifeToken());
}

}  // namespace

void buildPaletteContent(GameObject& canvas, girl2& g, Control& c) {
  GameObject& colorlist =
      ui::elementPivot(canvas, "colorlist", {0.5f, 0}, {0.5f, 0}, {0, 0}, kSheetSize);
  g.colorlist = &colorlist;
  const PaletteList lists[] = {
      {"palettecolorlist_hair", &girl2::haircolorList, false, girl2::kDefaultHairColor,
       &girl2::hairColorChangeOn},
      {"palettecolorlist_shirt", &girl2::shirtcolorList, false, girl2::kDefaultShirtColor,
       &girl2::shirtColorChangeOn},
      {"palettecolorlist_skirt", &girl2::skirtcolorList, false, girl2::kDefaultSkirtColor,
       &girl2::skirtColorChangeOn},
      {"palettecolorlist_eyes", &girl2::eyescolorList, true, girl2::kNoEyeColor,
       &girl2::eyesColorChangeOn},
      {"palettecolorlist_outer", &girl2::outercolorList, false, girl2::kDefaultOuterColor,
       &girl2::outerColorChangeOn},
      {"palettecolorlist_background", &girl2::backgroundcolorList, false,
       girl2::kDefaultBackgroundColor, &girl2::backgroundColorChangeOn},
  };
  // The lists stay shown while the dressing room collects their swatches at start-up; the
  // scene closes them right after.
  for (const PaletteList& p : lists) paletteList(colorlist, p, g);

  buildPickerBoards(canvas, g);

  struct ColorButton {
    const char* name;
    GameObject* girl2::*field;
    size_t target;
    std::function<void()> press;
  };
  const ColorButton buttons[] = {
      {"HCCBtn", &girl2::HCCBtn, 0, [&g] { g.HairColorPaletteShow(); }},
      {"SCCBtn", &girl2::SCCBtn, 1, [&g] { g.ShirtColorPaletteShow(); }},
      {"SKCCBtn", &girl2::SKCCBtn, 2, [&g] { g.SkirtColorPaletteShow(); }},
      {"OWCCBtn", &girl2::OWCCBtn, 3, [&g] { g.OuterColorPaletteShow(); }},
      {"EyeCCBtn", &girl2::EyeCCBtn, 4, [&g] { g.EyesColorPaletteShow(); }},
      {"BGCCBtn", &girl2::BGCCBtn, 6, [&g] { g.BackgroundColorPaletteShow(); }},
      // The shoe detail has no palette: its button opens the picker board.
      {"ShoesExCBtn", &girl2::ShoesExCBtn, 7,
       [&g, &c] {
         c.PlayButtonSd();
         if (GameObject* board = g.colorSliderObj[7]) board->SetActive(!board->activeSelf());
       }},
  };
  for (const ColorButton& b : buttons) {
    GameObject& btn = ui::button(canvas, b.name, art::ui::kColorButtons[b.target], {0, 0},
                                 kColorButtonCorner, kColorButtonSize, b.press, &g)
                          .gameObject();
    // The front-hair panel is the one on show at start.
    btn.SetActive(b.target == 0);
    g.*(b.field) = &btn;
  }

  bindResetBoard(
      c.customHairAccColorResetBd,
      [&g, &c] {
        g.hairAccColorReset();
        c.ShowCustomHairAccColorResetUI();
      },
      g);
  bindResetBoard(
      c.customShoesExColorResetBd,
      [&g, &c] {
        g.shoesExColorReset();
        c.ShowCustomShoesExColorResetUI();
      },
      g);
}

void applyStartingColors(girl2& g) {
  auto tint = [](SpriteRenderer* layer, Color c) {
    if (layer) layer->color = c;
  };
  g.applyHairColor(girl2::paletteEntry(girl2::kDefaultHairColor));
  tint(g.spriteHairGlare, girl2::hairGlareEntry(girl2::kDefaultHairColor));
  for (SpriteRenderer* acc :
       {g.spriteHairFAcc, g.spriteHairBAcc, g.spriteHairSAcc, g.spriteHairExAcc})
    tint(acc, girl2::kHairAccDefaultColor);
  tint(g.spriteShirt, girl2::paletteEntry(girl2::kDefaultShirtColor));
  tint(g.spriteSkirt, girl2::paletteEntry(girl2::kDefaultSkirtColor));
  tint(g.spriteOuter, girl2::paletteEntry(girl2::kDefaultOuterColor));
  tint(g.spriteEyesHighLight, girl2::kNoEyeHighlight);
  tint(g.spriteBackground, girl2::paletteEntry(girl2::kDefaultBackgroundColor));
  tint(g.spriteShoesEx, girl2::kShoesExDefaultColor);
}

}  // namespace lumi
