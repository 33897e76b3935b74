// The dressing room, driven through the real game scene built headless.
#include <lumidoll/art/figure_layout.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/Scripts/girl2.h"
#include "tests/shell/ShellFixture.h"

using namespace eng;
namespace art = lumi::art;

namespace {

struct DressingTest : lumi::test::ShellTest {
  girl2* g = nullptr;
  void SetUp() override {
    ShellTest::SetUp();
    open("GameScene");
    g = GameObject::Find("GameManager")->getComponent<girl2>();
    ASSERT_TRUE(g);
    log.clear();
  }
  // What a press on a toggle does: it becomes the selection, then it turns on.
  void press(Toggle* t) {
    ASSERT_TRUE(t);
    EventSystem::current()->SetSelectedGameObject(&t->gameObject());
    t->setIsOn(true);
  }
  // Opens the panel that holds the toggle (only shown toggles take part in their group,
  // as for the player), then presses it.
  void pick(const ToggleArray& list, size_t k) {
    ASSERT_LT(k, list.size());
    GameObject* o = &list[k]->gameObject();
    while (o->parent() && o->parent() != g->itemList) o = o->parent();
    if (o->parent() == g->itemList && !o->activeSelf()) showPanel(static_cast<size_t>(o->siblingIndex()));
    press(list[k]);
  }
  SpriteRenderer* part(const std::string& name) {
    GameObject* o = find("Girl2/" + name);
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
  }
  void showPanel(size_t menu) {
    press(g->menuTgle[menu]);
    app->frames(1);
  }
};

}  // namespace

TEST_F(DressingTest, ADressGoesOnItsLayersAndHidesTheBodyPart) {
  showPanel(11);
  click("Canvas/GirlList2/itemList/panel11/dressList/DressGrid/item3");  // a real press
  EXPECT_EQ(part("Dress2")->sprite, g->Dresses[3]);
  EXPECT_EQ(part("DressEx2")->sprite, g->DressEx[3]);
  EXPECT_FALSE(find("Girl2/Dressbody2")->activeSelf());
  EXPECT_EQ(g->dressint, 3);
  EXPECT_TRUE(log.contains("3번째 자식입니다"));
  pick(g->alldresses, 0);
  EXPECT_TRUE(find("Girl2/Dressbody2")->activeSelf());
  pick(g->allshirt, 2);
  EXPECT_TRUE(find("Girl2/Shirtbody2")->activeSelf());
  pick(g->allshirt, 0);
  EXPECT_FALSE(find("Girl2/Shirtbody2")->activeSelf());
}

TEST_F(DressingTest, HairIsFoundByTheToggleName) {
  pick(g->allhair_F, 3);
  EXPECT_TRUE(log.contains("지금 선택된 헤어는3번째 자식입니다"));
  EXPECT_EQ(g->hairFint, 3);
  EXPECT_EQ(g->spriteHairF->sprite, g->Hair_F[3]);
  EXPECT_EQ(g->spriteHairGlare->sprite, g->Hairglare[3]);
}

TEST_F(DressingTest, SpecialItemsChangeTheirLayersDrawOrder) {
  struct Case {
    const char* category;
    int item;
    int order;
  };
  const Case cases[] = {{"back", 22, 41}, {"back", 23, 3},  {"back", 34, 41},  {"back", 35, 3},
                        {"extra", 20, 2}, {"extra", 41, 2}, {"extra", 21, 47}, {"extra", 42, 47},
                        {"blush", 25, 81}, {"blush", 26, 19}, {"blush", 24, 81}};
  for (const Case& c : cases) {
    std::string cat = c.category;
    if (cat == "back") {
      pick(g->allhair_B, static_cast<size_t>(c.item));
      EXPECT_EQ(g->spriteHairB->sortingOrder, c.order) << "back hair " << c.item;
      EXPECT_EQ(g->spriteHairBAcc->sortingOrder, c.order) << "back hair " << c.item;
    } else if (cat == "extra") {
      pick(g->allhair_Ex, static_cast<size_t>(c.item));
      EXPECT_EQ(g->spriteHairEx->sortingOrder, c.order) << "extra hair " << c.item;
      EXPECT_EQ(g->spriteHairExAcc->sortingOrder, c.order) << "extra hair " << c.item;
    } else {
      pick(g->allblush, static_cast<size_t>(c.item));
      EXPECT_EQ(part("Blush2")->sortingOrder, c.order) << "blush " << c.item;
    }
  }
}

