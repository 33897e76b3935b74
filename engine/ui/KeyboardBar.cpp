#include "engine/ui/KeyboardBar.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

struct BarParts {
  Weak<GameObject> bar;
  Weak<Text> label;
};

BarParts& parts() {
  static BarParts p;
  return p;
}

void build() {
  Scene& keep = Engine::current().persistentScene();
  GameObject& root = keep.createRoot("KeyboardBar");
  auto& rt = root.addComponent<RectTransform>();
  rt.place({0.5f, 0.5f}, {0, 0}, {1080, 1920});
  root.transform().localScale = {0.01f, 0.01f, 1};
  root.addComponent<KeyboardBarCanvas>().sortingOrder = KeyboardBarCanvas::kOrder;

  Rect r = TouchScreenKeyboard::barRect();
  GameObject& bar = root.addChild("Bar");
  bar.addComponent<RectTransform>().place({0, 0}, {r.x, r.y}, {r.w, r.h}, {0, 0});
  bar.addComponent<Image>().setColor(Color::fromBytes(250, 250, 252));
  GameObject& edge = bar.addChild("Edge");
  edge.addComponent<RectTransform>().place({0, 1}, {0, 0}, {r.w, 4}, {0, 1});
  edge.addComponent<Image>().setColor(Color::fromBytes(120, 130, 160));
  GameObject& label = bar.addChild("Text");
  auto& lrt = label.addComponent<RectTransform>();
  lrt.stretchToParent();
  lrt.setOffsets(40, 20, 40, 20);
  auto& t = label.addComponent<Text>();
  t.fontSize = 52;
  t.alignment = TextAnchor::MiddleLeft;
  t.wrap = false;
  t.richText = false;
  t.setColor(Color::fromBytes(40, 40, 50));
  t.raycastTarget = false;
  parts() = {Weak<GameObject>(&bar), Weak<Text>(&t)};
}

}  // namespace

void KeyboardBarCanvas::sync() {
  auto kb = TouchScreenKeyboard::visibleKeyboard();
  if (!kb && !parts().bar) return;
  if (!parts().bar) build();
  GameObject* bar = parts().bar.get();
  if (!bar) return;
  if (bar->activeSelf() != (kb != nullptr)) bar->SetActive(kb != nullptr);
  if (kb && parts().label) parts().label->setText(kb->text + Input::compositionString() + "|");
}

void KeyboardBarCanvas::render(Renderer2D& r) {
  sync();
  Canvas::render(r);
}

}  // namespace eng
