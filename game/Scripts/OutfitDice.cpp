/*
 * Rolls a random look for the figure and keeps the category locks that limit it. A press of the
 * dice captures the current outfit, passes its item and colour indexes with the locks to
 * dice::roll, and puts the result back through applyLook, with a history commit before and after.
 * Each frame also follows the pointer to detect a long press on a tab, which flips that category's
 * lock, saves the locks and refreshes the badges.
 */
#include "game/Scripts/OutfitDice.h"

#include <sstream>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Viewport.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/ColorSlider.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/OutfitHistory.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/girl2.h"

using namespace eng;
using lumi::playButtonSound;
namespace dice = lumi::dice;

void OutfitDice::Awake() {
  rng_ = lumi::GameRandom(lumi::GameRandom::newSeed());
}

void OutfitDice::Start() {
  if (randomBtn) randomBtn->onClick().connect([this] { RandomLook(); }, lifeToken());
  loadLocks();
  showBadges();
}

void OutfitDice::Update() {
  watchLongPress();
}

// Without a room the offer stays at its defaults. frontHairDrawn gets one flag per offered
// front-hair item, and a null entry in Hair_F means that item draws no hair.
dice::Offer OutfitDice::offer() const {
  dice::Offer o;
  if (!room) return o;
  const girl2& g = *room;
  auto& n = o.count;
  for (int c = 0; c < dice::kCategoryCount; ++c) n[static_cast<size_t>(c)] = g.itemsOffered(c);
  for (int k = 0; k < n[dice::kHairF]; ++k)
    o.frontHairDrawn.push_back(g.Hair_F[static_cast<size_t>(k)] != nullptr);
  return o;
}

void OutfitDice::RandomLook() {
  if (!room) return;
  if (history) history->Commit();  // the look before the dice is a step of its own
  lumi::Outfit outfit = room->captureOutfit();
  dice::Look now;
  for (int c = 0; c < dice::kCategoryCount; ++c)
    now.items[static_cast<size_t>(c)] =
        outfit.*(lumi::Outfit::itemFields()[static_cast<size_t>(c)].outfit);
  for (int t = 0; t < dice::kTargetCount; ++t)
    now.colors[static_cast<size_t>(t)] = outfit.colors[static_cast<size_t>(t)].index;
  dice::Look next = dice::roll(rng_, offer(), now, locked_);
  for (int c = 0; c < dice::kCategoryCount; ++c)
    outfit.*(lumi::Outfit::itemFields()[static_cast<size_t>(c)].outfit) =
        next.items[static_cast<size_t>(c)];
  // Only a target whose index changed is overwritten. One that stays at -1 therefore keeps its
  // custom colour, while replacing it unconditionally would turn that colour white.
  for (int t = 0; t < dice::kTargetCount; ++t)
    if (outfit.colors[static_cast<size_t>(t)].index != next.colors[static_cast<size_t>(t)])
      outfit.colors[static_cast<size_t>(t)] = {next.colors[static_cast<size_t>(t)], Color::white()};
  // Only the clothes and colours change: the stickers, balloons and the picker's memory stay.
  lumi::DressingLook look = lumi::captureLook(*room, history ? history->picker : nullptr);
  // The outfit still carries the stickers captured above, so applyLook finds them equal to the
  // placed ones and leaves them where they are.
  look.outfit = outfit;
  lumi::applyLook(*room, history ? history->picker : nullptr, look);
  Log::info("주사위 코디");
  playButtonSound();
  if (history) history->Commit();
}

// ---- locks ----

bool OutfitDice::isLocked(int category) const {
  return category >= 0 && category < dice::kCategoryCount && locked_[static_cast<size_t>(category)];
}

