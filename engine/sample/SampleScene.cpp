/*
 * Builds a demo scene entirely in code and registers it under a name the scene manager can load.
 * buildScene creates the canvas and one SampleController first, then each group of widgets,
 * storing in the controller raw pointers to the labels and images its handlers later change.
 * Widget events reach the controller through connected lambdas. The draggable world sprites report
 * to a status label on the canvas and share the controller's topOrder counter, so the canvas part
 * and the world part are tied together by plain pointers.
 */
#include "engine/sample/SampleScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/TriggerArea.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace eng {
namespace {

constexpr Color kInk = Color::fromBytes(60, 52, 74);
// The rich text in OnButton and in the title spells this same colour as #EC7096 (236, 112, 150 in
// hex), so a change here has to be made there too.
constexpr Color kAccent = Color::fromBytes(236, 112, 150);
constexpr Color kPanel = Color::fromBytes(255, 255, 255, 235);
constexpr Color kSoft = Color::fromBytes(246, 226, 235);

// A world sprite that follows the pointer while dragged and lights up the drop area.
class SampleDraggable : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                        public TriggerHandler {
  ENG_COMPONENT(SampleDraggable)
 public:
  Text* status = nullptr;
  // Points at the controller's counter, which all the stickers share; without it a drag leaves the
  // sorting order alone.
  int* topOrder = nullptr;

  // Raises the shared counter and takes the new value, so the sticker picked up last lies above
  // the others: with the counter at 3, the first drag gives 4 and the next 5.
  void OnBeginDrag(PointerEventData&) override {
    if (auto* sr = gameObject().getComponent<SpriteRenderer>(); sr && topOrder) sr->sortingOrder = ++*topOrder;
  }
  // Puts the object's own position at the pointer, without keeping the offset at which it was
  // grabbed.
  void OnDrag(PointerEventData& e) override {
    Vec2 w = e.worldPosition();
    transform().setPosition({w.x, w.y, 0});
  }
  // Nothing to finish: the sticker stays where the last OnDrag put it.
  void OnEndDrag(PointerEventData&) override {}
  // The tag check matters because the stickers carry trigger areas too, and touching one of those
  // must not count as an arrival.
  void OnTriggerEnter2D(TriggerArea& other) override {
    if (status && other.gameObject().CompareTag("dropzone")) status->setText(gameObject().name() + " 도착!");
  }
  void OnTriggerExit2D(TriggerArea& other) override {
    if (status && other.gameObject().CompareTag("dropzone")) status->setText("스티커를 끌어 보세요");
  }
  void remap(const CloneMap& map) override { status = map(status); }
};

// The handlers the scene's controls are bound to.
class SampleController : public Component {
  ENG_COMPONENT(SampleController)
 public:
  Text* clicksLabel = nullptr;
  Text* sizeLabel = nullptr;
  Text* valueLabel = nullptr;
  Text* nameLabel = nullptr;
  Image* progress = nullptr;
  GameObject* badge = nullptr;  // shown from the first click on
  // Tells a name that was entered from the prompt that nameLabel shows at first.
  bool named = false;
  int clicks = 0;
  // Must start at the highest order in buildWorld's specs, or the first sticker dragged could end
  // up below another.
  int topOrder = 3;  // the highest sorting order of the world sprites
  std::shared_ptr<TouchScreenKeyboard> keyboard;

