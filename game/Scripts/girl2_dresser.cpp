// The dresser: puts an outfit, or one item of it, on a figure. The live figure "Girl2" is
// dressed by the item lists (one item at a time) and by a closet load (a whole outfit); a
// slot's preview figure is dressed from the record. All three go through here, reading the
// wardrobe's rows; what the preview does differently is the data of its DressStyle.
#include <lumidoll/art/figure_layout.h>

#include "engine/core/NumberText.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/girl2.h"
#include "game/wardrobe/Wardrobe.h"

using namespace eng;
using lumi::Outfit;
using lumi::OutfitColor;
using lumi::show;
namespace art = lumi::art;
namespace wardrobe = lumi::wardrobe;
using wardrobe::Order;

// The part objects of one figure, by name. The live figure as its item lists dress it finds
// only shown parts: a hidden layer cannot be found, so a press never draws on it. A figure
// being loaded or previewed finds its parts shown or hidden, and so do body parts, which
// the dresser itself shows and hides.
class PartLookup {
 public:
  PartLookup(GameObject* figure, bool shownOnly) : figure_(figure), shownOnly_(shownOnly) {}
  GameObject* part(const char* name) const {
    GameObject* p = figure_ && name ? figure_->findChild(name) : nullptr;
    return p && (!shownOnly_ || p->activeInHierarchy()) ? p : nullptr;
  }
  GameObject* bodyPart(const char* name) const {
    return figure_ && name ? figure_->findChild(name) : nullptr;
  }
  SpriteRenderer* layer(const char* name) const {
    GameObject* p = part(name);
    return p ? p->getComponent<SpriteRenderer>() : nullptr;
  }

 private:
  GameObject* figure_;
  bool shownOnly_;
};

// What differs between dressing the room's own figure and a slot's preview figure.
struct girl2::DressStyle {
  // The room's own figure: its index fields, toggles, hat flag and colour indexes follow.
  bool live;
  // An item past its catalogue: an error line (live), or its layers stay as they are.
  bool logMisfits;
  // The background is the room's, not a part of the figure: the preview has none.
  bool drawsBackground;
  // A part that takes the hair colour besides the hair layers. The preview figure tints its
  // eyes ("Eyes2") with the hair colour, as the closet's slot pictures have always shown
  // them; the live figure's eyes keep their own drawing.
  const char* alsoHairColored;
  // An item list's press: a new hat comes back in front of the hair only when a special hat
  // had lowered it, and CheckPoints lowers the special hats as their toggles go on. A whole
  // outfit sets the hat's place from its item.
  bool hatByToggles;
};

namespace {

constexpr girl2::DressStyle kWearStyle{true, true, true, nullptr, true};
constexpr girl2::DressStyle kLiveStyle{true, true, true, nullptr, false};
constexpr girl2::DressStyle kPreviewStyle{false, false, false, "Eyes2", false};

void tint(SpriteRenderer* r, Color c) {
  if (r) r->color = c;
}

void order(SpriteRenderer* r, int o) {
  if (r) r->sortingOrder = o;
}

Color withAlpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}

GameObject* liveFigure() {
  return GameObject::Find("Girl2");
}

// The dressed figure, shown or not.
GameObject* dressedFigure() {
  if (Control::instance() && Control::instance()->Girl2) return Control::instance()->Girl2;
  return GameObject::Find("Girl2");
}

// The room's fields of a category, one per wardrobe row: its item index (named as the row's
// key), its list, and that list's toggles.
struct CategoryFields {
  const char* key;
  int girl2::*index;
  GameObject* girl2::*list;
  ToggleArray girl2::*toggles;
};
#define LUMI_FIELDS(index, list, toggles)                \
  CategoryFields {                                       \
#index, &girl2::index, &girl2::list, &girl2::toggles \
  }
