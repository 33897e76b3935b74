// The dressing room: start-up, catalogues and their toggle lists, the item handlers, the
// category menu and the done flow.
#include <lumidoll/art/figure_layout.h>

#include <cmath>

#include "engine/core/Compat.h"
#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/girl2.h"
#include "game/wardrobe/Wardrobe.h"

using namespace eng;
namespace art = lumi::art;
namespace wardrobe = lumi::wardrobe;
using lumi::playButtonSound;
using lumi::show;

namespace {

// A float as the shortest decimal that reads back the same ("2.4", "-318", "0").
std::string decimal(float v) {
  char buf[32];
  auto [end, ec] = eng::compat::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::to_string(v);
}

}  // namespace

// ---- start-up ----

void girl2::Start() {
  buildPaletteTables();
  GridLayoutSizeChange(Dresses, DressGrid);
  reloadItem();
  colorPaletteRecoveryCheck();
  slotImgLoad();
  CheckPoints();
  setDefaultColorIndexes();
  hairFint = hairBint = hairSint = hairEint = dressint = shoesint = earsint = bagint = 0;
  necksint = socksint = mouthint = shirtint = eyesint = blushint = skirtint = BGpatternint = 0;
  hatint = eyebrowsint = outerwearint = glassesint = 0;
  if (Control::instance()) Control::instance()->layoutPositionChange();
  takePaletteLists();
}

void girl2::reloadItem() {
  auto collect = [](GameObject* list, ToggleArray& into) {
    if (list) into = Toggle::collect(*list);
  };
  collect(menuList, menuTgle);
  collectItemToggles();
  collect(stickerList, allsticker);
  // Every swatch of a palette list, shown or not: the lists are often closed when this runs
  // again (after a Christmas grant), and a load sets the eye list's first swatch.
  auto swatches = [](GameObject* list, ToggleArray& into) {
    if (list) into = list->getComponentsInChildren<Toggle>(true);
  };
  swatches(shirtcolorList, allshirtcolor);
  swatches(haircolorList, allhaircolor);
  swatches(skirtcolorList, allskirtcolor);
  swatches(eyescolorList, alleyescolor);
  swatches(outercolorList, alloutercolor);
}

// The item grids are laid out in the list frame's units: a row of five cells is 356 high
// (DressingRoom's kRowPitch, cell and spacing) and the frame 750 (its kGridFrameHeight). The
// grid's bottom offset is the frame's height less its rows' height, so that each row past
// the second reaches further below the frame, which scrolls.
void girl2::GridLayoutSizeChange(const SpriteArray& sprite, GameObject* Goj) {
  int n = static_cast<int>(sprite.size());
  Log::info(std::to_string(n));
  float q = static_cast<float>(n) / 5.0f;
  Log::info(decimal(q));
  float h = std::ceil(q) * 356.0f;
  Log::info(decimal(h));
  auto* rt = Goj ? Goj->getComponent<RectTransform>() : nullptr;
  if (!rt) {
    Log::error("the item grid has no rectangle to size");
    return;
  }
  rt->setOffsets(0, 0, 0, 750.0f - h);
  Log::info(decimal(rt->offsetMin().y));
}

namespace {
// Lets a grid that its grant does not size reach at least `cells` cells (five to a row, 356
// units a row below the 750-unit frame, as in GridLayoutSizeChange); it never shrinks.
void growGridTo(GameObject& grid, int cells) {
  auto* rt = grid.getComponent<RectTransform>();
  if (!rt) return;
  float bottom = 750.0f - static_cast<float>((cells + 4) / 5) * 356.0f;
  if (rt->offsetMin().y > bottom) {
    Vec2 min = rt->offsetMin(), max = rt->offsetMax();
    rt->setOffsets(min.x, -max.y, -max.x, bottom);
  }
}
}  // namespace

SpriteArray girl2::ItemListAdd(int item, const SpriteArray& sprite) {
  Log::info("배열갯수" + std::to_string(sprite.size()));
  SpriteArray out(sprite.size() + 1);
  std::copy(sprite.begin(), sprite.end(), out.begin());
  Log::info("추가된 배열갯수" + std::to_string(out.size()));
  if (item >= 0 && item < static_cast<int>(Event_Christmas_Sprite.size()))
    out.back() = Event_Christmas_Sprite[static_cast<size_t>(item)];
  else
    Log::error("there is no event item " + std::to_string(item));
  return out;
}

ObjectArray girl2::ItemListAdd_Gobj(GameObject* obj, const ObjectArray& Gobj) {
  Log::info("배열갯수" + std::to_string(Gobj.size()));
  ObjectArray out(Gobj);
  out.push_back(obj);
  Log::info("추가된 배열갯수" + std::to_string(out.size()));
  return out;
}

