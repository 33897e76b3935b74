#pragma once
// An engine with the UI event system, the keyboard and the trigger contacts installed, a
// 540 x 960 window (half the canvas size) and no renderer: tests drive it with raw input
// events in canvas units, as the platform layer would queue them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystems.h"

namespace eng::test {

struct UiFixture : ::testing::Test {
  Engine engine;
  GameObject* canvas = nullptr;

  UiFixture() {
    Viewport::setWindowSize(540, 960);
    installUiSystems(engine);
    installPhysics(engine);
    canvas = &engine.activeScene()->createRoot("Canvas");
    Canvas::makeScreen(*canvas);
  }
  ~UiFixture() override {
    uninstallPhysics(engine);
    uninstallUiSystems(engine);
  }

  // A child with a rectangle whose lower-left corner is at (x, y) of the parent's lower-left.
  static GameObject& element(GameObject& parent, const std::string& name, Rect r) {
    GameObject& o = parent.addChild(name);
    o.addComponent<RectTransform>().place({0, 0}, {r.x, r.y}, {r.w, r.h}, {0, 0});
    return o;
  }

  static Vec2 win(Vec2 canvasPoint) { return Viewport::canvasToWindow(canvasPoint); }
  void down(Vec2 c) {
    Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerDown, win(c)));
    engine.frame();
  }
  void moveTo(Vec2 c) {
    Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerMove, win(c)));
    engine.frame();
  }
  void up(Vec2 c) {
    Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerUp, win(c)));
    engine.frame();
  }
  void click(Vec2 c) {
    down(c);
    up(c);
  }
  // Press at from, move there to in steps of one frame each, release.
  void drag(Vec2 from, Vec2 to, int steps = 5) {
    down(from);
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / steps;
      moveTo({lerp(from.x, to.x, t), lerp(from.y, to.y, t)});
    }
    up(to);
  }
  void key(KeyCode k) {
    Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyDown, k));
    engine.frame();
    Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyUp, k));
    engine.frame();
  }
  void type(const std::string& text) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = text;
    Input::queue(e);
    engine.frame();
  }
};

// Records what a canvas draws.
struct RecordingRenderer : Renderer2D {
  struct Call {
    std::string what;  // "sprite", "sliced", "fill", "text"
    Rect dst;
    Color color;
    Rect src{0, 0, 1, 1};
    std::string text;
  };
  std::vector<Call> calls;
  int clips = 0;
  int width() const override { return Viewport::windowWidth(); }
  int height() const override { return Viewport::windowHeight(); }
  void drawSprite(const Sprite&, const Rect& dst, Color tint, const Rect* src) override {
    calls.push_back({"sprite", dst, tint, src ? *src : Rect{0, 0, 1, 1}, {}});
  }
  void drawSpriteSliced(const Sprite&, const Rect& dst, Color tint, float) override {
    calls.push_back({"sliced", dst, tint, {0, 0, 1, 1}, {}});
  }
  void fillRect(const Rect& dst, Color c) override { calls.push_back({"fill", dst, c, {0, 0, 1, 1}, {}}); }
  void drawText(const TextParams& p) override {
    calls.push_back({"text", p.box, p.color, {0, 0, 1, 1}, std::string(p.text)});
  }
  Vec2 measureText(const TextParams&, float) override { return {}; }
  void pushClip(const Rect&) override { ++clips; }
  void popClip() override {}
};

}  // namespace eng::test
