#include "game/scenes/PaletteContent.h"

#include <lumidoll/art/ui_sprites.h>

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "game/Scripts/ColorSlider.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/girl2.h"
#include "game/scenes/UiLayout.h"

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
constexpr Vec2 kPickerButtonCorner{935, 950};
constexpr Vec2 kPickerButtonSize{120, 120};

// One palette list: its name, the field it fills, the indexes it offers (in order), the one
// chosen at start and the selection handler of its swatches.
struct PaletteList {
  const char* name;
  GameObject* girl2::*field;
  bool noColorFirst;  // the eye list begins with "99", no eye colour
  int startIndex;
  void (girl2::*handler)();
  int target;  // the colour target, whose picker board the list offers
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

GameObject& paletteList(GameObject& colorlist, const PaletteList& p, girl2& g, ColorSlider& cs) {
  GameObject& sheet = ui::fill(colorlist, p.name);
  ui::image(sheet, art::ui::kPanel);  // takes presses, so that nothing below it is pressed
  // Beside the list, above the colour button: the free picker of the same target.
  ui::button(
      sheet, "PickerBtn", art::ui::kBtnPicker, {0, 0}, kPickerButtonCorner, kPickerButtonSize,
      [&cs, t = p.target] { cs.ShowColorSlider(t); }, &cs);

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
    t.onValueChanged().connect(
        [&g, h = p.handler](bool on) {
          if (on) (g.*h)();
        },
        g.lifeToken());
  }
  g.*(p.field) = &sheet;
  return sheet;
}

// ---- the picker boards ----

// A picker board covers the item grids as a palette list does. Its controls are placed by
// their centres, measured from the board's top-left corner.
GameObject& place(GameObject& parent, const std::string& name, float cx, float cyFromTop,
                  Vec2 size) {
  return ui::elementPivot(parent, name, {0, 1}, {0.5f, 0.5f}, {cx, -cyFromTop}, size);
}

constexpr float kControlRow = 150;  // box, hex code and buttons
constexpr std::array<float, 3> kSliderRows{272, 362, 452};
constexpr float kSliderX = 610, kSliderWidth = 820, kSliderHeight = 80;
constexpr float kTrackHeight = 40;
constexpr float kHandleSize = 72;
// The handle's centre runs over the gradients' stretchable middle, between their round ends.
constexpr float kTrackEnd = 20;
const char* const kSliderCaptions[] = {eng::trNoop("색상"), eng::trNoop("채도"),
                                       eng::trNoop("명도")};

// What a board edits: its title, the colour box's name and field, and the dressing room's
// custom-colour handler that its OK runs.
struct PickerTarget {
  const char* title;
  const char* box;
  Image* girl2::*boxField;
  std::function<void(girl2&)> custom;
};

std::array<PickerTarget, ColorSlider::kTargets> pickerTargets() {
  return {{
      {eng::trNoop("머리 색"), "hairColorBoximg", &girl2::hairColorBoximg,
       [](girl2& g) { g.customeHairColorChangeOn(); }},
      {eng::trNoop("상의 색"), "shirtColorBoximg", &girl2::shirtColorBoximg,
       [](girl2& g) { g.customeShirtColorChangeOn(); }},
      {eng::trNoop("치마 색"), "skirtColorBoximg", &girl2::skirtColorBoximg,
       [](girl2& g) { g.customeSkirtColorChangeOn(); }},
      {eng::trNoop("겉옷 색"), "outerColorBoximg", &girl2::outerColorBoximg,
       [](girl2& g) { g.customeOuterColorChangeOn(); }},
      {eng::trNoop("눈동자 색"), "eyesColorBoximg", &girl2::eyesColorBoximg,
       [](girl2& g) { g.customeEyesColorChangeOn(); }},
      {eng::trNoop("머리 장식 색"), "hairAccColorBoximg", &girl2::hairAccColorBoximg,
       [](girl2& g) { g.customeHairAccColorChangeOn(); }},
      {eng::trNoop("배경 색"), "BGColorBoximg", &girl2::BGColorBoximg,
       [](girl2& g) { g.customeBGColorchangeOn(); }},
      {eng::trNoop("신발 장식 색"), "ShoesExColorBoximg", &girl2::ShoesExColorBoximg,
       [](girl2& g) { g.customeShoesExColorchangeOn(); }},
  }};
}

Image& colorBox(GameObject& parent, const std::string& name) {
  GameObject& box = place(parent, name, 160, kControlRow, {210, 120});
  Image& img = ui::image(box, art::ui::kColorBox, Color::white());
  ui::image(ui::fill(box, "Frame"), art::ui::kColorBoxFrame).raycastTarget = false;
  return img;
}

