#include "game/Scripts/System/TextInput.h"

#include "engine/input/Keyboard.h"
#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using namespace eng;

Text* TextInput::labelOf(GameObject* balloon) {
  GameObject* first = balloon ? balloon->child(0) : nullptr;
  return first ? first->getComponent<Text>() : nullptr;
}

void TextInput::BallonClick() {
  Log::info("말풍선 클릭");
  EventSystem* es = EventSystem::current();
  clickBalloon = Weak<GameObject>(es ? es->currentSelectedGameObject() : nullptr);
  if (Text* label = labelOf(clickBalloon.get())) inputText = label->text();
  keyboard = TouchScreenKeyboard::Open(inputText, TouchScreenKeyboardType::Default);
  keyboard->characterLimit = characterLimit;
  // The balloon's text is there to be replaced: the first letter typed starts a new one.
  keyboard->selectAll();
}

void TextInput::Update() {
  if (!keyboard || keyboard->status() != TouchScreenKeyboard::Status::Done) return;
  inputText = keyboard->text;
  // The balloon may have been dropped on the delete box since.
  if (Text* label = labelOf(clickBalloon.get())) label->setText(inputText);
}
