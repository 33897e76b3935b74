#pragma once
#include <string>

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

  void Awake() override;
  void OnDestroy() override;
  // Shows the message now (replacing one still up, in the player's language) and writes it to
  // the log (in Korean, the log's own words).
  void Show(const eng::Msg& message);
  // Show on the scene's toast, or only the log line when there is none.
  static void Say(const eng::Msg& message);

 private:
  eng::Routine hideLater(int serial);
  int serial_ = 0;
};
