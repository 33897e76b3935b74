#pragma once
// Typing the text of a speech balloon.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class TouchScreenKeyboard;
class Text;
}  // namespace eng

// One per game scene. A tap on a balloon opens the text-entry keyboard with the balloon's
// text; once the player confirms, the typed text goes onto the balloon's label (the text on
// its first child). A cancelled keyboard changes nothing.
class TextInput : public eng::Component {
  ENG_COMPONENT(TextInput)
 public:
  std::string inputText = "text";
  // The most letters the keyboard takes for the balloon being tapped (0: no limit); the
  // balloon's tap sets it to what fits its body at the smallest letter size.
  int characterLimit = 0;
  std::shared_ptr<eng::TouchScreenKeyboard> keyboard;
  // The balloon being edited; empty once it is removed.
  eng::Weak<eng::GameObject> clickBalloon;

  // Bound to the tap of every balloon: the tapped balloon is the current selection.
  void BallonClick();
  void Update() override;

  // The label of a balloon: the text on its first child; null when there is none.
  static eng::Text* labelOf(eng::GameObject* balloon);
};