// One slider of a board over its background, running from 0 to 1; moving it runs
// UpdateImageColor for the board.
Slider& pickerSlider(GameObject& panel, const std::string& name, size_t row, ColorSlider& cs,
                     int target, Image** gradientBase, Image** gradientRamp) {
  GameObject& caption = place(panel, name + "Caption", 105, kSliderRows[row], {130, 70});
  ui::text(caption, eng::tr(kSliderCaptions[row]), 40, ui::kInkSoft, TextAnchor::MiddleCenter,
           true);

  GameObject& obj = place(panel, name, kSliderX, kSliderRows[row], {kSliderWidth, kSliderHeight});
  float inset = (kSliderHeight - kTrackHeight) / 2;
  GameObject& bg = ui::fill(obj, "Background", 0, inset, 0, inset);
  if (gradientBase) {
    *gradientBase = &ui::image(bg, art::ui::kGradBase);
    *gradientRamp = &ui::image(ui::fill(bg, "Ramp"), art::ui::kGradRamp);
    (*gradientRamp)->raycastTarget = false;
  } else {
    // Stretched evenly, so that each hue sits where the slider puts it.
    ui::image(bg, art::ui::kHueStrip).type = Image::Type::Simple;
  }
  GameObject& area = ui::fill(obj, "HandleArea", kTrackEnd, 0, kTrackEnd, 0);
  GameObject& handle = area.addChild("Handle");
  auto& handleRt = handle.addComponent<RectTransform>();
  handleRt.setSizeDelta({kHandleSize, 0});
  Image& knob = ui::image(handle, art::ui::kSliderHandle);
  knob.preserveAspect = true;

  auto& s = obj.addComponent<Slider>();
  s.minValue = 0;
  s.maxValue = 1;
  s.handleRect = &handleRt;
  s.targetGraphic = &knob;
  s.onValueChanged().connect([&cs, target](float) { cs.UpdateImageColor(target); }, cs.lifeToken());
  return s;
}

// The controls of target k's board (or, for the hair and its accessory, of its panel).
void pickerControls(GameObject& panel, int k, const PickerTarget& t, ColorSlider& cs, girl2& g,
                    Control& c) {
  const size_t i = static_cast<size_t>(k);
  GameObject& title = ui::elementPivot(panel, "Title", {0, 1}, {0, 0.5f}, {60, -52}, {560, 60});
  ui::text(title, eng::tr(t.title), 40, ui::kInk, TextAnchor::MiddleLeft, true);

  Image& box = colorBox(panel, t.box);
  g.*(t.boxField) = &box;
  cs.selectColorBox[i] = &box;

  // The hex code: tapping the field types a new one.
  Button& field = ui::button(
      panel, "HexField", art::ui::kHexField, {0, 1}, {0, 0}, {290, 104},
      [&cs, k] { cs.HexCodeTextClick(k); }, &cs);
  field.gameObject().getComponent<RectTransform>()->place({0, 1}, {445, -kControlRow}, {290, 104});
  field.gameObject().getComponent<Image>()->preserveAspect = false;
  ui::text(ui::fill(field.gameObject(), "Hash", 28, 0, 0, 0), "#", 46, ui::kInkSoft,
           TextAnchor::MiddleLeft, true);
  // A long typed text is cut at the field's edge rather than run over it.
  GameObject& digits = ui::fill(field.gameObject(), "Digits", 66, 0, 18, 0);
  digits.addComponent<RectMask2D>();
  Text& hex = ui::text(ui::fill(digits, "hexColorTMP"), "FFFFFF", 48, ColorSlider::kHexTextColor,
                       TextAnchor::MiddleLeft, true);
  hex.richText = false;  // typed text is shown as it was typed
  hex.wrap = false;
  cs.hexColorTMP[i] = &hex;

  // Swap (hair board only), reset, OK and close.
  auto button = [&](const char* name, const char* sprite, float cx, float cy, Vec2 size,
                    std::function<void()> press) {
    Button& b = ui::button(panel, name, sprite, {0, 1}, {0, 0}, size, std::move(press), &cs);
    b.gameObject().getComponent<RectTransform>()->place({0, 1}, {cx, -cy}, size);
    return &b;
  };
  if (k == 0 || k == 5)
    button("SwapBtn", art::ui::kBtnSwap, 655, kControlRow, {110, 110},
           [&cs] { cs.Swap_ColorSlider_MainAndAcc(); });
  // The hair accessory and the shoe detail go back to their own default colours, after the
  // player confirms it on a board of the shell; the others back to white on the board.
  std::function<void()> reset = [&cs, k] { cs.ColorSliderReset(k); };
  if (k == 5) reset = [&c] { c.ShowCustomHairAccColorResetUI(); };
  if (k == 7) reset = [&c] { c.ShowCustomShoesExColorResetUI(); };
  button("ResetBtn", art::ui::kBtnReset, 775, kControlRow, {110, 110}, std::move(reset));
  button("OkBtn", art::ui::kBtnOk, 925, kControlRow, {180, 108}, [&cs, &g, k, custom = t.custom] {
    cs.Okbtn(k);
    custom(g);
  });
  int board = k == 5 ? 0 : k;
  button("CloseBtn", art::ui::kBtnClose, 1010, 52, {84, 84},
         [&cs, board] { cs.ShowColorSlider(board); });

  // The sliders, on a panel of their own.
  GameObject& sliders = ui::fill(panel, "ColorSliderMain");
  cs.ColorSliderMain[i] = &sliders;
  Image *sBase = nullptr, *sRamp = nullptr, *vBase = nullptr, *vRamp = nullptr;
  cs.hueSlider[i] = &pickerSlider(sliders, "hueSlider", 0, cs, k, nullptr, nullptr);
  cs.saturationSlider[i] = &pickerSlider(sliders, "saturationSlider", 1, cs, k, &sBase, &sRamp);
  cs.valueSlider[i] = &pickerSlider(sliders, "valueSlider", 2, cs, k, &vBase, &vRamp);
  cs.S_GradientMaterial.follow(sBase, sRamp);
  cs.V_GradientMaterial.follow(vBase, vRamp);
  // A new board shows white, the colour every target remembers at start.
  cs.valueSlider[i]->setValueWithoutNotify(1);
}