constexpr CategoryFields kFields[] = {
    LUMI_FIELDS(hairFint, hair_F_List, allhair_F),
    LUMI_FIELDS(hairBint, hair_B_List, allhair_B),
    LUMI_FIELDS(hairSint, hair_S_List, allhair_S),
    LUMI_FIELDS(hairEint, hair_Ex_List, allhair_Ex),
    LUMI_FIELDS(dressint, dressList, alldresses),
    LUMI_FIELDS(shoesint, shoeList, allshoes),
    LUMI_FIELDS(earsint, earList, allears),
    LUMI_FIELDS(bagint, purseList, allbags),
    LUMI_FIELDS(necksint, neckList, allnecks),
    LUMI_FIELDS(socksint, socksList, allsocks),
    LUMI_FIELDS(mouthint, mouthList, allmouth),
    LUMI_FIELDS(shirtint, shirtList, allshirt),
    LUMI_FIELDS(eyesint, eyesList, alleyes),
    LUMI_FIELDS(blushint, blushList, allblush),
    LUMI_FIELDS(skirtint, skirtList, allskirt),
    LUMI_FIELDS(BGpatternint, BGcList, allBGc),
    LUMI_FIELDS(hatint, hatList, allhat),
    LUMI_FIELDS(eyebrowsint, eyebrowsList, alleyebrows),
    LUMI_FIELDS(outerwearint, outerwearList, allouterwear),
    LUMI_FIELDS(glassesint, glassesList, allglasses),
};
#undef LUMI_FIELDS
static_assert(wardrobe::keysInRowOrder(kFields, [](const CategoryFields& f) { return f.key; }),
              "the room's category fields are not the wardrobe's rows");

// The colour index field of each colour target, in target order.
constexpr int girl2::*kColorIndexes[] = {
    &girl2::hairColorint,       &girl2::shirtColorint,   &girl2::skirtColorint,
    &girl2::outerColorint,      &girl2::eyesColorint,    &girl2::hairAccColorint,
    &girl2::backgroundColorint, &girl2::shoesExColorint,
};
static_assert(std::size(kColorIndexes) == lumi::kColorTargetCount);

// Every catalogue of the room by its name in the art, the names the rows' layers use.
constexpr girl2::CatalogueField kCatalogues[] = {
    {"Hair_F", &girl2::Hair_F},
    {"Hair_F_Acc", &girl2::Hair_F_Acc},
    {"Hairglare", &girl2::Hairglare},
    {"Hair_S", &girl2::Hair_S},
    {"Hair_S_Acc", &girl2::Hair_S_Acc},
    {"Hair_B", &girl2::Hair_B},
    {"Hair_B_Acc", &girl2::Hair_B_Acc},
    {"Hair_Ex", &girl2::Hair_Ex},
    {"Hair_Ex_Acc", &girl2::Hair_Ex_Acc},
    {"Dresses", &girl2::Dresses},
    {"DressEx", &girl2::DressEx},
    {"Shoes", &girl2::Shoes},
    {"ShoesEx", &girl2::ShoesEx},
    {"Ears", &girl2::Ears},
    {"Purses", &girl2::Purses},
    {"Necks", &girl2::Necks},
    {"Socks", &girl2::Socks},
    {"Mouth", &girl2::Mouth},
    {"Shirt", &girl2::Shirt},
    {"Shirtextra", &girl2::Shirtextra},
    {"Eyes", &girl2::Eyes},
    {"EyesColor", &girl2::EyesColor},
    {"EyesHighLight", &girl2::EyesHighLight},
    {"Blush", &girl2::Blush},
    {"Skirt", &girl2::Skirt},
    {"Skirtextra", &girl2::Skirtextra},
    {"Hat", &girl2::Hat},
    {"Eyebrows", &girl2::Eyebrows},
    {"OuterWear", &girl2::OuterWear},
    {"OuterExtra", &girl2::OuterExtra},
    {"Glasses", &girl2::Glasses},
    {"Sticker", &girl2::Sticker},
    {"Event_Christmas_Sprite", &girl2::Event_Christmas_Sprite},
};

constexpr bool catalogued(const char* name) {
  for (const auto& c : kCatalogues)
    if (std::string_view(c.name) == name) return true;
  return false;
}
constexpr bool everyLayerCatalogued() {
  for (const wardrobe::Row& r : wardrobe::kRows)
    for (size_t l = 0; l < r.layerCount(); ++l)
      if (!catalogued(r.layers[l].catalogue)) return false;
  return true;
}
static_assert(everyLayerCatalogued(), "a wardrobe row names a catalogue the room does not hold");

std::string hairLine(int k) {
  return "지금 선택된 헤어는" + std::to_string(k) + "번째 자식입니다";
}
std::string itemLine(int k) {
  return std::to_string(k) + "번째 자식입니다";
}