  // Uses badge and clicksLabel unchecked, so buildScene has to set both before a click can arrive.
  void OnButton() {
    ++clicks;
    badge->SetActive(true);
    clicksLabel->setText("누른 횟수: <color=#EC7096><b>" + std::to_string(clicks) + "</b></color>");
  }
  // A toggle reports being switched off as well as on; only the one switched on may write the
  // label. The size is read from the selected object's name, so the toggles' object names are also
  // the displayed text. With no event system or no selection the label keeps its old text.
  void OnSize(bool on) {
    GameObject* sel = EventSystem::current() ? EventSystem::current()->currentSelectedGameObject() : nullptr;
    if (on && sel) sizeLabel->setText("크기: " + sel->name());
  }
  // The value goes unscaled to both outputs: 0.5 shows as "값 0.50" and fills half of the bar.
  void OnSlider(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    valueLabel->setText(std::string("값 ") + buf);
    progress->setFillAmount(v);
  }
  // Starts the keyboard with the earlier name for editing, but with empty text while the label
  // still holds the prompt. The result is collected later by Update.
  void OnNameField() { keyboard = TouchScreenKeyboard::Open(named ? nameLabel->text() : ""); }
  // Polls the keyboard until it is done. Dropping the handle afterwards makes the text be taken
  // over once, not on every following frame; a status other than Done leaves the label unchanged.
  void Update() override {
    if (keyboard && keyboard->status() == TouchScreenKeyboard::Status::Done) {
      nameLabel->setText(keyboard->text);
      named = true;
      keyboard.reset();
    }
  }
};

// With the default anchor, r is measured from the parent's bottom-left corner, y up: the title at
// y 760 + 1000 with height 140 ends at 1900, 20 units below the canvas top.
GameObject& ui(GameObject& parent, const std::string& name, Rect r, Vec2 anchor = {0, 0}) {
  GameObject& o = parent.addChild(name);
  o.addComponent<RectTransform>().place(anchor, {r.x, r.y}, {r.w, r.h}, {0, 0});
  return o;
}

Image& panel(GameObject& o, Color c) {
  auto& img = o.addComponent<Image>();
  img.setColor(c);
  return img;
}

// The text gets a child object of its own that fills the parent. It is no raycast target, so
// presses on the words go to the control behind them.
Text& label(GameObject& parent, const std::string& name, const std::string& text, float size,
            TextAnchor align = TextAnchor::MiddleCenter, Color c = kInk) {
  GameObject& o = parent.addChild(name);
  o.addComponent<RectTransform>().stretchToParent();
  auto& t = o.addComponent<Text>();
  t.setText(text);
  t.fontSize = size;
  t.alignment = align;
  t.setColor(c);
  t.raycastTarget = false;
  return t;
}

// Up to three small, roughly square sprites of whatever atlas is loaded.
std::vector<std::string> pickSprites() {
  std::vector<std::string> out;
  for (auto& [name, s] : Atlas::instance().sprites()) {
    float w = s.rect.w, h = s.rect.h;
    // The size test comes before the ratio and keeps h from being zero. A 100 x 140 sprite passes
    // (0.71), a 100 x 150 one does not (0.67).
    if (w >= 80 && h >= 80 && w <= 420 && h <= 420 && w / h > 0.7f && w / h < 1.4f) out.push_back(name);
    if (out.size() == 3) break;
  }
  return out;
}

void buildWorld(Scene& scene, Text* status, int* topOrder) {
  // Drawn by sorting order, not by hierarchy: the middle one is on top.
  struct Spec {
    const char* name;
    Vec2 at;
    int order;
    Color tint;
  };
  const Spec specs[] = {{"Pink", {-2.6f, 5.6f}, 1, Color::fromBytes(255, 150, 190)},
                        {"Mint", {-1.5f, 5.2f}, 3, Color::fromBytes(140, 230, 200)},
                        {"Sky", {-0.4f, 5.6f}, 2, Color::fromBytes(140, 190, 255)}};
  auto names = pickSprites();
  GameObject& root = scene.createRoot("Stickers");
  for (size_t i = 0; i < 3; ++i) {
    GameObject& o = root.addChild(specs[i].name);
    o.transform().localPosition = {specs[i].at.x, specs[i].at.y, 0};
    auto& sr = o.addComponent<SpriteRenderer>();
    // The atlas may offer fewer than three fitting sprites; the remaining stickers then get none
    // set here.
    if (i < names.size()) sr.setSprite(names[i]);
    sr.sortingOrder = specs[i].order;
    sr.color = specs[i].tint;
    // The trigger area matches the picture, or is 1.5 world units square when there is no sprite.
    Vec2 size = sr.sprite ? sr.sprite->worldSize() : Vec2{1.5f, 1.5f};
    o.addComponent<BoxArea>().size = size;
    auto& d = o.addComponent<SampleDraggable>();
    d.status = status;
    d.topOrder = topOrder;
  }
  GameObject& zone = scene.createRoot("DropZone");
  zone.setTag("dropzone");
  zone.transform().localPosition = {3.0f, 5.4f, 0};
  zone.addComponent<BoxArea>().size = {3.2f, 2.6f};
}

void buildScene(Scene& scene) {
  Camera::main().backgroundColor = Color::fromBytes(252, 244, 248);
  GameObject& canvasObj = scene.createRoot("Canvas");
  Canvas::makeScreen(canvasObj);
  // Created before the widgets because their handlers capture it by reference.
  auto& ctl = canvasObj.addComponent<SampleController>();

  // Title with rich text.
  GameObject& title = ui(canvasObj, "Title", {0, 1760, 1080, 140});
  label(title, "Text", "<b>루미돌</b> 엔진 <color=#EC7096>샘플</color>", 76);

  // Where the world sprites can be dropped (the world area itself is "DropZone").
  GameObject& zone = ui(canvasObj, "DropZoneFrame", {720, 1280, 320, 260});
  panel(zone, Color::fromBytes(236, 112, 150, 60)).raycastTarget = false;
  label(zone, "Text", "놓는 곳", 40, TextAnchor::UpperCenter, kAccent);
  GameObject& statusObj = ui(canvasObj, "Status", {40, 1220, 1000, 60});
  Text& status = label(statusObj, "Text", "스티커를 끌어 보세요", 40, TextAnchor::MiddleLeft);
  // The status label has to exist by now, since each sticker keeps its address.
  buildWorld(scene, &status, &ctl.topOrder);

  // Controls panel.
  GameObject& controls = ui(canvasObj, "Controls", {40, 700, 1000, 500});
  panel(controls, kPanel).raycastTarget = false;

  GameObject& btn = ui(controls, "SampleButton", {30, 370, 440, 110});
  auto& btnImg = panel(btn, kAccent);
  auto& button = btn.addComponent<Button>();
  button.targetGraphic = &btnImg;
  label(btn, "Text", "눌러 보세요", 46, TextAnchor::MiddleCenter, Color::white());
  // The lambda holds a bare reference to ctl, so the connection is also given ctl's life token.
  button.onClick().connect([&ctl] { ctl.OnButton(); }, ctl.lifeToken());
  GameObject& clicks = ui(controls, "Clicks", {500, 370, 350, 110});
  ctl.clicksLabel = &label(clicks, "Text", "누른 횟수: 0", 44, TextAnchor::MiddleLeft);
  GameObject& badge = ui(controls, "Badge", {860, 385, 110, 80});
  panel(badge, Color::fromBytes(120, 200, 170)).raycastTarget = false;
  label(badge, "Text", "<b>OK</b>", 40, TextAnchor::MiddleCenter, Color::white());
  badge.SetActive(false);
  ctl.badge = &badge;

  // A toggle group: one size at a time.
  GameObject& sizes = ui(controls, "Sizes", {30, 240, 600, 110});
  auto& group = sizes.addComponent<ToggleGroup>();
  const char* sizeNames[] = {"S", "M", "L"};
  for (int i = 0; i < 3; ++i) {
    GameObject& t = ui(sizes, sizeNames[i], {i * 200.0f, 0, 180, 110});
    auto& bg = panel(t, kSoft);
    auto& toggle = t.addComponent<Toggle>();
    toggle.targetGraphic = &bg;
    GameObject& mark = ui(t, "Checkmark", {0, 0, 180, 110});
    // The mark covers the whole toggle, so the chosen size shows in the accent colour.
    toggle.graphic = &panel(mark, kAccent);
    mark.getComponent<Image>()->raycastTarget = false;
    label(t, "Text", sizeNames[i], 50, TextAnchor::MiddleCenter, kInk);
    // S starts switched on without an event; the size label below is given the matching text by
    // hand.
    toggle.setIsOnWithoutNotify(i == 0);
    toggle.setGroup(&group);
    toggle.onValueChanged().connect([&ctl](bool on) { ctl.OnSize(on); }, ctl.lifeToken());
  }
  GameObject& sizeText = ui(controls, "SizeLabel", {650, 240, 320, 110});
  ctl.sizeLabel = &label(sizeText, "Text", "크기: S", 44, TextAnchor::MiddleLeft);

  // A slider driving a fill bar.
  GameObject& sl = ui(controls, "Slider", {50, 140, 620, 60});
  panel(sl, kSoft);
  auto& slider = sl.addComponent<Slider>();
  GameObject& fillArea = sl.addChild("FillArea");
  fillArea.addComponent<RectTransform>().stretchToParent();
  GameObject& fill = fillArea.addChild("Fill");
  // Fill and Handle get no placement here beyond the handle's width of 50; the slider receives
  // them through fillRect and handleRect.
  slider.fillRect = &fill.addComponent<RectTransform>();
  panel(fill, Color::fromBytes(250, 170, 196)).raycastTarget = false;
  GameObject& handle = fillArea.addChild("Handle");
  auto& hrt = handle.addComponent<RectTransform>();
  hrt.setSizeDelta({50, 0});
  slider.handleRect = &hrt;
  slider.targetGraphic = &panel(handle, kAccent);
  GameObject& valueObj = ui(controls, "Value", {700, 130, 270, 80});
  ctl.valueLabel = &label(valueObj, "Text", "값 0.50", 44, TextAnchor::MiddleLeft);
  GameObject& bar = ui(controls, "Progress", {50, 50, 900, 50});
  panel(bar, kSoft).raycastTarget = false;
  GameObject& barFill = ui(bar, "Fill", {0, 0, 900, 50});
  ctl.progress = &panel(barFill, Color::fromBytes(120, 200, 170));
  // OnSlider changes the fill amount, not the rectangle, which needs the Filled type.
  ctl.progress->type = Image::Type::Filled;
  ctl.progress->raycastTarget = false;
  slider.onValueChanged().connect([&ctl](float v) { ctl.OnSlider(v); }, ctl.lifeToken());
  // Set after the handler is connected and after valueLabel and progress are filled in, because
  // OnSlider uses both unchecked.
  slider.setValue(0.5f);

  // A scrolled list in a grid.
  GameObject& view = ui(canvasObj, "List", {40, 330, 1000, 350});
  panel(view, kPanel);
  auto& scroll = view.addComponent<ScrollRect>();
  GameObject& content = view.addChild("Content");
  auto& crt = content.addComponent<RectTransform>();
  // Anchored at the top left of the view. Twelve items in two columns make six rows of 90 plus 20
  // spacing, and 20 of padding brings the height to 680, more than the view's 350, so there is
  // something to scroll. Changing the item count or cell size means changing this sum.
  crt.place({0, 1}, {0, 0}, {1000, 20 + 6 * 110.0f}, {0, 1});
  scroll.content = &crt;
  auto& grid = content.addComponent<GridLayoutGroup>();
  // Two cells of 470, the 20 between them and 20 on either side add up to the content's width of
  // 1000.
  grid.cellSize = {470, 90};
  grid.spacing = {20, 20};
  grid.padding = {20, 20, 20, 0};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 2;
  for (int i = 1; i <= 12; ++i) {
    GameObject& item = content.addChild("Item" + std::to_string(i));
    item.addComponent<RectTransform>();
    panel(item, i % 2 ? kSoft : Color::fromBytes(232, 240, 250));
    label(item, "Text", "항목 " + std::to_string(i), 40);
  }

  // A name field that opens the keyboard.
  GameObject& field = ui(canvasObj, "NameField", {40, 180, 1000, 120});
  auto& fieldImg = panel(field, Color::white());
  auto& fieldBtn = field.addComponent<Button>();
  fieldBtn.targetGraphic = &fieldImg;
  GameObject& fieldText = ui(field, "Label", {30, 0, 940, 120});
  ctl.nameLabel = &label(fieldText, "Text", "이름을 눌러 입력하세요", 44, TextAnchor::MiddleLeft);
  fieldBtn.onClick().connect([&ctl] { ctl.OnNameField(); }, ctl.lifeToken());
}

}  // namespace

void registerSampleScene() {
  // Hands over buildScene without calling it, so nothing is built at registration.
  SceneManager::registerPlainScene("EngineSample", buildScene);
}

}  // namespace eng