GameObject& pickerBoard(GameObject& canvas, const std::string& name) {
  GameObject& board = ui::elementPivot(canvas, name, {0.5f, 0}, {0.5f, 0}, {0, 0}, kSheetSize);
  ui::image(board, art::ui::kPanel);  // takes presses, so that nothing below it is pressed
  board.SetActive(false);
  return board;
}

void buildPickerBoards(GameObject& canvas, girl2& g, Control& c, ColorSlider& cs) {
  const auto targets = pickerTargets();
  for (int k = 0; k < ColorSlider::kTargets; ++k) {
    if (k == 5) continue;  // the hair accessory has its panel inside the hair board
    const size_t i = static_cast<size_t>(k);
    GameObject& board = pickerBoard(canvas, "colorSliderObj" + std::to_string(k));
    g.colorSliderObj[i] = &board;
    cs.ColorSliderBd[i] = &board;
    if (k == 0) {
      GameObject& main = ui::fill(board, "hairColorSlider_Main");
      GameObject& acc = ui::fill(board, "hairColorSlider_Acc");
      acc.SetActive(false);
      pickerControls(main, 0, targets[0], cs, g, c);
      pickerControls(acc, 5, targets[5], cs, g, c);
      g.colorSliderObj[5] = &acc;
      cs.ColorSliderBd[5] = &acc;
      cs.hairColorSlider_Main = &main;
      cs.hairColorSlider_Acc = &acc;
      continue;
    }
    pickerControls(board, k, targets[i], cs, g, c);
  }
}

// The picker's view of the figure: the layer that stands for each target's colour.
void bindPicker(ColorSlider& cs, girl2& g) {
  cs.girl2cs = &g;
  cs.HairSprite = g.spriteHairF;
  cs.ShirtSprite = g.spriteShirt;
  cs.SkirtSprite = g.spriteSkirt;
  cs.OuterSprite = g.spriteOuter;
  cs.EyesSprite = g.spriteEyesHighLight;
  cs.HairAccSprite = g.spriteHairFAcc;
  cs.backgroundColorSprite = g.spriteBackground;
  cs.shoesExColorSprite = g.spriteShoesEx;
}

void bindResetBoard(GameObject* board, std::function<void()> ok, const girl2& g) {
  GameObject* btn = board ? board->findChild("Frame/OkBtn") : nullptr;
  auto* b = btn ? btn->getComponent<Button>() : nullptr;
  if (b) b->onClick().connect(std::move(ok), g.lifeToken());
}

}  // namespace

void buildPaletteContent(GameObject& canvas, girl2& g, Control& c) {
  // The picker lives beside the dressing room, on its object.
  ColorSlider& picker = g.gameObject().addComponent<ColorSlider>();
  bindPicker(picker, g);

  GameObject& colorlist =
      ui::elementPivot(canvas, "colorlist", {0.5f, 0}, {0.5f, 0}, {0, 0}, kSheetSize);
  g.colorlist = &colorlist;
  const PaletteList lists[] = {
      {"palettecolorlist_hair", &girl2::haircolorList, false, girl2::kDefaultHairColor,
       &girl2::hairColorChangeOn, 0},
      {"palettecolorlist_shirt", &girl2::shirtcolorList, false, girl2::kDefaultShirtColor,
       &girl2::shirtColorChangeOn, 1},
      {"palettecolorlist_skirt", &girl2::skirtcolorList, false, girl2::kDefaultSkirtColor,
       &girl2::skirtColorChangeOn, 2},
      {"palettecolorlist_eyes", &girl2::eyescolorList, true, girl2::kNoEyeColor,
       &girl2::eyesColorChangeOn, 4},
      {"palettecolorlist_outer", &girl2::outercolorList, false, girl2::kDefaultOuterColor,
       &girl2::outerColorChangeOn, 3},
      {"palettecolorlist_background", &girl2::backgroundcolorList, false,
       girl2::kDefaultBackgroundColor, &girl2::backgroundColorChangeOn, 6},
  };
  // The lists stay shown while the dressing room collects their swatches at start-up; the
  // scene closes them right after.
  for (const PaletteList& p : lists) paletteList(colorlist, p, g, picker);
  buildPickerBoards(canvas, g, c, picker);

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
      {"ShoesExCBtn", &girl2::ShoesExCBtn, 7, [&picker] { picker.ShowColorSlider(7); }},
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
