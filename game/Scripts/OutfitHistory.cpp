/*
 * Captures the dressed figure as a DressingLook, puts such a look back, and drives undo and redo
 * with the two. The component takes its first look in the first Update that has a room, and until
 * then Commit, Undo and Redo do nothing. After that, each frame handles the shortcuts, commits any
 * change while the pointer is up, and refreshes the buttons. Undo and Redo commit first, then hand
 * the chosen step to walk, which applies it and signals the change.
 */
#include "game/Scripts/OutfitHistory.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/ColorSlider.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/girl2.h"

using namespace eng;

namespace lumi {
namespace {

// Children already marked for destruction are passed over. They can still be in the list after
// removeAll, and counting them would mix removed stickers or balloons with the new ones.
template <class F>
void forPlaced(GameObject* parent, F&& f) {
  if (!parent) return;
  for (const auto& child : parent->children())
    if (!child->pendingDestroy()) f(*child);
}

const Sprite* spriteOf(const GameObject* obj) {
  const auto* r = obj ? obj->getComponent<SpriteRenderer>() : nullptr;
  return r ? r->sprite : nullptr;
}

Text* labelOf(GameObject& balloon) {
  GameObject* first = balloon.child(0);
  return first ? first->getComponent<Text>() : nullptr;
}

// A balloon does not store its kind, so it is found by comparing its sprite with each prefab's.
// The first match wins, and a sprite that matches none counts as kind 0.
int balloonKind(const girl2& room, const GameObject& balloon) {
  const Sprite* s = spriteOf(&balloon);
  for (size_t k = 0; k < room.BalloonPrefabs.size(); ++k)
    if (spriteOf(room.BalloonPrefabs[k]) == s) return static_cast<int>(k);
  return 0;
}

std::vector<GameObject*> placed(GameObject* parent) {
  std::vector<GameObject*> out;
  forPlaced(parent, [&](GameObject& o) { out.push_back(&o); });
  return out;
}

void removeAll(GameObject* parent) {
  forPlaced(parent, [](GameObject& o) { GameObject::Destroy(&o); });
}

// The balloons of a look, made again when they differ from the placed ones.
void putBalloons(girl2& room, const std::vector<PlacedBalloon>& balloons,
                 const std::vector<PlacedBalloon>& now) {
  // Equal lists leave the placed balloons untouched. Any difference, even one changed text,
  // rebuilds them all.
  if (balloons == now || !room.BalloonParent) return;
  removeAll(room.BalloonParent);
  for (const PlacedBalloon& b : balloons) {
    // A kind with no prefab is logged and skipped, so the other balloons of the step still appear.
    if (b.kind < 0 || b.kind >= static_cast<int>(room.BalloonPrefabs.size()) ||
        !room.BalloonPrefabs[static_cast<size_t>(b.kind)]) {
      Log::error("되돌리기: " + std::to_string(b.kind) + "번 말풍선이 없어 건너뜁니다");
      continue;
    }
    GameObject& copy = GameObject::Instantiate(*room.BalloonPrefabs[static_cast<size_t>(b.kind)],
                                               room.BalloonParent);
    copy.transform().setPosition(b.position);
    copy.transform().localScale = {1, 1, 1};
    copy.SetActive(true);
    if (Text* label = labelOf(copy)) label->setText(b.text);
  }
  if (Control::instance()) Control::instance()->balloncount = static_cast<int>(balloons.size());
}

}  // namespace

// stickerOrders runs parallel to the placed stickers in child order. A sticker without a renderer
// still adds a 0, so that later entries keep their positions. Without a picker, the remembered
// colours stay at their defaults.
DressingLook captureLook(const girl2& room, const ColorSlider* picker) {
  DressingLook look;
  look.outfit = room.captureOutfit();
  forPlaced(room.stickerParent, [&](GameObject& s) {
    const auto* r = s.getComponent<SpriteRenderer>();
    look.stickerOrders.push_back(r ? r->sortingOrder : 0);
  });
  if (Control::instance()) look.stickercount = Control::instance()->stickercount;
  forPlaced(room.BalloonParent, [&](GameObject& b) {
    Text* label = labelOf(b);
    look.balloons.push_back(
        {balloonKind(room, b), b.transform().position(), label ? label->text() : std::string{}});
  });
  if (picker)
    for (int t = 0; t < 8; ++t) look.picker[static_cast<size_t>(t)] = picker->rememberedColor(t);
  return look;
}

// The present look is captured before anything changes, because it decides which stickers and
// balloons may stay. The stored step is not altered: the sticker list is emptied only in a local
// copy of the outfit.
void applyLook(girl2& room, ColorSlider* picker, const DressingLook& look) {
  const DressingLook now = captureLook(room, picker);
  Outfit outfit = look.outfit;
  // Stickers already in place stay; otherwise they are made again, as a closet load does.
  const bool sameStickers = outfit.stickers == now.outfit.stickers;
  if (sameStickers) {
    // With an empty list applyOutfit has no stickers to add, so those already in place are not
    // doubled.
    outfit.stickers.clear();
  } else {
    removeAll(room.stickerParent);
    if (Control::instance()) Control::instance()->stickercount = 0;
  }
  room.applyOutfit(outfit);
  // Read after applyOutfit so that newly made stickers are included. Orders are matched by
  // position, and the loop stops at the shorter of the two lists.
  std::vector<GameObject*> stickers = placed(room.stickerParent);
  for (size_t k = 0; k < stickers.size() && k < look.stickerOrders.size(); ++k)
    if (auto* r = stickers[k]->getComponent<SpriteRenderer>())
      r->sortingOrder = look.stickerOrders[k];
  // Set after applyOutfit, so the step's counter is the one that remains.
  if (Control::instance()) Control::instance()->stickercount = look.stickercount;
  putBalloons(room, look.balloons, now.balloons);  // the palettes are marked by applyOutfit
  if (picker)
    for (int t = 0; t < 8; ++t) picker->setRememberedColor(t, look.picker[static_cast<size_t>(t)]);
}

}  // namespace lumi