TEST_F(DressingTest, TheHatDropsBehindTheHeadForTheSpecialHatsAndComesBack) {
  pick(g->allhat, 24);
  EXPECT_EQ(g->spriteHat->sortingOrder, 2);
  EXPECT_TRUE(g->hatlayerchange);
  pick(g->allhat, 5);
  EXPECT_EQ(g->spriteHat->sortingOrder, 77);
  EXPECT_FALSE(g->hatlayerchange);
  g->spriteHat->sortingOrder = 60;  // not set again while the hat is not lowered
  pick(g->allhat, 6);
  EXPECT_EQ(g->spriteHat->sortingOrder, 60);
  pick(g->allhat, 24);
  pick(g->allhat, 25);  // through 77 and lowered again in the same handler
  EXPECT_EQ(g->spriteHat->sortingOrder, 2);
  EXPECT_TRUE(g->hatlayerchange);
}

TEST_F(DressingTest, PatternsShowOneAtATimeAndPatternZeroShowsNone) {
  pick(g->allBGc, 3);
  EXPECT_TRUE(g->BGpattern[3]->activeSelf());
  pick(g->allBGc, 5);
  EXPECT_FALSE(g->BGpattern[3]->activeSelf());
  EXPECT_TRUE(g->BGpattern[5]->activeSelf());
  bool zero = g->BGpattern[0]->activeSelf();
  pick(g->allBGc, 0);
  for (size_t k = 1; k < g->BGpattern.size(); ++k) EXPECT_FALSE(g->BGpattern[k]->activeSelf()) << k;
  EXPECT_EQ(g->BGpattern[0]->activeSelf(), zero);
  EXPECT_EQ(g->BGpatternint, 0);
}

TEST_F(DressingTest, TheToggleGoingOffAndMenuButtonSelectionsChangeNothing) {
  const Sprite* before = part("Dress2")->sprite;
  EventSystem::current()->SetSelectedGameObject(&g->alldresses[4]->gameObject());
  g->DressOn(false);
  EXPECT_EQ(part("Dress2")->sprite, before);
  EXPECT_TRUE(log.lines().empty());
  EventSystem::current()->SetSelectedGameObject(&g->menuTgle[2]->gameObject());
  g->DressOn(true);
  g->BGcOn();
  EXPECT_EQ(part("Dress2")->sprite, before);
  EXPECT_EQ(g->dressint, 0);
  EXPECT_TRUE(log.lines().empty());
  EventSystem::current()->SetSelectedGameObject(nullptr);
  g->HairOn(true);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DressingTest, TheSkirtGoesOverOrUnderTheTop) {
  auto* sounds = Control::instance->sounds;
  g->TopchangeClick(true);
  EXPECT_EQ(g->spriteSkirt->sortingOrder, 35);
  EXPECT_EQ(g->spriteSkirtex->sortingOrder, 36);
  EXPECT_TRUE(sounds->isPlaying());
  app->seconds(1);
  g->TopchangeClick(false);
  EXPECT_EQ(g->spriteSkirt->sortingOrder, 30);
  EXPECT_EQ(g->spriteSkirtex->sortingOrder, 31);
  EXPECT_TRUE(sounds->isPlaying());
}

TEST_F(DressingTest, TheMenuShowsOnePanelAndTheColourButtonsThatGoWithIt) {
  auto panel = [&](size_t i) { return g->itemList->child(i)->activeSelf(); };
  showPanel(8);  // shirt
  EXPECT_TRUE(panel(8));
  EXPECT_TRUE(g->SCCBtn->activeSelf());
  EXPECT_TRUE(g->TopLChangeBtn->activeSelf());
  g->shirtcolorList->SetActive(true);
  showPanel(9);  // shirt -> skirt
  EXPECT_FALSE(panel(8));
  EXPECT_TRUE(panel(9));
  EXPECT_FALSE(g->SCCBtn->activeSelf());
  EXPECT_FALSE(g->shirtcolorList->activeSelf());
  EXPECT_TRUE(g->SKCCBtn->activeSelf());
  EXPECT_TRUE(g->TopLChangeBtn->activeSelf());
  EXPECT_FALSE(g->skirtcolorList->activeSelf());

  showPanel(0);
  g->haircolorList->SetActive(true);
  showPanel(2);  // hair -> hair: the open hair palette stays open
  EXPECT_TRUE(g->HCCBtn->activeSelf());
  EXPECT_TRUE(g->haircolorList->activeSelf());

  showPanel(13);  // -> shoes
  for (GameObject* b : {g->HCCBtn, g->SCCBtn, g->EyeCCBtn, g->SKCCBtn, g->OWCCBtn, g->BGCCBtn})
    EXPECT_FALSE(b->activeSelf()) << b->name();
  EXPECT_TRUE(g->ShoesExCBtn->activeSelf());
  EXPECT_FALSE(g->haircolorList->activeSelf());
  int shown = 0;
  for (size_t i = 0; i < g->itemList->childCount(); ++i) shown += panel(i);
  EXPECT_EQ(shown, 1);
}

