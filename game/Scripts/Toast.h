#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Language.h"

namespace eng {
class Text;
}

// A short message over the game scene that goes away by itself: the confirmation of a
// capture, a share, a saved picture or a closet file, or what went wrong in plain words.
class Toast : public eng::Component {
  ENG_COMPONENT(Toast)
 public:
  // The toast of the scene that started last; null outside the game scene.
  static Toast* instance;
  // How long a message stays, in real seconds.
  static constexpr float kSeconds = 2.5f;

  eng::GameObject* toastObj = nullptr;  // shown while a message is up
  eng::Text* toastText = nullptr;
  // The objects whose being shown tells the screens apart (the dressing panel, the boards):
  // a message belongs to the screen it was said on, and ends as soon as one of them is
  // shown or hidden, so that it never hangs over the next screen.
  std::vector<eng::GameObject*> screens;

  void Awake() override;
  void OnDestroy() override;
  // Shows the message now (replacing one still up, in the player's language) and writes it to
  // the log (in Korean, the log's own words).
  void Show(const eng::Msg& message);
  // Show on the scene's toast, or only the log line when there is none.
  static void Say(const eng::Msg& message);
  // Takes the message down now.
  void Hide();
  void Update() override;

 private:
  eng::Routine hideLater(int serial);
  int serial_ = 0;
  // The screen the message is up on: each of `screens` shown or not, read on the frame after
  // the one that showed it, once that frame's own changes are done.
  std::vector<bool> shownOn_;
  int readScreenIn_ = 0;
};
