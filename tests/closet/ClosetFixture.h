#pragma once
// The game scene with its closet: the real "GameScene", built headless, its record reached
// through the store, and helpers to read the dressed figure and the preview figures.
#include <random>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/DataController.h"
#include "game/closet/ClosetRecord.h"
#include "tests/palette/PaletteFixture.h"

namespace lumi::test {

struct ClosetTest : PaletteTest {
  void SetUp() override {
    PaletteTest::SetUp();
    openRoom();
    log.clear();
  }

  GameData& data() { return DataController::Instance().gameData(); }

  eng::SpriteRenderer* previewPart(int slot, const std::string& name) {
    eng::GameObject* o = g->slotAvatar.at(static_cast<size_t>(slot))->findChild(name);
    return o ? o->getComponent<eng::SpriteRenderer>() : nullptr;
  }
  std::string spriteName(const eng::SpriteRenderer* r) {
    return r && r->sprite ? r->sprite->name : "";
  }

  // What the load confirmation does before a load: the placed stickers go, the counter is 0.
  void clearStickers() {
    for (const auto& s : g->stickerParent->children()) eng::GameObject::Destroy(s.get());
    control().stickercount = 0;
    app->frames(1);
  }
  // The placed stickers still in the scene.
  std::vector<eng::GameObject*> stickers() {
    std::vector<eng::GameObject*> out;
    for (const auto& s : g->stickerParent->children())
      if (!s->pendingDestroy()) out.push_back(s.get());
    return out;
  }

  // An outfit every catalogue holds, with every item 0 and palette colours.
  static Outfit plainOutfit() {
    Outfit o;
    o.colors = {OutfitColor{18}, {4}, {0}, {19}, {girl2::kNoEyeColor}, {0}, {41}, {0}};
    return o;
  }

  // Each item index of an outfit with the number of items its category has: its first
  // layer's catalogue, as the wardrobe's row names it (the pattern: its pattern objects).
  std::vector<std::pair<int Outfit::*, int>> itemCounts() const {
    std::vector<std::pair<int Outfit::*, int>> out;
    for (int c = 0; c < lumi::wardrobe::kCategoryCount; ++c) {
      const lumi::wardrobe::Row& r = lumi::wardrobe::row(c);
      size_t n = r.layerCount() == 0 ? g->BGpattern.size()
                                     : g->catalogueNamed(r.layers[0].catalogue)->size();
      out.emplace_back(Outfit::itemFields()[static_cast<size_t>(c)].outfit, static_cast<int>(n));
    }
    return out;
  }

  // A random outfit of the catalogues' items, palette and custom colours, the skirt over or
  // under the top and 0 to 20 stickers. Custom colours are whole 0-255 steps, the precision
  // the figure is compared in.
  Outfit randomOutfit(std::mt19937& rng) {
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    Outfit o;
    for (auto [field, n] : itemCounts()) o.*field = pick(n);
    for (int t = 0; t < 8; ++t) {
      OutfitColor& c = o.colors[static_cast<size_t>(t)];
      if (pick(3) == 0) {
        c.index = girl2::kCustomColor;
        c.custom = eng::Color::fromBytes(pick(256), pick(256), pick(256));
      } else if (t == kEyes && pick(4) == 0) {
        c.index = girl2::kNoEyeColor;
      } else {
        c.index = pick(girl2::kPaletteSize);
      }
    }
    o.SkirtSortingOrderint = pick(2) ? 35 : 30;
    std::uniform_real_distribution<float> coord(-4.0f, 4.0f);
    for (int k = pick(21); k > 0; --k)
      o.stickers.push_back(
          {pick(static_cast<int>(g->Sticker.size())), {coord(rng), coord(rng), 0}});
    return o;
  }
};

}  // namespace lumi::test
