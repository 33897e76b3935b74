/*
 * Puts undo, redo and dice buttons on the dressing panel and creates one root object whose
 * components receive them. The helpers get a null click handler for these buttons, so no action is
 * bound here; the components are given pointers to the buttons instead. All three components point
 * at the same room, and two of them also share its colour picker and the history. The dice further
 * gets a list of menu tabs, each with a hidden badge and a category number, found by matching
 * panel positions to menu toggles.
 */
#include "game/scenes/UndoAndDice.h"

#include <lumidoll/art/ui_sprites.h>

#include "engine/ui/Selectable.h"
#include "game/Scripts/ColorSlider.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/KeptLook.h"
#include "game/Scripts/OutfitDice.h"
#include "game/Scripts/OutfitHistory.h"
#include "game/Scripts/girl2.h"
#include "game/scenes/UiLayout.h"

using namespace eng;
namespace art = lumi::art;

namespace lumi {
namespace {

// The row is spaced by hand: undo spans x 22 to 152, so redo at 167 leaves a gap of 15. Both end
// at y 925, 25 below the dice. Changing a size means moving its neighbours too.
constexpr Vec2 kUndoCorner{22, 795};  // bottom-left corners on the dressing panel
constexpr Vec2 kRedoCorner{167, 795};
constexpr Vec2 kHistoryButtonSize{130, 130};
constexpr Vec2 kDiceCorner{87, 950};  // above the two, between them
constexpr Vec2 kDiceSize{140, 140};
constexpr Vec2 kBadgeSize{48, 48};

// The tab of each category: the menu toggle of the panel that holds the category's list.
void addTabs(girl2& g, OutfitDice& d) {
  // Each entry carries its own category number, so the order of the entries doesn't matter.
  const std::pair<GameObject * girl2::*, int> lists[] = {{&girl2::hair_F_List, dice::kHairF},
                                                         {&girl2::hair_B_List, dice::kHairB},
                                                         {&girl2::hair_S_List, dice::kHairS},
                                                         {&girl2::hair_Ex_List, dice::kHairE},
                                                         {&girl2::dressList, dice::kDress},
                                                         {&girl2::shoeList, dice::kShoes},
                                                         {&girl2::earList, dice::kEars},
                                                         {&girl2::purseList, dice::kBag},
                                                         {&girl2::neckList, dice::kNecks},
                                                         {&girl2::socksList, dice::kSocks},
                                                         {&girl2::mouthList, dice::kMouth},
                                                         {&girl2::shirtList, dice::kShirt},
                                                         {&girl2::eyesList, dice::kEyes},
                                                         {&girl2::blushList, dice::kBlush},
                                                         {&girl2::skirtList, dice::kSkirt},
                                                         {&girl2::BGcList, dice::kBGpattern},
                                                         {&girl2::hatList, dice::kHat},
                                                         {&girl2::eyebrowsList, dice::kEyebrows},
                                                         {&girl2::outerwearList, dice::kOuterwear},
                                                         {&girl2::glassesList, dice::kGlasses}};
  // The menu's toggles in order, as the dressing room collects them when it starts.
  const std::vector<Toggle*> menu =
      g.menuList ? Toggle::collect(*g.menuList) : std::vector<Toggle*>{};
  // The link from list to tab is by position: a list whose panel is child 2 of itemList gets
  // menu[2]. Panels and toggles must therefore already be in matching order.
  for (auto [field, category] : lists) {
    GameObject* list = g.*field;
    GameObject* panel = list ? list->parent() : nullptr;
    // The sibling index means a menu place only for a direct child of itemList, so any other list
    // gets no tab.
    if (!panel || !g.itemList || panel->parent() != g.itemList) continue;
    size_t i = static_cast<size_t>(panel->siblingIndex());
    Toggle* tab = i < menu.size() ? menu[i] : nullptr;
    if (!tab) continue;
    // Anchor and pivot are both the top right corner, so the 48-unit badge sticks out 8 units past
    // the tab on both sides.
    GameObject& badge =
        ui::elementPivot(tab->gameObject(), "lockBadge", {1, 1}, {1, 1}, {8, 8}, kBadgeSize);
    // Lets a press on the badge reach the tab under it.
    ui::image(badge, art::ui::kLockBadge).raycastTarget = false;
    badge.SetActive(false);
    d.tabs.push_back({tab, &badge, category});
  }
}

}  // namespace

void buildOutfitTools(Scene& scene, GameObject& panel, girl2& g, Control& c) {
  GameObject& root = scene.createRoot("OutfitTools");
  auto& history = root.addComponent<OutfitHistory>();
  auto& d = root.addComponent<OutfitDice>();
  history.room = &g;
  history.picker = g.gameObject().getComponent<ColorSlider>();
  history.undoBtn = &ui::button(panel, "undoBtn", art::ui::kBtnUndo, {0, 0}, kUndoCorner,
                                kHistoryButtonSize, nullptr, &c);
  history.redoBtn = &ui::button(panel, "redoBtn", art::ui::kBtnRedo, {0, 0}, kRedoCorner,
                                kHistoryButtonSize, nullptr, &c);
  // Greyed and inactive while there is nothing to take back or bring again.
  for (Button* b : {history.undoBtn, history.redoBtn}) {
    // Set before the button is switched off, so the tint is in place when the state changes.
    b->disabledTint = Color::fromBytes(190, 190, 190, 110);
    b->setInteractable(false);
  }
  d.room = &g;
  d.history = &history;
  d.randomBtn = &ui::button(panel, "randomBtn", art::ui::kBtnRandom, {0, 0}, kDiceCorner, kDiceSize,
                            nullptr, &c);
  // Reads the panel order once, so the room's lists and menu must be complete by now.
  addTabs(g, d);
  // Its start comes after the dressing room's and the picker's (their object is built
  // earlier) and before the history takes the room's first look.
  auto& kept = root.addComponent<KeptLook>();
  kept.room = &g;
  // Reuses the picker looked up for the history above, so both work with the same one.
  kept.picker = history.picker;
  kept.history = &history;
}

}  // namespace lumi