// ---- the history component ----

void OutfitHistory::Start() {
  if (undoBtn) undoBtn->onClick().connect([this] { Undo(); }, lifeToken());
  if (redoBtn) redoBtn->onClick().connect([this] { Redo(); }, lifeToken());
}

void OutfitHistory::Update() {
  if (!room) return;
  if (!started_) {
    // The first frame of the scene: the look the player starts from.
    history_.reset(lumi::captureLook(*room, picker));
    started_ = true;
  } else {
    shortcuts();
    // Shortcuts run before this, and nothing is committed while the button is down, so the stages
    // of a drag do not become steps.
    if (!Input::GetMouseButton(0)) Commit();
  }
  showButtons();
}

// Compares the figure with the current step. A visible difference is recorded and signalled;
// otherwise the step is only amended, without a signal, so calling this every frame adds no steps.
void OutfitHistory::Commit() {
  if (!room || !started_) return;
  lumi::DressingLook look = lumi::captureLook(*room, picker);
  if (look.sameLook(history_.now())) {
    history_.amend(std::move(look));  // the picker's memory and the counter follow along
    return;
  }
  history_.record(std::move(look));
  changed_.emit();
}

void OutfitHistory::Undo() {
  if (!started_) return;
  // For example, with steps A and B and an unrecorded change C on the figure, C is recorded first
  // and the undo returns to B. Without this it would go to A and C would be lost.
  Commit();  // a change not yet made a step becomes one first, so that undo takes it back
  if (!history_.canUndo()) return;
  walk(history_.undo());
  Log::info("되돌리기: 남은 " + std::to_string(history_.undoCount()) + "단계");
}

void OutfitHistory::Redo() {
  if (!started_) return;
  // An unrecorded change becomes a new step here, which drops the redo steps, so the check below
  // then finds nothing to redo.
  Commit();
  if (!history_.canRedo()) return;
  walk(history_.redo());
  Log::info("다시 하기: 남은 " + std::to_string(history_.redoCount()) + "단계");
}

// Buttons are refreshed at once rather than at the next Update, and listeners are told only after
// the figure shows the new look.
void OutfitHistory::walk(const lumi::DressingLook* to) {
  if (!to || !room) return;
  lumi::applyLook(*room, picker, *to);
  lumi::playButtonSound();
  showButtons();
  changed_.emit();
}

void OutfitHistory::shortcuts() {
  // Only while the dressing room's buttons are there, and not while a text is typed or
  // something is held.
  if (!undoBtn || !undoBtn->gameObject().activeInHierarchy() || TouchScreenKeyboard::isOpen() ||
      Input::GetMouseButton(0))
    return;
  // Each listed press walks one step, so several presses in the same list are all carried out in
  // order.
  for (const Input::KeyPress& p : Input::keyPresses()) {
    if (!p.control) continue;
    if (p.key == KeyCode::Z && !p.shift)
      Undo();
    else if ((p.key == KeyCode::Z && p.shift) || p.key == KeyCode::Y)
      Redo();
  }
}

void OutfitHistory::showButtons() {
  if (undoBtn) undoBtn->setInteractable(history_.canUndo());
  if (redoBtn) redoBtn->setInteractable(history_.canRedo());
}