template <class T>
T* at(const std::vector<T*>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

// ---- the room's fields by category ----

const std::vector<girl2::CatalogueField>& girl2::catalogueFields() {
  static const std::vector<CatalogueField> all(std::begin(kCatalogues), std::end(kCatalogues));
  return all;
}

const SpriteArray* girl2::catalogueNamed(std::string_view name) const {
  for (const auto& c : kCatalogues)
    if (name == c.name) return &(this->*c.field);
  return nullptr;
}

int& girl2::itemIndex(int category) {
  return this->*kFields[static_cast<size_t>(category)].index;
}
int girl2::itemIndex(int category) const {
  return this->*kFields[static_cast<size_t>(category)].index;
}
int& girl2::colorIndex(int target) {
  return this->*kColorIndexes[static_cast<size_t>(target)];
}
int girl2::colorIndex(int target) const {
  return this->*kColorIndexes[static_cast<size_t>(target)];
}
const ToggleArray& girl2::itemToggles(int category) const {
  return this->*kFields[static_cast<size_t>(category)].toggles;
}

void girl2::collectItemToggles() {
  for (const CategoryFields& f : kFields)
    if (GameObject* list = this->*f.list) this->*f.toggles = Toggle::collect(*list);
}

int girl2::itemsOffered(int category) const {
  const wardrobe::Row& r = wardrobe::row(category);
  size_t n = itemToggles(category).size();
  if (r.layerCount() == 0) return static_cast<int>(std::min(n, BGpattern.size()));
  for (size_t l = 0; l < r.layerCount(); ++l)
    n = std::min(n, catalogueNamed(r.layers[l].catalogue)->size());
  return static_cast<int>(n);
}

bool girl2::itemFits(int category, int k) const {
  if (k < 0) return false;
  const wardrobe::Row& r = wardrobe::row(category);
  if (r.layerCount() == 0) return k < static_cast<int>(BGpattern.size());
  for (size_t l = 0; l < r.layerCount(); ++l)
    if (k >= static_cast<int>(catalogueNamed(r.layers[l].catalogue)->size())) return false;
  return true;
}

// ---- the pressed item ----

GameObject* girl2::pressedItem() const {
  EventSystem* es = EventSystem::current();
  GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
  if (!sel || sel->CompareTag("menubarBtn")) return nullptr;
  return sel;
}

bool girl2::itemFromName(int& k) const {
  GameObject* sel = pressedItem();
  return sel && parseNumber(sel->name(), k);
}

bool girl2::itemFromPosition(int& k) const {
  GameObject* sel = pressedItem();
  if (!sel) return false;
  k = sel->siblingIndex();
  return true;
}

// ---- layers, draw orders and body parts ----

void girl2::putSprite(const SpriteArray& catalogue, int k, SpriteRenderer* layer) {
  if (!layer) return;
  if (k < 0 || k >= static_cast<int>(catalogue.size())) {
    Log::error("item " + std::to_string(k) + " is not in the catalogue of " +
               layer->gameObject().name());
    return;
  }
  layer->sprite = catalogue[static_cast<size_t>(k)];
}

void girl2::dressItem(const PartLookup& parts, const DressStyle& style, int category, int k) {
  const wardrobe::Row& r = wardrobe::row(category);
  for (size_t l = 0; l < r.layerCount(); ++l) {
    SpriteRenderer* layer = parts.layer(r.layers[l].part);
    const SpriteArray& catalogue = *catalogueNamed(r.layers[l].catalogue);
    if (style.logMisfits)
      putSprite(catalogue, k, layer);
    else if (layer && k >= 0 && k < static_cast<int>(catalogue.size()))
      layer->sprite = catalogue[static_cast<size_t>(k)];
  }
}

void girl2::dressOrder(const PartLookup& parts, const DressStyle& style, int category, int k) {
  const wardrobe::Row& r = wardrobe::row(category);
  int o = -1;
  switch (r.order) {
    case Order::kNone:
      break;
    case Order::kHairBack:
      o = art::hairBackOrderFor(k);
      break;
    case Order::kHairExtra:
      o = art::hairExtraOrderFor(k);
      break;
    case Order::kBlush:
      o = art::blushOrderFor(k);
      break;
    case Order::kHat: {
      if (style.hatByToggles) {
        if (hatlayerchange) o = art::kHatOrder;
        hatlayerchange = false;
        break;
      }
      bool behind = art::contains(art::kHatBehindItems, k);
      if (style.live) hatlayerchange = behind;
      o = behind ? art::kHatBehindOrder : art::kHatOrder;
      break;
    }
  }
  if (o >= 0)
    for (size_t l = 0; l < r.layerCount(); ++l) order(parts.layer(r.layers[l].part), o);
  // A skipped item (-1) leaves the body part as it was.
  if (r.body.part && k >= 0)
    show(parts.bodyPart(r.body.part), r.body.shownWhileWorn ? k != 0 : k == 0);
}

void girl2::dressSkirtPlace(const PartLookup& parts, bool overTop) {
  int skirt = overTop ? art::kSkirtOverTopOrder : art::kSkirtUnderTopOrder;
  order(parts.layer("Skirt2"), skirt);
  order(parts.layer("Skirtextra2"), skirt + 1);
}

// ---- colours ----

void girl2::tintHair(Color c, std::initializer_list<SpriteRenderer*> hair, SpriteRenderer* eyebrows,
                     SpriteRenderer* eyesColor) {
  for (SpriteRenderer* layer : hair) tint(layer, c);
  tint(eyebrows, withAlpha(c, kEyebrowAlpha / 255.0f));
  tint(eyesColor, c);
}

namespace {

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

// The first layer of each hair row (the hair), or the second (its accessory).
const char* hairPart(int category, size_t layer) {
  return wardrobe::row(category).layers[layer].part;
}

}  // namespace

void girl2::dressColors(const PartLookup& parts, const DressStyle& style, const Outfit& o,
                        const std::string& what) {
  std::array<bool, lumi::kColorTargetCount> shown{};
  for (int t = 0; t < lumi::kColorTargetCount; ++t) {
    auto tt = static_cast<size_t>(t);
    if (t == lumi::kBackground && !style.drawsBackground) continue;
    shown[tt] = colorFits(*this, t, o.colors[tt]);
    if (!shown[tt])
      Log::error(what + ": " + lumi::kColorTargetNames[tt] + " 컬러 " +
                 std::to_string(o.colors[tt].index) + "번이 팔레트에 없어 건너뜁니다");
  }
  auto colorOf = [&](int target, auto otherwise) {
    const OutfitColor& c = o.colors[static_cast<size_t>(target)];
    return c.index == kCustomColor ? c.custom : otherwise(c.index);
  };
  auto palette = [&](int i) { return paletteColor[static_cast<size_t>(i)]; };
  auto store = [&](int target) {
    if (style.live) colorIndex(target) = o.colors[static_cast<size_t>(target)].index;
  };
  using namespace wardrobe;
  if (shown[lumi::kHair]) {
    store(lumi::kHair);
    int i = o.colors[lumi::kHair].index;
    tint(parts.layer("Hairglare2"),
         i == kCustomColor ? kCustomHairGlare : paletteColor_hairGlare[static_cast<size_t>(i)]);
    tintHair(colorOf(lumi::kHair, palette),
             {parts.layer(hairPart(kHairF, 0)), parts.layer(hairPart(kHairB, 0)),
              parts.layer(hairPart(kHairS, 0)), parts.layer(hairPart(kHairE, 0)),
              parts.layer(style.alsoHairColored)},
             parts.layer("Eyebrows2"), parts.layer("EyesColor2"));
  }
  if (shown[lumi::kHairAcc]) {
    store(lumi::kHairAcc);
    Color acc = colorOf(lumi::kHairAcc, [&](int) { return HairAccDefaultColor; });
    for (int hair : {kHairF, kHairB, kHairS, kHairE}) tint(parts.layer(hairPart(hair, 1)), acc);
  }
  const std::pair<int, SpriteRenderer*> plain[] = {
      {lumi::kShirt, parts.layer("Shirt2")},
      {lumi::kSkirt, parts.layer("Skirt2")},
      {lumi::kOuter, parts.layer("OuterWear2")},
      {lumi::kBackground, style.drawsBackground ? spriteBackground : nullptr}};
  for (auto [target, layer] : plain)
    if (shown[static_cast<size_t>(target)]) {
      store(target);
      tint(layer, colorOf(target, palette));
    }
  if (shown[lumi::kShoesEx]) {
    store(lumi::kShoesEx);
    tint(parts.layer("ShoeEx2"), colorOf(lumi::kShoesEx, [](int) { return kShoesExDefaultColor; }));
  }
  if (shown[lumi::kEyes]) {
    store(lumi::kEyes);
    tint(parts.layer("EyesHighLight2"), colorOf(lumi::kEyes, [&](int i) {
           return i == kNoEyeColor ? kNoEyeHighlight : palette(i);
         }));
  }
}

// ---- a whole outfit ----

void girl2::dressFigure(const PartLookup& parts, const DressStyle& style, const Outfit& o) {
  for (int c = 0; c < wardrobe::kCategoryCount; ++c)
    dressItem(parts, style, c, o.*(Outfit::itemFields()[static_cast<size_t>(c)].outfit));
  dressSkirtPlace(parts, o.SkirtSortingOrderint == art::kSkirtOverTopOrder);
  for (int c = 0; c < wardrobe::kCategoryCount; ++c)
    dressOrder(parts, style, c, o.*(Outfit::itemFields()[static_cast<size_t>(c)].outfit));
}

Outfit girl2::fittedItems(const Outfit& wanted, const Outfit& fallback,
                          const std::string& what) const {
  Outfit o = wanted;
  for (int c = 0; c < wardrobe::kCategoryCount; ++c) {
    const auto& f = Outfit::itemFields()[static_cast<size_t>(c)];
    int k = wanted.*(f.outfit);
    if (!itemFits(c, k)) {
      Log::error(what + ": " + f.name + " " + std::to_string(k) +
                 "번 아이템이 목록에 없어 건너뜁니다");
      o.*(f.outfit) = fallback.*(f.outfit);
    }
  }
  return o;
}

// ---- the three callers: an item list, a closet load, a slot's preview ----

void girl2::wear(int category, bool on) {
  const wardrobe::Row& r = wardrobe::row(category);
  int k;
  if (!on || !(r.pick == wardrobe::Pick::kName ? itemFromName(k) : itemFromPosition(k))) return;
  GameObject* figure = liveFigure();
  dressItem(PartLookup(figure, true), kWearStyle, category, k);
  itemIndex(category) = k;
  dressOrder(PartLookup(figure, false), kWearStyle, category, k);
  finishSelection(r.isHair() ? hairLine(k) : itemLine(k));
}

void girl2::dressLive(const Outfit& o) {
  PartLookup parts(dressedFigure(), false);
  // The colours, each target's index stored as it is applied.
  dressColors(parts, kLiveStyle, o, "불러올 옷");
}

void girl2::dressLiveItems(const Outfit& o) {
  PartLookup parts(dressedFigure(), false);
  dressFigure(parts, kLiveStyle, o);
}

void girl2::dressPreview(GameObject& avatar, const Outfit& o, const std::string& what) {
  PartLookup parts(&avatar, false);
  dressFigure(parts, kPreviewStyle, o);
  dressColors(parts, kPreviewStyle, o, what);
}

// ---- the lists' toggles ----

void girl2::LoadToggleOnFromInt(GameObject* List, int nowi, int loadi) {
  auto toggleNamed = [&](int item) -> Toggle* {
    GameObject* holder = List ? List->child(0) : nullptr;
    if (!holder) throw std::runtime_error("the list has no toggle holder");
    GameObject* t = holder->findChild(std::to_string(item));
    if (!t) throw std::runtime_error("no toggle named " + std::to_string(item));
    auto* toggle = t->getComponent<Toggle>();
    if (!toggle) throw std::runtime_error("object " + std::to_string(item) + " has no toggle");
    return toggle;
  };
  try {
    toggleNamed(nowi)->setIsOnWithoutNotify(false);
    toggleNamed(loadi)->setIsOnWithoutNotify(true);
  } catch (const std::exception& e) {
    Log::warning(std::string("예외가 발생했습니다: ") + e.what());
  }
}

void girl2::markItemToggles(const Outfit& next) {
  // The lists whose toggles are named by their numbers (the hair lists) find them by name;
  // the others take the toggle at the item's place.
  for (int c = 0; c < wardrobe::kCategoryCount; ++c)
    if (wardrobe::row(c).numberedToggles) {
      const auto f = Outfit::itemFields()[static_cast<size_t>(c)].outfit;
      LoadToggleOnFromInt(this->*kFields[static_cast<size_t>(c)].list, itemIndex(c), next.*f);
    }
  for (int c = 0; c < wardrobe::kCategoryCount; ++c)
    if (!wardrobe::row(c).numberedToggles)
      if (Toggle* t = at(itemToggles(c), itemIndex(c))) t->setIsOnWithoutNotify(false);
}

void girl2::markLoadedToggles() {
  for (int c = 0; c < wardrobe::kCategoryCount; ++c)
    if (!wardrobe::row(c).numberedToggles)
      if (Toggle* t = at(itemToggles(c), itemIndex(c))) t->setIsOnWithoutNotify(true);
}
