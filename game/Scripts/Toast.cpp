#include "game/Scripts/Toast.h"

#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"

using namespace eng;

Toast* Toast::instance = nullptr;

void Toast::Awake() {
  instance = this;
}

void Toast::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Toast::Show(const eng::Msg& message) {
  Log::info("toast: " + message.source());
  if (toastText) toastText->setText(message);
  if (toastObj) {
    toastObj->SetActive(true);
    toastObj->setAsLastSibling();
  }
  StartCoroutine(hideLater(++serial_));
}

void Toast::Say(const eng::Msg& message) {
  if (instance)
    instance->Show(message);
  else
    Log::info("toast: " + message.source());
}

Routine Toast::hideLater(int serial) {
  co_await RealSeconds{kSeconds};
  // A newer message keeps the toast up for its own full time.
  if (serial == serial_ && toastObj) toastObj->SetActive(false);
}
