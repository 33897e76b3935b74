// What the page can ask the running game, for the browser test and for debugging from the
// console: where an object is on the canvas, and the scene tree.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/TriggerArea.h"
#include "engine/render/Viewport.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
std::string& answer() {
  static std::string text;
  return text;
}

// As the script runner presses objects: a UI rectangle, else a world object's trigger area.
std::optional<eng::Rect> canvasRectOf(eng::GameObject& obj) {
  if (auto* rt = obj.getComponent<eng::RectTransform>()) {
    eng::Canvas::layoutAll();
    return rt->windowRect();
  }
  if (auto* area = obj.getComponent<eng::TriggerArea>()) {
    eng::Rect b = area->worldBounds();
    eng::Vec2 tl = eng::Viewport::worldToWindow({b.x, b.y + b.h});
    eng::Vec2 br = eng::Viewport::worldToWindow({b.x + b.w, b.y});
    return eng::Rect{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
  }
  return std::nullopt;
}
}  // namespace

extern "C" {
// {"x","y","w","h"} of a shown object's rectangle in canvas pixels, or {"error"}.
EMSCRIPTEN_KEEPALIVE const char* lumi_web_locate(const char* path) {
  nlohmann::json j;
  std::string error;
  eng::GameObject* obj = eng::ScriptRunner::resolve(path, &error);
  std::optional<eng::Rect> r;
  if (obj && obj->activeInHierarchy()) r = canvasRectOf(*obj);
  if (!obj)
    j["error"] = error;
  else if (!r)
    j["error"] = std::string("'") + path + "' is hidden or has no rectangle";
  else
    j = {{"x", r->x}, {"y", r->y}, {"w", r->w}, {"h", r->h}};
  answer() = j.dump();
  return answer().c_str();
}

// The text-entry bar in canvas pixels while a keyboard is open ({"open": false} otherwise).
EMSCRIPTEN_KEEPALIVE const char* lumi_web_text_bar() {
  nlohmann::json j = {{"open", eng::TouchScreenKeyboard::isOpen()}};
  if (eng::TouchScreenKeyboard::isOpen()) {
    eng::Rect c = eng::TouchScreenKeyboard::barRect();
    eng::Vec2 tl = eng::Viewport::canvasToWindow({c.x, c.y + c.h});
    float s = eng::Viewport::scale();
    j.update({{"x", tl.x}, {"y", tl.y}, {"w", c.w * s}, {"h", c.h * s}});
  }
  answer() = j.dump();
  return answer().c_str();
}

// The active scene as the script command dump writes it.
EMSCRIPTEN_KEEPALIVE const char* lumi_web_dump() {
  nlohmann::json j;
  eng::ScriptRunner::dumpScene(j);
  answer() = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return answer().c_str();
}
}
