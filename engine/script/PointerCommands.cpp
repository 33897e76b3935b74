// The pointer and keyboard commands: each finds its object by path and presses it through
// the real input queue, as a player would.
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/NumberText.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/TriggerArea.h"
#include "engine/render/Viewport.h"
#include "engine/script/Commands.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace eng {
namespace {

// The object's rectangle on screen (window pixels): its UI rectangle, else its trigger area.
std::optional<Rect> screenRectOf(GameObject& obj) {
  if (auto* rt = obj.getComponent<RectTransform>()) {
    Canvas::layoutAll();
    return rt->windowRect();
  }
  if (auto* area = obj.getComponent<TriggerArea>()) {
    Rect b = area->worldBounds();
    Vec2 tl = Viewport::worldToWindow({b.x, b.y + b.h});
    Vec2 br = Viewport::worldToWindow({b.x + b.w, b.y});
    return Rect{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
  }
  return std::nullopt;
}

// The centre of a shown object's screen rectangle, or a failure of the script.
std::optional<Vec2> pressPoint(ScriptRunner& r, const std::string& path) {
  std::string err;
  GameObject* obj = ScriptRunner::resolve(path, &err);
  if (!obj) {
    r.fail(err);
    return std::nullopt;
  }
  if (!obj->activeInHierarchy()) {
    r.fail("'" + path + "' is hidden");
    return std::nullopt;
  }
  // As a player would, scroll what holds it until it is in view.
  ScrollRect::revealInView(*obj);
  auto rect = screenRectOf(*obj);
  if (!rect) {
    r.fail("'" + path + "' has no screen rectangle");
    return std::nullopt;
  }
  return rect->center();
}

Routine clickCommand(ScriptRunner& r, const std::string& args) {
  auto at = pressPoint(r, args);
  if (!at) co_return;
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerMove, *at));
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerDown, *at));
  co_await NextFrame{};  // the press frame
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerUp, *at));
  co_await NextFrame{};  // the release frame
}

Routine dragCommand(ScriptRunner& r, const std::string& args) {
  // drag PATH X Y: the last two words are the canvas point, everything before them the path
  // (which may hold spaces, or the same text as a coordinate).
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  std::string_view rest = args;
  auto lastWord = [&]() -> std::string {
    while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
    size_t start = rest.size();
    while (start > 0 && !isBlank(rest[start - 1])) --start;
    std::string word(rest.substr(start));
    rest = rest.substr(0, start);
    return word;
  };
  std::string yText = lastWord(), xText = lastWord();
  while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
  std::string path(rest);
  float x, y;
  if (path.empty() || !parseNumber(xText, x) || !parseNumber(yText, y)) {
    r.fail("drag needs a path and a canvas point X Y, not '" + args + "'");
    co_return;
  }
  auto from = pressPoint(r, path);
  if (!from) co_return;
  Vec2 to = Viewport::canvasToWindow({x, y});
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerMove, *from));
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerDown, *from));
  co_await NextFrame{};
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    float t = static_cast<float>(i) / kSteps;
    Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerMove,
                                          {lerp(from->x, to.x, t), lerp(from->y, to.y, t)}));
    co_await NextFrame{};
  }
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerUp, to));
  co_await NextFrame{};
}

// hold PATH SECONDS: a long press on the object, released where it began.
Routine holdCommand(ScriptRunner& r, const std::string& args) {
  size_t cut = args.find_last_of(" \t");
  float seconds;
  if (cut == std::string::npos || !parseNumber(args.substr(cut + 1), seconds) || seconds < 0) {
    r.fail("hold needs a path and a number of seconds, not '" + args + "'");
    co_return;
  }
  std::string path = args.substr(0, cut);
  while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
  auto at = pressPoint(r, path);
  if (!at) co_return;
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerMove, *at));
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerDown, *at));
  co_await NextFrame{};
  co_await Seconds{seconds};
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerUp, *at));
  co_await NextFrame{};
}

Routine typeCommand(ScriptRunner& r, const std::string& args) {
  if (!TouchScreenKeyboard::isOpen()) {
    r.fail("type: no keyboard is open");
    co_return;
  }
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = args;
  Input::queue(std::move(e));
  co_await NextFrame{};
}

}  // namespace

void registerPointerCommands() {
  ScriptRunner::registerCommand("click", clickCommand);
  ScriptRunner::registerCommand("drag", dragCommand);
  ScriptRunner::registerCommand("type", typeCommand);
  ScriptRunner::registerCommand("hold", holdCommand);
}

}  // namespace eng
