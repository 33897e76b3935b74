// Types arbitrary bytes into a speech balloon of the real game scene, built headless: the
// keyboard takes them (byte 1 is a Backspace, byte 2 an Enter that confirms and reopens the
// keyboard), the bar and the balloon's label are drawn with the real font, and the scene is
// dumped. Nothing may crash, the keyboard never holds more letters than its limit, and the
// dump is always valid UTF-8 JSON.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Log.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/Scripts/System/TextInput.h"
#include "game/Scripts/girl2.h"
#include "game/scenes/Scenes.h"
#include "tests/support/HeadlessApp.h"

using namespace eng;

namespace {

test::HeadlessApp& app() {
  static test::HeadlessApp* a = [] {
    Log::setStderr(false);
    test::HeadlessOptions small;  // a small window draws fast; the text path is the same
    small.width = 270;
    small.height = 480;
    auto* h = new test::HeadlessApp(small);
    lumi::registerScenes();
    h->engine().loadSceneNow("GameScene");
    h->frames(2);
    std::atexit([] { delete a; });  // removes its data folder; runs before the earlier statics go
    return h;
  }();
  return *a;
}

void queueText(const std::string& text) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = text;
  Input::queue(std::move(e));
}

void queueKey(KeyCode k) {
  Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyDown, k));
  Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyUp, k));
}

// Taps the balloon as the event system would: it becomes the selection, then its text opens.
void openKeyboard(GameObject* balloon, TextInput& typing, int limit) {
  EventSystem::current()->SetSelectedGameObject(balloon);
  typing.characterLimit = limit;
  typing.BallonClick();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& a = app();
  girl2* g = GameObject::Find("GameManager")->getComponent<girl2>();
  auto* typing = GameObject::Find("TextInput")->getComponent<TextInput>();
  if (!g || !typing || g->BalloonPrefabs.empty() || size == 0) return 0;

  // The first byte picks the kind of balloon and whether the keyboard has a limit.
  GameObject* list = ScriptRunner::resolve("Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid", nullptr);
  EventSystem::current()->SetSelectedGameObject(list ? list->child(data[0] % g->BalloonPrefabs.size()) : nullptr);
  g->BalloonOn();
  a.frames(1);
  if (g->BalloonParent->childCount() == 0) return 0;
  GameObject* balloon = g->BalloonParent->child(g->BalloonParent->childCount() - 1);
  const int limit = (data[0] & 0x80) ? 0 : 40;
  openKeyboard(balloon, *typing, limit);

  // Text goes in pieces of up to seven bytes, as an input method hands them over; a frame
  // runs every 64 bytes and at every Enter.
  std::string chunk;
  size_t sinceFrame = 0;
  auto frame = [&] {
    a.frames(1);
    sinceFrame = 0;
    auto kb = TouchScreenKeyboard::visibleKeyboard();
    if (kb && limit > 0 && TouchScreenKeyboard::letterCount(kb->text) > limit) __builtin_trap();
  };
  auto flush = [&] {
    if (!chunk.empty()) queueText(chunk);
    chunk.clear();
  };
  for (size_t i = 1; i < size; ++i) {
    uint8_t b = data[i];
    if (b == 1 || b == 2) {
      flush();
      queueKey(b == 1 ? KeyCode::Backspace : KeyCode::Return);
      if (b == 2) {
        frame();
        openKeyboard(balloon, *typing, limit);
      }
    } else {
      chunk.push_back(static_cast<char>(b));
      if (chunk.size() >= 7) flush();
    }
    if (++sinceFrame >= 64) {
      flush();
      frame();
    }
  }
  flush();
  frame();
  queueKey(KeyCode::Return);
  a.frames(2);

  nlohmann::json doc;
  ScriptRunner::dumpScene(doc);
  std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (nlohmann::json::parse(text, nullptr, false).is_discarded()) __builtin_trap();

  GameObject::Destroy(balloon);
  a.frames(1);
  return 0;
}
