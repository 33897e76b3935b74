#pragma once
// The dice button randomBtn: a random look on the figure, one undo step of its own. A long
// press on a category tab locks that category (a padlock shows in the tab's corner): its item
// and its colour keep their values when the dice is pressed. Locks are kept in the
// preferences under "RandomLocks", as the locked categories' item index names joined by ",".
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/Scripts/System/GameRandom.h"
#include "game/Scripts/System/DiceRoll.h"

namespace eng {
class Button;
class Toggle;
}  // namespace eng
class girl2;
class OutfitHistory;

class OutfitDice : public eng::Component {
  ENG_COMPONENT(OutfitDice)
 public:
  static constexpr const char* kPrefsKey = "RandomLocks";
  static constexpr float kLongPress = 0.5f;  // seconds a tab is held to lock or unlock it

  girl2* room = nullptr;
  OutfitHistory* history = nullptr;
  eng::Button* randomBtn = nullptr;
  // A category's tab and the padlock badge on it (a child of the tab, shown while locked).
  struct Tab {
    eng::Toggle* tab = nullptr;
    eng::GameObject* badge = nullptr;
    int category = -1;
  };
  std::vector<Tab> tabs;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Bound to randomBtn.
  void RandomLook();
  // Locks or unlocks a category (and keeps the change in the preferences).
  void ToggleLock(int category);
  bool isLocked(int category) const;
  const lumi::dice::Locks& locks() const { return locked_; }

  // What the dressing room offers the dice now: the items the lists show (Christmas items
  // only once granted) and the front-hair items that draw hair.
  lumi::dice::Offer offer() const;

 private:
  void loadLocks();
  void saveLocks() const;
  void showBadges();
  void watchLongPress();
  int tabUnder(eng::Vec2 windowPoint) const;

  lumi::dice::Locks locked_{};
  lumi::GameRandom rng_{0};
  int pressTab_ = -1;
  float pressTime_ = 0;
  eng::Vec2 pressAt_{};
  eng::Toggle* heldTab_ = nullptr;  // made inert until the press that locked it ends
};
