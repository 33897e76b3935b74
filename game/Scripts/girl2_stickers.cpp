// Stickers and speech balloons: a new one from the sticker or balloon list, placed at the
// world origin over the picture. Dragging, deleting and balloon text live on the placed
// copies (MouseDrag, MouseDragBalloon, TextInput).
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/girl2.h"

using namespace eng;

namespace {

// A copy of a template at the world origin under parent (keeping that world position).
GameObject& placeCopy(const GameObject& prefab, GameObject* parent) {
  GameObject& copy = GameObject::Instantiate(prefab, parent);
  copy.transform().setPosition({0, 0, 0});
  return copy;
}

}  // namespace

void girl2::StickerOn() {
  GameObject* pressed = pressedItem();
  Control* c = Control::instance();
  if (!pressed || !c) return;
  int index = pressed->siblingIndex();
  if (index >= static_cast<int>(Sticker.size()) || !StickerPrefab || !stickerParent) {
    Log::error("there is no sticker " + std::to_string(index) + " to place");
    return;
  }
  ++c->stickercount;
  GameObject& sticker = placeCopy(*StickerPrefab, stickerParent);
  if (auto* r = sticker.getComponent<SpriteRenderer>()) {
    r->sprite = Sticker[static_cast<size_t>(index)];
    r->sortingOrder = c->stickercount;
  }
  c->PlayButtonSd();
  CheckPoints();
}

void girl2::BalloonOn() {
  GameObject* pressed = pressedItem();
  Control* c = Control::instance();
  if (!pressed || !c) return;
  int kind = pressed->siblingIndex();
  if (kind >= static_cast<int>(BalloonPrefabs.size()) ||
      !BalloonPrefabs[static_cast<size_t>(kind)] || !BalloonParent) {
    Log::error("there is no balloon " + std::to_string(kind) + " to place");
    return;
  }
  ++c->balloncount;
  GameObject& balloon = placeCopy(*BalloonPrefabs[static_cast<size_t>(kind)], BalloonParent);
  balloon.transform().localScale = {1, 1, 1};
  balloon.SetActive(true);
  c->PlayButtonSd();
  CheckPoints();
}