void girl2::Christmas_ItemGet(int i) {
  // Shows an event toggle. A toggle shown for the first time moves to the position of the
  // catalogue entry its grant has just appended, so that whatever order the grants come in,
  // a toggle's position among its siblings is the index of its sprite.
  // A grant made again appends its sprites again, so the entry a toggle shown later stands for
  // can lie past the list's last sibling: hidden spacers fill the gap (a sibling index counts
  // hidden siblings), and the grid grows to the toggle's row.
  auto showIcon = [&](int icon, const SpriteArray* catalogue, int fromEnd) {
    if (icon < 0 || icon >= static_cast<int>(Event_Christmas_Icon.size()) || !Event_Christmas_Icon[icon]) return;
    GameObject* t = Event_Christmas_Icon[static_cast<size_t>(icon)];
    if (!t->activeSelf() && catalogue && t->parent()) {
      GameObject& grid = *t->parent();
      int place = static_cast<int>(catalogue->size()) - 1 - fromEnd;
      while (static_cast<int>(grid.childCount()) <= place) grid.addChild("spacer").SetActive(false);
      t->setSiblingIndex(place);
      growGridTo(grid, place + 1);
    }
    t->SetActive(true);
  };
  auto collect = [](GameObject* list, ToggleArray& into) {
    if (list) into = Toggle::collect(*list);
  };
  switch (i) {
    case 0:
      Hat = ItemListAdd(0, Hat);
      showIcon(0, &Hat, 0);
      collect(hatList, allhat);
      break;
    case 1:
    case 3:
    case 7:
    case 8: {
      // Indexed by grant number: the -1 places belong to grants that give no dress and are
      // never read. Grant 1 reads place 0, which grant 0 (a hat) leaves free, so place 1 is
      // a gap too; the other dress grants read their own number.
      static constexpr int dress[] = {1, -1, -1, 3, -1, -1, -1, 6, 7};
      static constexpr int extra[] = {9, -1, -1, 10, -1, -1, -1, 11, 12};
      static constexpr int icon[] = {1, -1, -1, 3, -1, -1, -1, 15, 16};
      int g = i == 1 ? 0 : i;
      Dresses = ItemListAdd(dress[g], Dresses);
      DressEx = ItemListAdd(extra[g], DressEx);
      showIcon(icon[g], &Dresses, 0);
      collect(dressList, alldresses);
      GridLayoutSizeChange(Dresses, DressGrid);
      break;
    }
    case 2:
      Shoes = ItemListAdd(2, Shoes);
      showIcon(2, &Shoes, 0);
      collect(shoeList, allshoes);
      break;
    case 4:
      for (int e = 13; e <= 20; ++e) Sticker = ItemListAdd(e, Sticker);
      for (int icon = 4; icon <= 11; ++icon) showIcon(icon, &Sticker, 11 - icon);
      collect(stickerList, allsticker);
      GridLayoutSizeChange(Sticker, StickerGrid);
      break;
    case 5:
      Hat = ItemListAdd(4, Hat);
      Blush = ItemListAdd(5, Blush);
      showIcon(12, &Hat, 0);
      showIcon(13, &Blush, 0);
      collect(hatList, allhat);
      collect(blushList, allblush);
      break;
    case 6:
      Necks = ItemListAdd(21, Necks);
      showIcon(14, &Necks, 0);
      collect(neckList, allnecks);
      GridLayoutSizeChange(Necks, NeckGrid);
      break;
    case 9:
      // The event pattern's object is already an entry of BGpattern, at its toggle's place.
      showIcon(17, nullptr, 0);
      collect(BGcList, allBGc);
      break;
    default: break;
  }
  reloadItem();
}

void girl2::CheckPoints() {
  auto on = [&](size_t k) { return k < allhat.size() && allhat[k] && allhat[k]->isOn(); };
  if (on(24) || on(25)) {
    if (spriteHat) spriteHat->sortingOrder = art::kHatBehindOrder;
    hatlayerchange = true;
  }
}

// ---- item handlers ----

void girl2::finishSelection(const std::string& logLine) {
  Log::info(logLine);
  playButtonSound();
  CheckPoints();
}

namespace {
std::string itemLine(int k) { return std::to_string(k) + "번째 자식입니다"; }
void setOrder(SpriteRenderer* r, int order) {
  if (r) r->sortingOrder = order;
}
}  // namespace