TEST_F(DressingTest, StartUpSizesTheDressGridAndGrantsGrowIt) {
  auto bottom = [&](GameObject* grid) { return grid->getComponent<RectTransform>()->offsetMin().y; };
  EXPECT_EQ(g->Dresses.size(), 12u);
  EXPECT_FLOAT_EQ(bottom(g->DressGrid), -318);
  size_t toggles = g->alldresses.size();
  for (int grant : {1, 3, 7, 8}) g->Christmas_ItemGet(grant);
  EXPECT_EQ(g->Dresses.size(), 16u);
  EXPECT_EQ(g->DressEx.size(), 16u);
  EXPECT_EQ(g->alldresses.size(), toggles + 4);
  EXPECT_FLOAT_EQ(bottom(g->DressGrid), -674);
  // The granted dress is worn through its toggle like any other.
  pick(g->alldresses, 13);
  EXPECT_EQ(part("Dress2")->sprite, g->Event_Christmas_Sprite[3]);
  EXPECT_TRUE(log.contains("배열갯수12"));
  EXPECT_TRUE(log.contains("추가된 배열갯수13"));
}

TEST_F(DressingTest, TheStickerGrantAddsEightStickersAndShowsTheirToggles) {
  auto bottom = [&] { return g->StickerGrid->getComponent<RectTransform>()->offsetMin().y; };
  ASSERT_EQ(g->Sticker.size(), 10u);
  g->GridLayoutSizeChange(g->Sticker, g->StickerGrid);
  EXPECT_FLOAT_EQ(bottom(), 38);
  g->Christmas_ItemGet(4);
  EXPECT_EQ(g->Sticker.size(), 18u);
  EXPECT_FLOAT_EQ(bottom(), -674);
  for (int icon = 4; icon <= 11; ++icon) EXPECT_TRUE(g->Event_Christmas_Icon[icon]->activeSelf()) << icon;
  EXPECT_EQ(g->allsticker.size(), 18u);
  g->Christmas_ItemGet(9);
  EXPECT_TRUE(g->Event_Christmas_Icon[17]->activeSelf());
  EXPECT_EQ(g->Sticker.size(), 18u);
}

TEST_F(DressingTest, GrantsInAnyOrderKeepEachToggleOnItsOwnSprite) {
  g->Christmas_ItemGet(7);
  g->Christmas_ItemGet(1);
  pick(g->alldresses, 12);
  EXPECT_EQ(part("Dress2")->sprite, g->Event_Christmas_Sprite[6]);
  pick(g->alldresses, 13);
  EXPECT_EQ(part("Dress2")->sprite, g->Event_Christmas_Sprite[1]);
}

TEST_F(DressingTest, GridSizingLogsItsNumbers) {
  struct Case {
    int n;
    float bottom;
  };
  GameObject* grid = g->DressGrid;
  for (Case c : {Case{0, 750}, Case{5, 394}, Case{6, 38}, Case{12, -318}, Case{30, -1386}}) {
    log.clear();
    g->GridLayoutSizeChange(SpriteArray(static_cast<size_t>(c.n)), grid);
    EXPECT_FLOAT_EQ(grid->getComponent<RectTransform>()->offsetMin().y, c.bottom) << c.n;
    ASSERT_EQ(log.lines().size(), 4u);
  }
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"30", "6", "2136", "-1386"}));
}

