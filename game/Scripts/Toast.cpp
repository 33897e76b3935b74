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
  // Read on the frame after this one, when whatever changed screens with the message is done.
  readScreenIn_ = 2;
}

void Toast::Hide() {
  ++serial_;
  readScreenIn_ = 0;
  shownOn_.clear();
  if (toastObj) toastObj->SetActive(false);
}

void Toast::Update() {
  if (!toastObj || !toastObj->activeSelf()) return;
  if (readScreenIn_ > 0) {
    if (--readScreenIn_ > 0) return;
    shownOn_.clear();
    for (GameObject* s : screens) shownOn_.push_back(s && s->activeInHierarchy());
    return;
  }
  for (size_t i = 0; i < screens.size() && i < shownOn_.size(); ++i)
    if (screens[i] && screens[i]->activeInHierarchy() != shownOn_[i]) {
      Hide();
      return;
    }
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