// The game's handler names, bound by the dressing room's lists: each dresses the figure in
// its category's item, as the category's wardrobe row says.
// clang-format off
void girl2::HairOn(bool on) { wear(wardrobe::kHairF, on); }
void girl2::HairSOn(bool on) { wear(wardrobe::kHairS, on); }
void girl2::HairBOn(bool on) { wear(wardrobe::kHairB, on); }
void girl2::HairExOn(bool on) { wear(wardrobe::kHairE, on); }
void girl2::DressOn(bool on) { wear(wardrobe::kDress, on); }
void girl2::BlushOn(bool on) { wear(wardrobe::kBlush, on); }
void girl2::NeckOn(bool on) { wear(wardrobe::kNecks, on); }
void girl2::EarsOn(bool on) { wear(wardrobe::kEars, on); }
void girl2::PurseOn(bool on) { wear(wardrobe::kBag, on); }
void girl2::SocksOn(bool on) { wear(wardrobe::kSocks, on); }
void girl2::MouthOn(bool on) { wear(wardrobe::kMouth, on); }
void girl2::GlassesOn(bool on) { wear(wardrobe::kGlasses, on); }
void girl2::EyebrowsOn(bool on) { wear(wardrobe::kEyebrows, on); }
void girl2::ShoeOn(bool on) { wear(wardrobe::kShoes, on); }
void girl2::ShirtOn(bool on) { wear(wardrobe::kShirt, on); }
void girl2::EyesOn(bool on) { wear(wardrobe::kEyes, on); }
void girl2::SkirtOn(bool on) { wear(wardrobe::kSkirt, on); }
void girl2::OuterOn(bool on) { wear(wardrobe::kOuterwear, on); }
void girl2::HatOn(bool on) { wear(wardrobe::kHat, on); }
// clang-format on

void girl2::BGcOn() {
  int k;
  if (!itemFromPosition(k)) return;
  BGpatternint = k;
  Log::info(itemLine(k));
  for (size_t e = 1; e < BGpattern.size(); ++e)
    if (BGpattern[e] && BGpattern[e]->activeSelf()) BGpattern[e]->SetActive(false);
  if (k != 0) {
    if (k > 0 && k < static_cast<int>(BGpattern.size()) && BGpattern[static_cast<size_t>(k)])
      BGpattern[static_cast<size_t>(k)]->SetActive(true);
    else
      Log::error("there is no background pattern " + std::to_string(k));
  }
  playButtonSound();
  CheckPoints();
}

void girl2::TopchangeClick(bool on) {
  playButtonSound();
  setOrder(spriteSkirt, on ? art::kSkirtOverTopOrder : art::kSkirtUnderTopOrder);
  setOrder(spriteSkirtex, (on ? art::kSkirtOverTopOrder : art::kSkirtUnderTopOrder) + 1);
}

// ---- category menu and done flow ----

void girl2::MenuChange(bool on) {
  if (!on) return;
  playButtonSound();
  show(TopLChangeBtn, false);
  auto panel = [&](size_t i) { return itemList ? itemList->child(i) : nullptr; };
  for (size_t i = 0; i < menuTgle.size(); ++i) show(panel(i), menuTgle[i] && menuTgle[i]->isOn());
  auto anyShown = [&](std::initializer_list<size_t> panels) {
    for (size_t p : panels)
      if (GameObject* o = panel(p); o && o->activeSelf()) return true;
    return false;
  };
  auto board = [&](size_t k) { return colorSliderObj[k]; };
  struct Rule {
    std::initializer_list<size_t> panels;
    GameObject* button;
    GameObject* extraShown;  // shown with the button
    std::initializer_list<GameObject*> hidden;
  };
  const Rule rules[] = {
      {{0, 1, 2, 3}, HCCBtn, nullptr, {HCCBtn, haircolorList, board(0)}},
      {{8}, SCCBtn, TopLChangeBtn, {SCCBtn, shirtcolorList, board(1)}},
      {{5}, EyeCCBtn, nullptr, {EyeCCBtn, eyescolorList, board(4)}},
      {{9}, SKCCBtn, TopLChangeBtn, {SKCCBtn, skirtcolorList, board(2)}},
      {{10}, OWCCBtn, nullptr, {OWCCBtn, outercolorList, board(3)}},
      {{13}, ShoesExCBtn, nullptr, {ShoesExCBtn, board(7)}},
      {{19}, BGitemresetBtn, nullptr, {BGitemresetBtn, skirtcolorList}},
      {{21}, BGCCBtn, nullptr, {BGCCBtn, backgroundcolorList, board(6)}},
  };
  for (const Rule& r : rules) {
    if (anyShown(r.panels)) {
      show(r.button, true);
      show(r.extraShown, true);
    } else {
      for (GameObject* o : r.hidden) show(o, false);
    }
  }
}

void girl2::DoneChange() {
  playButtonSound();
  StartCoroutine(ReadyNext());
}

Routine girl2::ReadyNext() {
  co_await Seconds{0.5f};
  if (Control::instance()) Control::instance()->ReadytoFinal();
}