// A category outside the range is ignored, which covers a Tab left at its default of -1.
void OutfitDice::ToggleLock(int category) {
  if (category < 0 || category >= dice::kCategoryCount) return;
  bool& l = locked_[static_cast<size_t>(category)];
  l = !l;
  Log::info(std::string(dice::categoryName(category)) + (l ? " 잠금" : " 잠금 해제"));
  saveLocks();
  showBadges();
  playButtonSound();
}

void OutfitDice::loadLocks() {
  // The text names only locked categories, so all locks are cleared before reading. An empty name,
  // as between two commas, is skipped silently; an unknown one is skipped with a warning.
  locked_.fill(false);
  std::stringstream names(Prefs::instance().getString(kPrefsKey));
  for (std::string name; std::getline(names, name, ',');) {
    int c = dice::categoryOf(name);
    if (c >= 0)
      locked_[static_cast<size_t>(c)] = true;
    else if (!name.empty())
      Log::warning("잠금 설정에 모르는 항목이 있어 건너뜁니다: " + name);
  }
}

void OutfitDice::saveLocks() const {
  // Names are written in category order, whatever order they were locked in: locking hatint and
  // then bagint stores "bagint,hatint".
  std::string text;
  for (int c = 0; c < dice::kCategoryCount; ++c)
    if (locked_[static_cast<size_t>(c)]) {
      if (!text.empty()) text += ",";
      text += dice::categoryName(c);
    }
  Prefs::instance().setString(kPrefsKey, text);
  Prefs::instance().save();
}

void OutfitDice::showBadges() {
  for (const Tab& t : tabs)
    if (t.badge) t.badge->SetActive(isLocked(t.category));
}

// ---- the long press on a tab ----

int OutfitDice::tabUnder(Vec2 windowPoint) const {
  // Climbs from the object hit by the raycast through its parents, so a press on a tab's child,
  // such as its badge, still finds the tab. Returns an index into tabs, not a category, or -1 when
  // no tab is hit.
  EventSystem* es = EventSystem::current();
  for (GameObject* o = es ? es->raycast(windowPoint) : nullptr; o; o = o->parent())
    for (size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i].tab && &tabs[i].tab->gameObject() == o) return static_cast<int>(i);
  return -1;
}

// pressTab_ is the tab being timed, or -1 when there is none. heldTab_ is a tab that has just been
// toggled and stays inert until the button is up.
void OutfitDice::watchLongPress() {
  if (!Input::GetMouseButton(0)) {
    // The press that locked a tab has ended (its click was not taken): the tab works again.
    if (heldTab_) heldTab_->setInteractable(true);
    heldTab_ = nullptr;
    pressTab_ = -1;
    return;
  }
  if (Input::GetMouseButtonDown(0)) {
    pressTab_ = tabUnder(Input::mousePosition());
    pressTime_ = 0;
    pressAt_ = Viewport::windowToCanvas(Input::mousePosition());
    return;
  }
  if (pressTab_ < 0) return;
  EventSystem* es = EventSystem::current();
  Vec2 at = Viewport::windowToCanvas(Input::mousePosition());
  float dx = at.x - pressAt_.x, dy = at.y - pressAt_.y;
  float limit = es ? es->dragThreshold : 20.0f;
  // Squared lengths are compared, so no root is needed. With a limit of 20, a move of (12, 16)
  // gives 400 and still counts as a press; anything longer cancels it.
  if (dx * dx + dy * dy > limit * limit) {
    pressTab_ = -1;  // a drag over the bar, not a long press
    return;
  }
  // Unscaled time keeps the hold length the same when the game's time scale changes.
  pressTime_ += Time::unscaledDeltaTime();
  if (pressTime_ < kLongPress) return;
  const Tab& t = tabs[static_cast<size_t>(pressTab_)];
  // Cleared before toggling, so holding on for longer does not flip the lock again in later
  // frames.
  pressTab_ = -1;
  ToggleLock(t.category);
  // The release must not also switch the panel.
  heldTab_ = t.tab;
  if (heldTab_) heldTab_->setInteractable(false);
}
