// The look on the figure: captured as an outfit, and an outfit put back on it the way a
// closet load, an undo step or a kept look does, with the item lists and swatches marked.
#include <lumidoll/art/figure_layout.h>

#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/ColorSlider.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/girl2.h"
#include "game/wardrobe/Wardrobe.h"

using namespace eng;
using lumi::Outfit;
using lumi::show;
namespace art = lumi::art;

namespace {

template <class T>
T* at(const std::vector<T*>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : nullptr;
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
