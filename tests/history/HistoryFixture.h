#pragma once
// The game scene with its undo history and dice, and a full description of what the player
// sees of the look, read from the scene itself (not through the code under test), so that
// two moments can be compared exactly.
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/Scripts/ColorSlider.h"
#include "game/Scripts/OutfitDice.h"
#include "game/Scripts/OutfitHistory.h"
#include "game/Scripts/System/GameRandom.h"
#include "tests/stickers/StickerFixture.h"

namespace lumi::test {

struct HistoryTest : StickerTest {
  OutfitHistory* history = nullptr;
  OutfitDice* dice = nullptr;
  ColorSlider* picker = nullptr;

  void SetUp() override {
    seed = 2024;
    StickerTest::SetUp();
    if (HasFatalFailure()) return;
    eng::GameObject* tools = eng::GameObject::Find("OutfitTools");
    ASSERT_TRUE(tools);
    history = tools->getComponent<OutfitHistory>();
    dice = tools->getComponent<OutfitDice>();
    picker = g->gameObject().getComponent<ColorSlider>();
    ASSERT_TRUE(history && dice && picker);
    app->frames(1);
  }

  // Presses a palette swatch of a list (by its palette index).
  void pressSwatch(eng::GameObject* list, int index) {
    ASSERT_TRUE(list);
    for (eng::Toggle* t : list->getComponentsInChildren<eng::Toggle>(true))
      if (t->gameObject().name() == std::to_string(index)) {
        eng::EventSystem::current()->SetSelectedGameObject(&t->gameObject());
        t->setIsOn(true);
        return;
      }
    FAIL() << "no swatch " << index;
  }
  // Confirms a custom colour on picker board i, as its OK control does.
  void confirmCustom(int i, eng::Color c, void (girl2::*handler)()) {
    picker->selectColorBox[static_cast<size_t>(i)]->setColor(c);
    picker->Okbtn(i);
    (g->*handler)();
  }
  // Presses item k of an item list's grid (the first child of the list object), with its
  // panel shown as the player sees it.
  void pressItem(eng::GameObject* list, size_t k) {
    ASSERT_TRUE(list && list->child(0) && list->parent());
    size_t panel = static_cast<size_t>(list->parent()->siblingIndex());
    if (!g->menuTgle[panel]->isOn()) showMenu(panel);
    press(list->child(0), k);
  }

  // The lines where two descriptions differ, for a readable failure.
  static std::string diff(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string out, l, r;
    while (true) {
      bool more = static_cast<bool>(std::getline(x, l)),
           more2 = static_cast<bool>(std::getline(y, r));
      if (!more && !more2) break;
      if (!more) l = "<none>";
      if (!more2) r = "<none>";
      if (l != r) out += "\n  now:  " + l + "\n  want: " + r;
    }
    return out;
  }
  static std::string describe(const eng::Color& c) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.5f,%.5f,%.5f,%.5f)", c.r, c.g, c.b, c.a);
    return b;
  }
  static std::string describe(const eng::Vec3& p) {
    char b[64];
    std::snprintf(b, sizeof b, "(%.4f,%.4f)", p.x, p.y);
    return b;
  }
  static void layer(std::ostringstream& out, const eng::GameObject& o) {
    out << o.name() << (o.activeInHierarchy() ? " shown" : " hidden");
    if (auto* r = o.getComponent<eng::SpriteRenderer>())
      out << " " << (r->sprite ? r->sprite->name : "-") << " " << describe(r->color) << " "
          << r->sortingOrder;
    out << "\n";
  }

  // Everything of the look: every part of the figure, the background and its patterns, the
  // stickers and balloons, every toggle of the item and palette lists, the skirt switch, the
  // picker's remembered colours and boards, the sticker counter.
  std::string look() {
    std::ostringstream out;
    for (const auto& part : eng::GameObject::Find("Girl2")->children()) layer(out, *part);
    layer(out, g->spriteBackground->gameObject());
    for (eng::GameObject* p : g->BGpattern)
      out << p->name() << (p->activeSelf() ? " on\n" : " off\n");
    for (const auto& s : stickers()->children()) {
      if (s->pendingDestroy()) continue;
      out << "sticker " << describe(s->transform().position()) << " ";
      layer(out, *s);
    }
    for (const auto& b : balloons()->children()) {
      if (b->pendingDestroy()) continue;
      out << "balloon " << describe(b->transform().position()) << " "
          << b->child(0)->getComponent<eng::Text>()->text() << " ";
      layer(out, *b);
    }
    for (eng::GameObject* root : {g->itemList, g->colorlist}) {
      out << root->name() << " toggles on:";
      for (eng::Toggle* t : root->getComponentsInChildren<eng::Toggle>(true))
        if (t->isOn())
          out << " " << t->gameObject().parent()->name() << "/" << t->gameObject().name();
      out << "\n";
    }
    out << "top layer " << g->TopLayerChangeToggle->isOn() << " hat lowered " << g->hatlayerchange
        << "\n";
    for (int t = 0; t < 8; ++t)
      out << "picker " << t << " " << describe(picker->rememberedColor(t)) << "\n";
    for (eng::GameObject* bd : g->colorSliderObj)
      if (bd) out << bd->name() << (bd->activeSelf() ? " open\n" : " closed\n");
    out << "stickers counted " << control().stickercount << " balloons " << control().balloncount
        << "\n";
    return out.str();
  }
};

}  // namespace lumi::test
