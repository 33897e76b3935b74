#include "game/scenes/DressingRoom.h"

#include <lumidoll/art/figure_layout.h>
#include <lumidoll/art/ui_sprites.h>

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "engine/render/Atlas.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/girl2.h"
#include "game/scenes/StickerContent.h"
#include "game/scenes/UiLayout.h"
#include "game/wardrobe/Wardrobe.h"

using namespace eng;
namespace art = lumi::art;

namespace lumi {
namespace {

// The dressing panel: the menu bar on top, the item panels below it. The item grids are
// laid out in a frame 750 units high (five items a row, 356 units a row) that is shown
// scaled into the item area.
constexpr float kPanelWidth = 1080;
constexpr float kMenuBarHeight = 180;
constexpr float kItemAreaHeight = 520;
constexpr float kGridFrameHeight = 750;
constexpr float kFrameScale = kItemAreaHeight / kGridFrameHeight;
constexpr float kFrameWidth = kPanelWidth / kFrameScale;
constexpr float kRowPitch = 356;
constexpr int kColumns = 5;
// A category tab: a comfortable target for a finger, the icon over a short name.
constexpr Vec2 kTabSize{124, 156};
constexpr const char* kTabLabels[] = {
    eng::trNoop("앞머리"), eng::trNoop("옆머리"), eng::trNoop("뒷머리"), eng::trNoop("덧머리"),
    eng::trNoop("눈썹"),   eng::trNoop("눈"),     eng::trNoop("입"),     eng::trNoop("볼터치"),
    eng::trNoop("상의"),   eng::trNoop("치마"),   eng::trNoop("겉옷"),   eng::trNoop("원피스"),
    eng::trNoop("양말"),   eng::trNoop("신발"),   eng::trNoop("모자"),   eng::trNoop("안경"),
    eng::trNoop("귀"),     eng::trNoop("목걸이"), eng::trNoop("가방"),   eng::trNoop("스티커"),
    eng::trNoop("말풍선"), eng::trNoop("배경")};
static_assert(std::size(kTabLabels) == art::kMenuPanels.size());

constexpr Color rgb(int r, int g, int b, int a = 255) {
  return Color::fromBytes(r, g, b, a);
}

SpriteArray catalogue(const std::string& name) {
  SpriteArray out;
  for (const std::string& s : Atlas::instance().catalogue(name))
    out.push_back(s.empty() ? nullptr : Atlas::instance().find(s));
  return out;
}

void fillCatalogues(girl2& g) {
  for (const girl2::CatalogueField& c : girl2::catalogueFields()) g.*(c.field) = catalogue(c.name);
}

void fillFigureFields(Scene& scene, girl2& g) {
  GameObject* girl = scene.rootByName("Girl2");
  auto r = [&](const char* part) -> SpriteRenderer* {
    GameObject* o = girl ? girl->findChild(part) : nullptr;
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
  };
  g.spriteHairF = r("HairFront2");
  g.spriteHairFAcc = r("HairFrontAcc2");
  g.spriteHairGlare = r("Hairglare2");
  g.spriteHairS = r("HairSide2");
  g.spriteHairSAcc = r("HairSideAcc2");
  g.spriteHairB = r("HairBack2");
  g.spriteHairBAcc = r("HairBackAcc2");
  g.spriteHairEx = r("HairExtra2");
  g.spriteHairExAcc = r("HairExtraAcc2");
  g.spriteShoesEx = r("ShoeEx2");
  g.spriteShirt = r("Shirt2");
  g.spriteEyesHighLight = r("EyesHighLight2");
  g.spriteSkirt = r("Skirt2");
  g.spriteSkirtex = r("Skirtextra2");
  g.spriteHat = r("Hat2");
  g.spriteOuter = r("OuterWear2");
  g.HairGlare2 = girl ? girl->findChild("Hairglare2") : nullptr;
  g.EyesColor2 = girl ? girl->findChild("EyesColor2") : nullptr;
  g.Eyebrows2 = girl ? girl->findChild("Eyebrows2") : nullptr;
  if (GameObject* bg = scene.rootByName("Background")) g.spriteBackground = bg->getComponent<SpriteRenderer>();
}

// Pattern k is a field of tiles over the whole view, behind the figure; element 0 stands for
// "no pattern" and is never shown or hidden.
void buildPatterns(Scene& scene, girl2& g) {
  GameObject& root = scene.createRoot("BGpattern");
  const auto& tiles = Atlas::instance().catalogue("Patterns");
  for (size_t k = 0; k < tiles.size(); ++k) {
    GameObject& p = root.addChild("pattern" + std::to_string(k));
    g.BGpattern.push_back(&p);
    if (k == 0 || tiles[k].empty()) continue;
    for (int row = 0; row < art::kPatternRows; ++row)
      for (int col = 0; col < art::kPatternColumns; ++col) {
        GameObject& t = p.addChild("tile");
        t.transform().localPosition = {(col - (art::kPatternColumns - 1) / 2.0f) * art::kPatternTileUnits,
                                       (row - (art::kPatternRows - 1) / 2.0f) * art::kPatternTileUnits, 0};
        t.addComponent<SpriteRenderer>(tiles[k], art::kPatternOrder);
      }
    p.addComponent<PatternBars>().tile = Atlas::instance().find(tiles[k]);
    p.SetActive(false);
  }
}

// One item cell: a toggle with the item's picture and a frame while it is chosen. Pale,
// translucent pictures (background patterns) get a tinted cell so that they show.
Toggle& itemToggle(GameObject& grid, const std::string& name, const Sprite* icon, Color tint, bool on,
                   Color cellTint = Color::white(), Image** iconOut = nullptr) {
  GameObject& cell = grid.addChild(name);
  cell.addComponent<RectTransform>();
  Image& bg = ui::image(cell, art::ui::kItemCell, cellTint);
  GameObject& pic = ui::fill(cell, "Icon", 22, 22, 22, 22);
  Image& img = pic.addComponent<Image>();
  img.setSprite(icon);
  img.setColor(tint);
  img.preserveAspect = true;
  img.raycastTarget = false;
  if (iconOut) *iconOut = &img;
  GameObject& mark = ui::fill(cell, "Checkmark");
  Image& frame = ui::image(mark, art::ui::kItemCellOn);
  frame.raycastTarget = false;
  auto& t = cell.addComponent<Toggle>();
  t.targetGraphic = &bg;
  t.graphic = &frame;
  t.setIsOnWithoutNotify(on);
  return t;
}

// The scrolling grid of a panel: the list object, whose first child holds the toggles.
GameObject& listFrame(GameObject& panel, const std::string& listName, const std::string& gridName, int items,
                      float rightReserve, GameObject** grid) {
  GameObject& list = panel.addChild(listName);
  auto& lrt = list.addComponent<RectTransform>();
  lrt.setAnchors({0, 0}, {0, 0});
  lrt.setPivot({0, 0});
  lrt.setSizeDelta({kFrameWidth, kGridFrameHeight});
  lrt.setAnchoredPosition({0, 0});
  list.transform().localScale = {kFrameScale, kFrameScale, 1};
  // The list meets the canvas's bottom: on a taller window its cells go on into the bar below
  // rather than being cut at the canvas's edge.
  list.addComponent<RectMask2D>().bleed = Image::kBleedBottom;
  ui::plain(list, Color::clear());  // takes presses between the cells, so that drags scroll
  GameObject& g = list.addChild(gridName);
  auto& grt = g.addComponent<RectTransform>();
  grt.stretchToParent();
  int rows = (items + kColumns - 1) / kColumns;
  grt.setOffsets(0, 0, 0, kGridFrameHeight - rows * kRowPitch);
  auto& layout = g.addComponent<GridLayoutGroup>();
  layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout.constraintCount = kColumns;
  float inner = kFrameWidth - 60 - rightReserve;
  layout.spacing = {18, 22};
  layout.cellSize = {(inner - (kColumns - 1) * layout.spacing.x) / kColumns, kRowPitch - layout.spacing.y};
  layout.padding.left = 30;
  layout.padding.top = 16;
  g.addComponent<ToggleGroup>();
  auto& scroll = list.addComponent<ScrollRect>();
  scroll.content = &grt;
  *grid = &g;
  return list;
}

// What a panel's list holds: the items of one wardrobe category, or things placed on the
// picture rather than worn (stickers, balloons), which no wardrobe row describes.
constexpr int kPlaced = -1;

// A category's list, one row of the category table: the panel it fills, the wardrobe row it
// dresses, the names of its list and grid, the room's fields that keep them, the catalogues
// that picture its items, their tint and the part whose colour the tint follows, and what a
// toggle calls.
struct Category {
  size_t panel;
  int worn;  // the wardrobe category, or kPlaced
  const char* list;
  const char* grid;
  GameObject* girl2::*listField;
  GameObject* girl2::*gridField;        // the room keeps the grid too (it grows with grants)
  std::array<const char*, 2> pictures;  // catalogues tried in turn for an item's picture
  Color tint;
  const char* wornIn;            // the figure's part whose colour the pictures follow
  void (girl2::*handler)(bool);  // called with the toggle's new state, or
  void (girl2::*onAnyChange)();  // called on every change of a toggle
  int items;                     // regular items; kWholeCatalogue: every entry
  bool firstChosen;              // the first item starts chosen (a list of things to wear)
  Color cellTint;                // pale pictures get a tinted cell, so that they show
  float rightReserve;            // room kept free right of the grid

