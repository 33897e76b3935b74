#pragma once
// Undo and redo of the look on the figure. Every change the player makes (an item, a colour,
// the skirt switch, a sticker or balloon placed, moved, retyped or removed, a closet slot
// loaded, a random look) ends in one step: at the end of each frame in which the look differs
// from the last step, unless the pointer is still held (a drag makes its one step when it
// ends). undoBtn and redoBtn, and Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, walk the steps; a new
// change after undos drops the redo steps. The history keeps the last 100 steps for the life
// of the game scene.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Signal.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/History.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng
class girl2;
class ColorSlider;

namespace lumi {

// A placed speech balloon: which kind (its entry of girl2's BalloonPrefabs), where, and its text.
struct PlacedBalloon {
  int kind = 0;
  eng::Vec3 position{};
  std::string text;
  bool operator==(const PlacedBalloon&) const = default;
};

// Everything an undo step puts back: the outfit (items, colours, skirt order, stickers), the
// stickers' draw orders and counter, the balloons, and the picker's remembered colours.
struct DressingLook {
  Outfit outfit;
  std::vector<int> stickerOrders;
  int stickercount = 0;
  std::vector<PlacedBalloon> balloons;
  std::array<eng::Color, 8> picker{};

  // Whether the player would see a difference (the picker's memory and the sticker counter
  // are carried along, but changing only them is no step).
  bool sameLook(const DressingLook& o) const {
    return outfit == o.outfit && stickerOrders == o.stickerOrders && balloons == o.balloons;
  }
  bool operator==(const DressingLook&) const = default;
};

// The look on the dressed figure now.
DressingLook captureLook(const girl2& room, const ColorSlider* picker);
// Puts a look on the figure the way a closet load does (layers, colours, orders, body parts,
// the lists' toggles set without notification, picker boards closed), and then the parts a
// closet slot does not keep: the stickers' orders, the balloons, the palette swatches that
// mark each colour, and the picker's remembered colours. Stickers and balloons that already
// match are left in place.
void applyLook(girl2& room, ColorSlider* picker, const DressingLook& look);

}  // namespace lumi

class OutfitHistory : public eng::Component {
  ENG_COMPONENT(OutfitHistory)
 public:
  static constexpr std::size_t kSteps = 100;

  girl2* room = nullptr;
  ColorSlider* picker = nullptr;
  eng::Button* undoBtn = nullptr;
  eng::Button* redoBtn = nullptr;

  void Start() override;
  void Update() override;

  // Bound to undoBtn and redoBtn.
  void Undo();
  void Redo();
  // Makes a step now if the look has changed since the last one (the dice calls it right
  // after its change, so that the random look is one step of its own).
  void Commit();

  const lumi::History<lumi::DressingLook>& steps() const { return history_; }
  // After the look on the figure has changed, as the history sees it: a new step, an undo or
  // a redo. The scene's first look is no change, and nor is the picker's memory or the
  // sticker counter alone.
  eng::Sink<> onChange() { return changed_.sink(); }

 private:
  void walk(const lumi::DressingLook* to);
  void shortcuts();
  void showButtons();
  lumi::History<lumi::DressingLook> history_{{}, kSteps};
  bool started_ = false;
  eng::Signal<> changed_{eng::SignalCopy::kEmpty};
};
