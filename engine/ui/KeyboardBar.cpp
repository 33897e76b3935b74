#include "engine/ui/KeyboardBar.h"

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

constexpr float kFontSize = 52;
constexpr float kTextInset = 40;
constexpr float kCountWidth = 220;
// The most letters the bar ever lays out: it shows the end of the text, where the typing is,
// so its cost does not grow with what was typed before.
constexpr int kShownLetters = 48;

struct BarParts {
  Weak<GameObject> bar;
  Weak<Text> label;
  Weak<Text> count;
  Weak<GameObject> selection;  // the highlight behind selected text
};

// The current engine's bar.
BarParts& parts() {
  return Engine::current().services().get<BarParts>();
}

Text& barText(GameObject& parent, const char* name, float left, float right, TextAnchor align) {
  GameObject& o = parent.addChild(name);
  auto& rt = o.addComponent<RectTransform>();
  rt.stretchToParent();
  rt.setOffsets(left, 20, right, 20);
  auto& t = o.addComponent<Text>();
  t.fontSize = kFontSize;
  t.alignment = align;
  t.wrap = false;
  t.richText = false;
  t.setColor(Color::fromBytes(40, 40, 50));
  t.raycastTarget = false;
  return t;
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
  // The bar sits on the canvas's bottom edge; on a window of another shape it reaches the
  // window's edges, as a keyboard does.
  Image& back = bar.addComponent<Image>();
  back.setColor(Color::fromBytes(250, 250, 252));
  back.bleed = Image::kBleedLeft | Image::kBleedRight | Image::kBleedBottom;
  GameObject& edge = bar.addChild("Edge");
  edge.addComponent<RectTransform>().place({0, 1}, {0, 0}, {r.w, 4}, {0, 1});
  Image& line = edge.addComponent<Image>();
  line.setColor(Color::fromBytes(120, 130, 160));
  line.bleed = Image::kBleedLeft | Image::kBleedRight;
  // Behind the text while it is selected: as wide as the text, set when drawn.
  GameObject& selection = bar.addChild("Selection");
  selection.addComponent<RectTransform>().place({0, 0.5f}, {kTextInset, 0}, {0, kFontSize * 1.3f},
                                                {0, 0.5f});
  Image& mark = selection.addComponent<Image>();
  mark.setColor(Color::fromBytes(178, 206, 255));
  mark.raycastTarget = false;
  selection.SetActive(false);
  Text& label = barText(bar, "Text", kTextInset, kTextInset, TextAnchor::MiddleLeft);
  Text& count = barText(bar, "Count", r.w - kCountWidth, kTextInset, TextAnchor::MiddleRight);
  count.fontSize = 40;
  count.setColor(Color::fromBytes(120, 110, 130));
  count.gameObject().SetActive(false);
  parts() = {Weak<GameObject>(&bar), Weak<Text>(&label), Weak<Text>(&count),
             Weak<GameObject>(&selection)};
}

constexpr std::string_view kEllipsis = "…";

// The end of the text with the composition and the caret, at most `letters` letters of it,
// with "…" in front when the beginning is left out.
std::string shownText(const TouchScreenKeyboard& kb, int letters, bool caret = true) {
  std::string_view text = kb.text;
  // A bounded piece of the end first, so that the work never depends on the whole length.
  size_t from = text.size() > 4 * kShownLetters ? text.size() - 4 * kShownLetters : 0;
  std::string_view end = TouchScreenKeyboard::lastLetters(text.substr(from), letters);
  std::string out(end.size() < text.size() ? kEllipsis : "");
  out += end;
  out += Input::compositionString();
  if (caret) out += "|";
  return out;
}

}  // namespace

void KeyboardBarCanvas::sync() {
  auto kb = TouchScreenKeyboard::visibleKeyboard();
  if (!kb && !parts().bar) return;
  if (!parts().bar) build();
  GameObject* bar = parts().bar.get();
  if (!bar) return;
  if (bar->activeSelf() != (kb != nullptr)) bar->SetActive(kb != nullptr);
  if (!kb) return;
  // Above the system's keyboard where one covers the window's bottom (a phone browser).
  Rect r = TouchScreenKeyboard::barRect();
  if (auto* brt = bar->getComponent<RectTransform>(); brt && brt->anchoredPosition().y != r.y)
    brt->place({0, 0}, {r.x, r.y}, {r.w, r.h}, {0, 0});
  Text* count = parts().count.get();
  Text* label = parts().label.get();
  if (!count || !label) return;
  bool limited = kb->characterLimit > 0;
  if (count->gameObject().activeSelf() != limited) count->gameObject().SetActive(limited);
  if (limited)
    count->setText(std::to_string(TouchScreenKeyboard::letterCount(kb->text)) + " / " +
                   std::to_string(kb->characterLimit));
  if (auto* rt = label->gameObject().getComponent<RectTransform>())
    if (rt->offsetMax().x != -(limited ? kCountWidth + kTextInset : kTextInset))
      rt->setOffsets(kTextInset, 20, limited ? kCountWidth + kTextInset : kTextInset, 20);
}

void KeyboardBarCanvas::render(Renderer2D& r) {
  sync();
  // The label shows the end of the text that fits the bar: the most letters that fit, found by
  // halving (a few measures of short texts, however long the text is).
  auto kb = TouchScreenKeyboard::visibleKeyboard();
  Text* label = parts().label.get();
  auto* rt = label ? label->gameObject().getComponent<RectTransform>() : nullptr;
  if (kb && rt && label->gameObject().activeInHierarchy()) {
    Rect box = rt->windowRect(), canvasBox = rt->canvasRect();
    TextParams p;
    p.fontSize = label->fontSize * (canvasBox.w > 0 ? box.w / canvasBox.w : 1);
    p.wrap = false;
    p.richText = false;
    auto fits = [&](const std::string& s) {
      p.text = s;
      return r.measureText(p, 0).x <= box.w;
    };
    std::string shown = shownText(*kb, kShownLetters);
    if (box.w > 0 && !fits(shown)) {
      int lo = 0, hi = kShownLetters;  // lo letters fit, hi do not
      while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        (fits(shownText(*kb, mid)) ? lo : hi) = mid;
      }
      shown = shownText(*kb, lo);
    }
    // A selected text shows on a highlight, the caret after it.
    GameObject* selection = parts().selection.get();
    const bool selected = kb->textSelected();
    if (selection && selection->activeSelf() != selected) selection->SetActive(selected);
    if (selected && selection && box.w > 0) {
      const std::string before = shown.substr(0, shown.size() - 1);  // without the caret
      p.text = before;  // a view: the text must outlive the measure
      float width = r.measureText(p, 0).x * canvasBox.w / box.w;
      if (auto* srt = selection->getComponent<RectTransform>(); srt && srt->sizeDelta().x != width)
        srt->setSizeDelta({width, srt->sizeDelta().y});
    }
    label->setText(std::move(shown));
  }
  Canvas::render(r);
}

}  // namespace eng