  // Toggles named "3" rather than "item3", as the wardrobe row says its toggles are named.
  constexpr bool namedByNumber() const {
    return worn != kPlaced && wardrobe::row(worn).numberedToggles;
  }
};
constexpr int kWholeCatalogue = -1;

// Tinted items show in the list in the colours the figure starts with (palette entries
// 18 for the hair, 4 for the shirt, 0 for the skirt and 19 for the outerwear) and follow
// the colour it wears them in. Small face pieces use their list icons: the same drawings,
// cropped and drawn larger. Stickers and balloons are placed, not worn: no item starts
// chosen, and their lists bind their own handlers (StickerContent).
constexpr Color kHairTint = rgb(209, 167, 155), kSkirtTint = rgb(249, 244, 238),
                kNoTint = Color::white();
constexpr Color kPlainCell = Color::white(), kPatternCell = rgb(236, 214, 226);
constexpr int kAll = kWholeCatalogue;
// clang-format off
constexpr Category kCategories[] = {
    // panel, category, list, grid, list field, grid field, pictures, tint, worn in, handler,
    // on any change, items, first chosen, cell tint, right reserve
    {0, wardrobe::kHairF, "hair_F_List", "HairFGrid", &girl2::hair_F_List, nullptr, {{"Hair_F"}}, kHairTint, "HairFront2", &girl2::HairOn, nullptr, kAll, true, kPlainCell, 0},
    {1, wardrobe::kHairS, "hair_S_List", "HairSGrid", &girl2::hair_S_List, nullptr, {{"Hair_S"}}, kHairTint, "HairFront2", &girl2::HairSOn, nullptr, kAll, true, kPlainCell, 0},
    {2, wardrobe::kHairB, "hair_B_List", "HairBGrid", &girl2::hair_B_List, nullptr, {{"Hair_B"}}, kHairTint, "HairFront2", &girl2::HairBOn, nullptr, kAll, true, kPlainCell, 0},
    {3, wardrobe::kHairE, "hair_Ex_List", "HairExGrid", &girl2::hair_Ex_List, nullptr, {{"Hair_Ex"}}, kHairTint, "HairFront2", &girl2::HairExOn, nullptr, kAll, true, kPlainCell, 0},
    {4, wardrobe::kEyebrows, "eyebrowsList", "EyebrowsGrid", &girl2::eyebrowsList, nullptr, {{"Icon_Eyebrows", "Eyebrows"}}, kHairTint, "Eyebrows2", &girl2::EyebrowsOn, nullptr, kAll, true, kPlainCell, 0},
    {5, wardrobe::kEyes, "eyesList", "EyesGrid", &girl2::eyesList, nullptr, {{"Eyes"}}, kNoTint, nullptr, &girl2::EyesOn, nullptr, kAll, true, kPlainCell, 0},
    {6, wardrobe::kMouth, "mouthList", "MouthGrid", &girl2::mouthList, nullptr, {{"Icon_Mouth", "Mouth"}}, kNoTint, nullptr, &girl2::MouthOn, nullptr, kAll, true, kPlainCell, 0},
    {7, wardrobe::kBlush, "blushList", "BlushGrid", &girl2::blushList, nullptr, {{"Icon_Blush", "Blush"}}, kNoTint, nullptr, &girl2::BlushOn, nullptr, kAll, true, kPlainCell, 0},
    {8, wardrobe::kShirt, "shirtList", "ShirtGrid", &girl2::shirtList, nullptr, {{"Shirt", "Shirtextra"}}, rgb(255, 191, 198), "Shirt2", &girl2::ShirtOn, nullptr, kAll, true, kPlainCell, 0},
    {9, wardrobe::kSkirt, "skirtList", "SkirtGrid", &girl2::skirtList, nullptr, {{"Skirt", "Skirtextra"}}, kSkirtTint, "Skirt2", &girl2::SkirtOn, nullptr, kAll, true, kPlainCell, 0},
    {10, wardrobe::kOuterwear, "outerwearList", "OuterGrid", &girl2::outerwearList, nullptr, {{"OuterWear", "OuterExtra"}}, rgb(182, 116, 107), "OuterWear2", &girl2::OuterOn, nullptr, kAll, true, kPlainCell, 0},
    {11, wardrobe::kDress, "dressList", "DressGrid", &girl2::dressList, &girl2::DressGrid, {{"Dresses", "DressEx"}}, kNoTint, nullptr, &girl2::DressOn, nullptr, kAll, true, kPlainCell, 0},
    {12, wardrobe::kSocks, "socksList", "SocksGrid", &girl2::socksList, nullptr, {{"Socks"}}, kNoTint, nullptr, &girl2::SocksOn, nullptr, kAll, true, kPlainCell, 0},
    {13, wardrobe::kShoes, "shoeList", "ShoeGrid", &girl2::shoeList, nullptr, {{"Shoes"}}, kNoTint, nullptr, &girl2::ShoeOn, nullptr, art::kRegularShoes, true, kPlainCell, 0},
    {14, wardrobe::kHat, "hatList", "HatGrid", &girl2::hatList, nullptr, {{"Hat"}}, kNoTint, nullptr, &girl2::HatOn, nullptr, kAll, true, kPlainCell, 0},
    {15, wardrobe::kGlasses, "glassesList", "GlassesGrid", &girl2::glassesList, nullptr, {{"Glasses"}}, kNoTint, nullptr, &girl2::GlassesOn, nullptr, kAll, true, kPlainCell, 0},
    {16, wardrobe::kEars, "earList", "EarGrid", &girl2::earList, nullptr, {{"Icon_Ears", "Ears"}}, kNoTint, nullptr, &girl2::EarsOn, nullptr, kAll, true, kPlainCell, 0},
    {17, wardrobe::kNecks, "neckList", "NeckGrid", &girl2::neckList, &girl2::NeckGrid, {{"Necks"}}, kNoTint, nullptr, &girl2::NeckOn, nullptr, kAll, true, kPlainCell, 0},
    {18, wardrobe::kBag, "purseList", "PurseGrid", &girl2::purseList, nullptr, {{"Purses"}}, kNoTint, nullptr, &girl2::PurseOn, nullptr, kAll, true, kPlainCell, 0},
    // The sticker grid keeps a strip free on the right for the reset button.
    {19, kPlaced, "stickerList", "StickerGrid", &girl2::stickerList, &girl2::StickerGrid, {{"Sticker"}}, kNoTint, nullptr, nullptr, nullptr, kAll, false, kPlainCell, 200},
    {20, kPlaced, "balloonList", "BalloonGrid", nullptr, nullptr, {{"Balloons"}}, kNoTint, nullptr, nullptr, nullptr, kAll, false, kPlainCell, 0},
    // The event pattern (the last entry) has an event toggle of its own.
    {21, wardrobe::kBGpattern, "BGcList", "BGcGrid", &girl2::BGcList, nullptr, {{"Patterns"}}, kNoTint, nullptr, nullptr, &girl2::BGcOn, art::kPatternEventItem, true, kPatternCell, 0},
};
// clang-format on

// The table and the wardrobe agree: a list per panel in menu order, every wardrobe row on
// exactly one panel, each list pictured from its row's catalogue and tinted after a layer
// that wears its row's colour.
constexpr bool panelsInMenuOrder() {
  if (std::size(kCategories) != art::kMenuPanels.size()) return false;
  for (size_t i = 0; i < std::size(kCategories); ++i)
    if (kCategories[i].panel != i) return false;
  return true;
}
constexpr bool everyRowOnOnePanel() {
  for (const wardrobe::Row& r : wardrobe::kRows) {
    int panels = 0;
    for (const Category& c : kCategories) panels += c.worn == r.category;
    if (panels != 1) return false;
  }
  return true;
}
constexpr bool picturedFromItsRow(const Category& c) {
  for (const char* p : c.pictures)
    if (p && std::string_view(p) == wardrobe::row(c.worn).names) return true;
  return false;
}
constexpr bool wornInOwnColour(const Category& c) {
  if (!c.wornIn) return true;
  const wardrobe::Row& own = wardrobe::row(c.worn);
  for (const wardrobe::Row& r : wardrobe::kRows) {
    if (r.category != own.category &&
        (own.keeps[0] == wardrobe::kNoTarget || r.keeps[0] != own.keeps[0]))
      continue;
    for (size_t l = 0; l < r.layerCount(); ++l)
      if (std::string_view(r.layers[l].part) == c.wornIn) return true;
  }
  return false;
}
constexpr bool listsMatchTheirRows() {
  for (const Category& c : kCategories)
    if (c.worn != kPlaced && (!picturedFromItsRow(c) || !wornInOwnColour(c))) return false;
  return true;
}
static_assert(panelsInMenuOrder(), "the category table does not list the menu's panels in order");
static_assert(everyRowOnOnePanel(), "a wardrobe row has no panel, or more than one");
static_assert(listsMatchTheirRows(), "a panel's list does not show its wardrobe row's items");

// A catalogue's list icons ("Icon_" and its name), where the art draws them, picture its
// items in the list in place of the worn sprites.
const Sprite* pictureOf(std::span<const char* const> cats, int k) {
  for (const char* c : cats) {
    if (!c) continue;
    for (const std::string& cat : {std::string("Icon_") + c, std::string(c)}) {
      const auto& names = Atlas::instance().catalogue(cat);
      if (k < static_cast<int>(names.size()) && !names[static_cast<size_t>(k)].empty())
        return Atlas::instance().find(names[static_cast<size_t>(k)]);
    }
  }
  return Atlas::instance().has(art::ui::kIconNone) ? Atlas::instance().find(art::ui::kIconNone) : nullptr;
}

const Sprite* eventPicture(int entry) {
  const auto& names = Atlas::instance().catalogue("Event_Christmas_Sprite");
  if (entry < static_cast<int>(names.size()) && !names[static_cast<size_t>(entry)].empty())
    return Atlas::instance().find(names[static_cast<size_t>(entry)]);
  return nullptr;
}

const Sprite* patternPicture(int entry) {
  static constexpr const char* kPatterns[] = {"Patterns"};
  return pictureOf(kPatterns, entry);
}

void bindToggle(Toggle& t, girl2& g, const Category& cat) {
  if (auto handler = cat.handler)
    t.onValueChanged().connect([&g, handler](bool on) { (g.*handler)(on); }, g.lifeToken());
  else if (auto changed = cat.onAnyChange)
    t.onValueChanged().connect([&g, changed](bool) { (g.*changed)(); }, g.lifeToken());
}

// The picture of what grant i gives first (its dress, hat, sticker, ... or the pattern).
const Sprite* grantPicture(int i) {
  static constexpr int kFirstEntry[] = {0, 1, 2, 3, 13, 4, 21, 6, 7, -1};
  if (i < 0 || i >= static_cast<int>(std::size(kFirstEntry))) return nullptr;
  if (kFirstEntry[i] < 0) return patternPicture(art::kPatternEventItem);
  return eventPicture(kFirstEntry[i]);
}

// The card over the Christmas board's gift boxes, hidden until a box is opened. It takes
// the presses over the boxes it covers until it is closed.
GiftCard& giftCard(GameObject& frame, girl2& g, Control& c) {
  GameObject& card = ui::element(frame, "GiftCard", {0.5f, 0.5f}, {0, -40}, {720, 860});
  ui::image(card, art::ui::kBoardSmall);
  ui::text(ui::element(card, "Caption", {0.5f, 1.0f}, {0, -60}, {640, 80}), eng::tr("선물을 받았어요!"), 46,
           ui::kInk, TextAnchor::MiddleCenter, true);
  // The picture on an item cell, as it shows in its list.
  GameObject& pic = ui::element(card, "Picture", {0.5f, 1.0f}, {0, -160}, {300, 300});
  ui::image(pic, art::ui::kItemCell).raycastTarget = false;
  Image& icon = ui::image(ui::fill(pic, "Icon", 24, 24, 24, 24), art::ui::kWhite);
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  ui::text(ui::element(card, "Name", {0.5f, 0.0f}, {0, 305}, {660, 70}), "", 44, ui::kInk,
           TextAnchor::MiddleCenter, true);
  ui::text(ui::element(card, "Where", {0.5f, 0.0f}, {0, 235}, {660, 60}), "", 34, ui::kInkSoft);
  GiftCard& gc = card.addComponent<GiftCard>();
  gc.room = &g;
  gc.control = &c;
  ui::textButton(
      card, "WearBtn", eng::tr("입어 보기"), true, {0.5f, 0.0f}, {-140, 70}, {260, 120},
      [&gc] { gc.wear(); }, &c);
  ui::textButton(
      card, "CloseBtn", eng::tr("닫기"), false, {0.5f, 0.0f}, {140, 70}, {260, 120},
      [&gc, &c] {
        c.PlayButtonSd();
        gc.close();
      },
      &c);
  card.SetActive(false);
  return gc;
}

// An opened gift box looks opened: its face dimmed, with a check on its corner.
void markOpened(GameObject& box) {
  if (box.findChild("Opened")) return;
  if (auto* face = box.getComponent<Image>()) face->setColor(Color::fromBytes(200, 190, 200));
  GameObject& mark = ui::elementPivot(box, "Opened", {1, 1}, {1, 1}, {4, 4}, {76, 76});
  ui::image(mark, art::ui::kBtnDone).raycastTarget = false;
}

}  // namespace

int PatternBars::renderOrder() const {
  return art::kPatternOrder;
}

void PatternBars::render(Renderer2D& r) {
  const Rect c = Viewport::canvasRectInWindow();
  const float w = float(Viewport::windowWidth()), h = float(Viewport::windowHeight());
  const float size = art::kPatternTileUnits * Viewport::kUnitsPerWorld * Viewport::scale();
  if (!tile || size < 2) return;
  // The pattern object's tiles are centred on x = (k + 1/2) and y = k tile widths (an even
  // number of columns, an odd number of rows, about the camera's centre).
  const Vec2 centre = Viewport::worldToWindow({art::kPatternTileUnits / 2, 0});
  const float x0 = centre.x - size / 2 - std::ceil((centre.x - size / 2) / size) * size;
  const float y0 = centre.y - size / 2 - std::ceil((centre.y - size / 2) / size) * size;
  const Rect bars[] = {{0, 0, w, c.y},
                       {0, c.y + c.h, w, h - c.y - c.h},
                       {0, c.y, c.x, c.h},
                       {c.x + c.w, c.y, w - c.x - c.w, c.h}};
  for (const Rect& bar : bars) {
    if (bar.w < 0.5f || bar.h < 0.5f) continue;
    r.pushClip(bar);
    for (int j = 0; y0 + j * size < bar.y + bar.h; ++j) {
      const float top = std::round(y0 + j * size), bottom = std::round(y0 + (j + 1) * size);
      if (bottom < bar.y) continue;
      for (int i = 0; x0 + i * size < bar.x + bar.w; ++i) {
        const float left = std::round(x0 + i * size), right = std::round(x0 + (i + 1) * size);
        if (right < bar.x) continue;
        r.drawSprite(*tile, {left, top, right - left, bottom - top}, Color::white());
      }
    }
    r.popClip();
  }
}

const GiftCard::Gift* GiftCard::gift(int grant) {
  // clang-format off
  static const Gift gifts[] = {
      {eng::trNoop("산타 모자"), eng::trNoop("'모자' 탭에 들어 있어요"), eng::trNoop("입어 보기"), 14, 0},
      {eng::trNoop("산타 원피스"), eng::trNoop("'원피스' 탭에 들어 있어요"), eng::trNoop("입어 보기"), 11, 1},
      {eng::trNoop("크리스마스 부츠"), eng::trNoop("'신발' 탭에 들어 있어요"), eng::trNoop("신어 보기"), 13, 2},
      {eng::trNoop("별무늬 크리스마스 원피스"), eng::trNoop("'원피스' 탭에 들어 있어요"), eng::trNoop("입어 보기"), 11, 3},
      {eng::trNoop("크리스마스 스티커 8개"), eng::trNoop("'스티커' 탭에 들어 있어요"), eng::trNoop("붙이러 가기"), 19, -1},
      {eng::trNoop("루돌프 머리띠와 눈꽃 볼터치"), eng::trNoop("'모자' 탭과 '볼터치' 탭에 들어 있어요"), eng::trNoop("써 보기"), 14, 12},
      {eng::trNoop("호랑가시 목걸이"), eng::trNoop("'목걸이' 탭에 들어 있어요"), eng::trNoop("해 보기"), 17, 14},
      {eng::trNoop("물방울 크리스마스 원피스"), eng::trNoop("'원피스' 탭에 들어 있어요"), eng::trNoop("입어 보기"), 11, 15},
      {eng::trNoop("체크 크리스마스 원피스"), eng::trNoop("'원피스' 탭에 들어 있어요"), eng::trNoop("입어 보기"), 11, 16},
      {eng::trNoop("눈꽃 배경 무늬"), eng::trNoop("'배경' 탭에 들어 있어요"), eng::trNoop("바꿔 보기"), 21, 17},
  };
  // clang-format on
  return grant >= 0 && grant < static_cast<int>(std::size(gifts)) ? &gifts[grant] : nullptr;
}

void GiftCard::show(int grant, const Sprite* picture) {
  grant_ = grant;
  const Gift* g = gift(grant);
  GameObject& card = gameObject();
  if (GameObject* icon = card.findChild("Picture/Icon"))
    icon->getComponent<Image>()->setSprite(picture);
  auto say = [&](const char* child, eng::Msg text) {
    if (GameObject* o = card.findChild(child))
      if (auto* t = o->getComponent<Text>()) t->setText(text);
  };
  say("Name", g ? eng::tr(g->name) : eng::Msg());
  say("Where", g ? eng::tr(g->where) : eng::Msg());
  say("WearBtn/Text", eng::tr(g ? g->action : "입어 보기"));
  card.SetActive(true);
  card.setAsLastSibling();
}

void GiftCard::close() {
  gameObject().SetActive(false);
}

// As the player would: closes the boards, opens the gift's tab and presses its item there.
void GiftCard::wear() {
  const Gift* g = gift(grant_);
  close();
  if (!g || !room || !control) return;
  control->ShowEventXmasUI(true);
  if (control->menuBd) control->menuBd->SetActive(false);
  EventSystem* es = EventSystem::current();
  auto press = [es](Toggle* t) {
    if (!t || !t->gameObject().activeInHierarchy()) return;
    // The tab strip and the list scroll to what is pressed, so the player sees where the gift is.
    ScrollRect::revealInView(t->gameObject());
    if (es) es->SetSelectedGameObject(&t->gameObject());
    t->setIsOn(true);
  };
  if (g->panel < room->menuTgle.size()) press(room->menuTgle[g->panel]);
  if (g->icon >= 0 && static_cast<size_t>(g->icon) < room->Event_Christmas_Icon.size())
    if (GameObject* item = room->Event_Christmas_Icon[static_cast<size_t>(g->icon)])
      press(item->getComponent<Toggle>());
}

void ListTint::Update() {
  if (!source) return;
  Color c = source->color;
  c.a = 1;
  if (c.r == shown_.r && c.g == shown_.g && c.b == shown_.b) return;
  shown_ = c;
  for (Image* i : icons) i->setColor(c);
}

void buildDressingRoom(Scene& scene, GameObject& panel, girl2& g, Control& c) {
  fillCatalogues(g);
  fillFigureFields(scene, g);
  buildPatterns(scene, g);

  // The menu bar: one row of category tabs, each an icon with its name under it, in a bar
  // that scrolls sideways (drag it) since 22 comfortable tabs do not fit the width.
  GameObject& bar = ui::elementPivot(panel, "menuBar", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0},
                                     {kPanelWidth, kMenuBarHeight});
  ui::image(bar, art::ui::kMenuBar);
  bar.addComponent<RectMask2D>();
  const float tabPitch = kTabSize.x + 8;
  GameObject& menu = ui::elementPivot(bar, "menuList", {0.0f, 1.0f}, {0.0f, 1.0f}, {0, 0},
                                      {16 + tabPitch * static_cast<float>(art::kMenuPanels.size()), kMenuBarHeight});
  auto& scroll = bar.addComponent<ScrollRect>();
  scroll.content = menu.getComponent<RectTransform>();
  scroll.horizontal = true;
  scroll.vertical = false;
  auto& menuGroup = menu.addComponent<ToggleGroup>();
  const auto& menuIcons = Atlas::instance().catalogue("MenuIcons");
  for (size_t i = 0; i < art::kMenuPanels.size(); ++i) {
    float x = 12 + static_cast<float>(i) * tabPitch;
    Toggle& t = ui::toggle(menu, "menu" + std::to_string(i), art::ui::kMenuTab, art::ui::kMenuTabOn,
                           {0.0f, 1.0f}, {x, -12}, kTabSize, i == 0);
    t.targetGraphic->gameObject().getComponent<Image>()->preserveAspect = false;
    t.graphic->gameObject().getComponent<Image>()->preserveAspect = false;
    t.gameObject().setTag("menubarBtn");
    t.setGroup(&menuGroup);
    if (i < menuIcons.size() && !menuIcons[i].empty()) {
      GameObject& ic = ui::fill(t.gameObject(), "Icon", 22, 10, 22, 54);
      ui::image(ic, menuIcons[i]).preserveAspect = true;
      ic.getComponent<Image>()->raycastTarget = false;
    }
    GameObject& name = ui::elementPivot(t.gameObject(), "Label", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 10},
                                        {kTabSize.x, 40});
    ui::text(name, eng::tr(kTabLabels[i]), 28, ui::kInk, TextAnchor::MiddleCenter, true)
        .raycastTarget = false;
    t.onValueChanged().connect([&g](bool on) { g.MenuChange(on); }, g.lifeToken());
  }
  g.menuList = &menu;

  // The item panels.
  GameObject& items = ui::elementPivot(panel, "itemList", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0},
                                       {kPanelWidth, kItemAreaHeight});
  g.itemList = &items;
  std::vector<GameObject*> panels;
  for (size_t i = 0; i < art::kMenuPanels.size(); ++i) {
    GameObject& p = ui::fill(items, "panel" + std::to_string(i));
    p.SetActive(i == 0);
    panels.push_back(&p);
  }

  // Event toggles, hidden until granted: (list panel, icon number, entry, its picture).
  struct EventToggle {
    size_t panel;
    int icon;
    int entry;
    const Sprite* (*picture)(int entry);
  };
  const auto ev = eventPicture;
  // clang-format off
  const EventToggle events[] = {
      {14, 0, 0, ev}, {14, 12, 4, ev}, {11, 1, 1, ev}, {11, 3, 3, ev}, {11, 15, 6, ev},
      {11, 16, 7, ev}, {13, 2, 2, ev}, {7, 13, 5, ev}, {17, 14, 21, ev},
      // The Christmas stickers, and the Christmas pattern.
      {19, 4, 13, ev}, {19, 5, 14, ev}, {19, 6, 15, ev}, {19, 7, 16, ev}, {19, 8, 17, ev},
      {19, 9, 18, ev}, {19, 10, 19, ev}, {19, 11, 20, ev},
      {21, 17, art::kPatternEventItem, patternPicture},
  };
  // clang-format on
  g.Event_Christmas_Icon.assign(18, nullptr);
  GameObject* girl = scene.rootByName("Girl2");

  for (const Category& cat : kCategories) {
    int count = cat.items == kWholeCatalogue
                    ? static_cast<int>(Atlas::instance().catalogue(cat.pictures[0]).size())
                    : cat.items;
    int extraSlots = 0;
    for (const EventToggle& e : events) extraSlots += e.panel == cat.panel;
    GameObject* grid = nullptr;
    // The grid is sized for every toggle it will show, the event toggles included, so that a
    // granted item is always within the scrolling area.
    GameObject& list = listFrame(*panels[cat.panel], cat.list, cat.grid, count + extraSlots,
                                 cat.rightReserve, &grid);
    auto* group = grid->getComponent<ToggleGroup>();
    // Tinted categories follow the colour the figure wears them in.
    GameObject* part = cat.wornIn && girl ? girl->findChild(cat.wornIn) : nullptr;
    const SpriteRenderer* wornIn = part ? part->getComponent<SpriteRenderer>() : nullptr;
    ListTint* follow = nullptr;
    if (wornIn) {
      follow = &list.addComponent<ListTint>();
      follow->source = wornIn;
    }
    for (int k = 0; k < count; ++k) {
      std::string name = cat.namedByNumber() ? std::to_string(k) : "item" + std::to_string(k);
      // The picture for "nothing worn" keeps its own colours.
      const Sprite* picture = pictureOf(cat.pictures, k);
      const bool nothing = picture == pictureOf({}, 0);
      Image* icon = nullptr;
      Toggle& t = itemToggle(*grid, name, picture, nothing ? Color::white() : cat.tint,
                             k == 0 && cat.firstChosen, cat.cellTint, &icon);
      if (follow && icon && !nothing) follow->icons.push_back(icon);
      t.setGroup(group);
      bindToggle(t, g, cat);
    }
    if (cat.listField) g.*(cat.listField) = &list;
    if (cat.gridField) g.*(cat.gridField) = grid;

    for (const EventToggle& e : events) {
      if (e.panel != cat.panel) continue;
      Toggle& t = itemToggle(*grid, "event" + std::to_string(e.icon), e.picture(e.entry), cat.tint,
                             false, cat.cellTint);
      t.setGroup(group);
      bindToggle(t, g, cat);
      GameObject& badge = ui::elementPivot(t.gameObject(), "EventTag", {1, 1}, {1, 1}, {-6, -6}, {90, 90});
      ui::image(badge, art::ui::kEventTag).raycastTarget = false;
      t.gameObject().SetActive(false);
      g.Event_Christmas_Icon[static_cast<size_t>(e.icon)] = &t.gameObject();
    }
  }

  // The sticker panel offers the reset of every placed sticker, in the strip its grid keeps
  // free on the right, clear of every cell.
  g.BGitemresetBtn = &ui::button(*panels[19], "BGitemresetBtn", art::ui::kBtnItemReset, {1.0f, 1.0f},
                                 {-15, -24}, {130, 130}, [&c] { c.ShowItemResetCheckUI(false); }, &c)
                          .gameObject();
  g.BGitemresetBtn->SetActive(false);

  // Placing stickers and balloons from their lists, and what the placed ones need.
  buildStickerContent(scene, g, c, *panels[20]);

  // Skirt over or under the top, offered with the shirt and skirt panels.
  Toggle& top = ui::toggle(panel, "TopLChangeBtn", art::ui::kBtnTopLayer, art::ui::kBtnTopLayer,
                           {0.0f, 0.0f}, {770, 790}, {140, 140}, false);
  top.graphic->setColor(rgb(255, 214, 226));
  top.onValueChanged().connect([&g](bool on) { g.TopchangeClick(on); }, g.lifeToken());
  g.TopLayerChangeToggle = &top;
  g.TopLChangeBtn = &top.gameObject();
  top.gameObject().SetActive(false);

  // The Christmas grants and the done button.
  if (c.EventXmasBd)
    if (GameObject* grants = c.EventXmasBd->findChild("Frame/Grants")) {
      GiftCard& card = giftCard(*c.EventXmasBd->findChild("Frame"), g, c);
      for (int i = 0; i < 10; ++i)
        if (GameObject* b = grants->findChild("GrantBtn" + std::to_string(i)))
          b->getComponent<Button>()->onClick().connect(
              [&g, &c, &card, b, i] {
                c.PlayButtonSd();
                g.Christmas_ItemGet(i);
                card.show(i, grantPicture(i));
                markOpened(*b);
              },
              g.lifeToken());
    }
  if (c.doneBtn2) {
    auto* done = c.doneBtn2->getComponent<Button>();
    done->onClick().connect([&g] { g.DoneChange(); }, g.lifeToken());
  }
}

}  // namespace lumi