TEST_F(DressingTest, HairTogglesMoveWithoutRunningTheirHandlers) {
  const Sprite* before = g->spriteHairB->sprite;
  g->LoadToggleOnFromInt(g->hair_B_List, 0, 7);
  EXPECT_FALSE(g->allhair_B[0]->isOn());
  EXPECT_TRUE(g->allhair_B[7]->isOn());
  EXPECT_EQ(g->spriteHairB->sprite, before);
  EXPECT_TRUE(log.lines().empty());
  g->LoadToggleOnFromInt(g->hair_B_List, 99, 3);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.containsPart("예외가 발생했습니다: "));
  EXPECT_FALSE(g->allhair_B[3]->isOn());  // the failed first step left the second undone
  EXPECT_TRUE(g->allhair_B[7]->isOn());
}

using DressingStartTest = lumi::test::ShellTest;

TEST_F(DressingStartTest, AHatToggleOnAtStartLowersTheHatBeforeAnyHandler) {
  app->engine().loadSceneNow("GameScene");  // built and awake; the start-up runs next frame
  GameObject* hat24 = find("Canvas/GirlList2/itemList/panel14/hatList/HatGrid/item24");
  ASSERT_TRUE(hat24);
  hat24->getComponent<Toggle>()->setIsOnWithoutNotify(true);
  app->frames(1);
  girl2* g = GameObject::Find("GameManager")->getComponent<girl2>();
  EXPECT_TRUE(g->hatlayerchange);
  EXPECT_EQ(g->spriteHat->sortingOrder, 2);
}

TEST_F(DressingTest, ADragOverTheItemsScrollsTheListAndNeverChangesTheOutfit) {
  showPanel(11);
  GameObject* cell = find("Canvas/GirlList2/itemList/panel11/dressList/DressGrid/item6");
  Vec2 start = cell->getComponent<RectTransform>()->canvasRect().center();
  Vec3 gridBefore = g->DressGrid->transform().position();
  const Sprite* before = part("Dress2")->sprite;
  app->pointerDown(start);
  app->frames(1);
  for (int i = 1; i <= 8; ++i) {
    app->pointerMove({start.x, start.y + i * 30.0f});
    app->frames(1);
  }
  app->pointerUp({start.x, start.y + 240});
  app->frames(2);
  EXPECT_GT(g->DressGrid->transform().position().y, gridBefore.y + 0.5f);  // scrolled up
  EXPECT_EQ(part("Dress2")->sprite, before);
  EXPECT_EQ(g->dressint, 0);
  EXPECT_FALSE(log.containsPart("번째 자식입니다"));
}

TEST_F(DressingTest, TintedListsShowTheirItemsInTheColourTheyAreWornIn) {
  struct Case {
    size_t menu;
    const char* item;    // an item's icon, from the item panel
    const char* button;  // the colour button of the panel
    const char* swatch;  // its palette's swatch
    Color worn;
  };
  const Case cases[] = {
      {9, "panel9/skirtList/SkirtGrid/item3", "SKCCBtn", "palettecolorlist_skirt/Viewport/Swatches/15",
       Color::fromBytes(130, 152, 215)},
      {2, "panel2/hair_B_List/HairBGrid/7", "HCCBtn", "palettecolorlist_hair/Viewport/Swatches/11",
       Color::fromBytes(50, 85, 95)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    showPanel(c.menu);
    auto* icon = find("Canvas/GirlList2/itemList/" + std::string(c.item) + "/Icon")->getComponent<Image>();
    ASSERT_TRUE(icon);
    click("Canvas/GirlList2/" + std::string(c.button));
    click("Canvas/GirlList2/colorlist/" + std::string(c.swatch));
    click("Canvas/GirlList2/" + std::string(c.button));
    app->frames(1);
    EXPECT_NEAR(icon->color().r, c.worn.r, 1e-3);
    EXPECT_NEAR(icon->color().g, c.worn.g, 1e-3);
    EXPECT_NEAR(icon->color().b, c.worn.b, 1e-3);
    EXPECT_EQ(icon->color().a, 1.0f);
  }
  // The picture for "nothing worn" keeps its own colours.
  auto* none = find("Canvas/GirlList2/itemList/panel9/skirtList/SkirtGrid/item0/Icon")->getComponent<Image>();
  EXPECT_EQ(none->color().r, 1.0f);
}
