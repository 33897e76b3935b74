// The dressing room, driven through the real game scene built headless.
#include <lumidoll/art/figure_layout.h>

#include <functional>

#include "engine/backend/sdl/SdlFrame.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "game/Scripts/girl2.h"
#include "game/wardrobe/Wardrobe.h"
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
  // The screen as the last frames left it, against the whole frame drawn afresh.
  void expectSameAsWholeFrame(const std::string& what) {
    auto* frame = SdlFrame::current();
    ASSERT_TRUE(frame);
    CapturedImage partial = app->capture();
    frame->invalidate();
    app->frames(1);
    CapturedImage whole = app->capture();
    ASSERT_EQ(partial.rgb.size(), whole.rgb.size());
    size_t differing = 0;
    for (size_t i = 0; i < whole.rgb.size(); ++i) differing += partial.rgb[i] != whole.rgb[i];
    EXPECT_EQ(differing, 0u) << what;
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

// Every item list, pressed as a player would: each of its layers shows that entry of its
// catalogue, the index the closet keeps follows, and the list's log line is written.
TEST_F(DressingTest, EveryListWearsItsItemOnEachOfItsLayers) {
  struct Case {
    ToggleArray girl2::*toggles;
    int girl2::*index;
    std::vector<std::pair<const char*, SpriteArray girl2::*>> layers;  // part object, catalogue
    bool hair;                                                         // the hair's log line
  };
  // clang-format off
  const Case cases[] = {
      {&girl2::allhair_F, &girl2::hairFint, {{"HairFront2", &girl2::Hair_F}, {"HairFrontAcc2", &girl2::Hair_F_Acc}, {"Hairglare2", &girl2::Hairglare}}, true},
      {&girl2::allhair_S, &girl2::hairSint, {{"HairSide2", &girl2::Hair_S}, {"HairSideAcc2", &girl2::Hair_S_Acc}}, true},
      {&girl2::allhair_B, &girl2::hairBint, {{"HairBack2", &girl2::Hair_B}, {"HairBackAcc2", &girl2::Hair_B_Acc}}, true},
      {&girl2::allhair_Ex, &girl2::hairEint, {{"HairExtra2", &girl2::Hair_Ex}, {"HairExtraAcc2", &girl2::Hair_Ex_Acc}}, true},
      {&girl2::alleyebrows, &girl2::eyebrowsint, {{"Eyebrows2", &girl2::Eyebrows}}, false},
      {&girl2::alleyes, &girl2::eyesint, {{"Eyes2", &girl2::Eyes}, {"EyesColor2", &girl2::EyesColor}, {"EyesHighLight2", &girl2::EyesHighLight}}, false},
      {&girl2::allmouth, &girl2::mouthint, {{"Mouth2", &girl2::Mouth}}, false},
      {&girl2::allblush, &girl2::blushint, {{"Blush2", &girl2::Blush}}, false},
      {&girl2::allshirt, &girl2::shirtint, {{"Shirt2", &girl2::Shirt}, {"Shirtextra2", &girl2::Shirtextra}}, false},
      {&girl2::allskirt, &girl2::skirtint, {{"Skirt2", &girl2::Skirt}, {"Skirtextra2", &girl2::Skirtextra}}, false},
      {&girl2::allouterwear, &girl2::outerwearint, {{"OuterWear2", &girl2::OuterWear}, {"OuterExtra2", &girl2::OuterExtra}}, false},
      {&girl2::alldresses, &girl2::dressint, {{"Dress2", &girl2::Dresses}, {"DressEx2", &girl2::DressEx}}, false},
      {&girl2::allsocks, &girl2::socksint, {{"Socks2", &girl2::Socks}}, false},
      {&girl2::allshoes, &girl2::shoesint, {{"Shoe2", &girl2::Shoes}, {"ShoeEx2", &girl2::ShoesEx}}, false},
      {&girl2::allhat, &girl2::hatint, {{"Hat2", &girl2::Hat}}, false},
      {&girl2::allglasses, &girl2::glassesint, {{"Glasses2", &girl2::Glasses}}, false},
      {&girl2::allears, &girl2::earsint, {{"Ear2", &girl2::Ears}}, false},
      {&girl2::allnecks, &girl2::necksint, {{"Neck2", &girl2::Necks}}, false},
      {&girl2::allbags, &girl2::bagint, {{"Bag2", &girl2::Purses}}, false},
  };
  // clang-format on
  // Every category with item layers has its case here: a category added to the wardrobe
  // without one is caught.
  for (int cat = 0; cat < lumi::wardrobe::kCategoryCount; ++cat) {
    if (lumi::wardrobe::row(cat).layerCount() == 0) continue;  // the pattern: its own test
    bool covered = false;
    for (const Case& c : cases) covered = covered || &(g->*c.index) == &g->itemIndex(cat);
    EXPECT_TRUE(covered) << lumi::wardrobe::row(cat).key << " has no case";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers.front().first);
    const int k = 2;
    log.clear();
    pick(g->*c.toggles, k);
    EXPECT_EQ(g->*c.index, k);
    for (const auto& [name, catalogue] : c.layers) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(part(name));
      EXPECT_EQ(part(name)->sprite, (g->*catalogue)[k]);
    }
    EXPECT_TRUE(log.contains(c.hair ? "지금 선택된 헤어는2번째 자식입니다" : "2번째 자식입니다"));
  }
}

// The wardrobe's rows name the figure's parts and the art's catalogues by their names: each
// name must be a part of the live figure and of every slot's preview figure (which has no
// shoe detail), and a catalogue the art holds, or that layer is never drawn.
TEST_F(DressingTest, EveryWardrobeRowNamesPartsTheFiguresHave) {
  GameObject* preview = find("ClosetCanvas/closetBd/Frame/ClosetSlotP0/slotObj0/slotAvatar0");
  ASSERT_TRUE(preview);
  for (const lumi::wardrobe::Row& r : lumi::wardrobe::kRows) {
    SCOPED_TRACE(r.key);
    for (size_t l = 0; l < r.layerCount(); ++l) {
      const lumi::wardrobe::Layer& layer = r.layers[l];
      SCOPED_TRACE(layer.part);
      EXPECT_TRUE(part(layer.part));
      if (std::string_view(layer.part) != "ShoeEx2") {
        EXPECT_TRUE(preview->findChild(layer.part)) << "not on the preview figure";
      }
      ASSERT_TRUE(g->catalogueNamed(layer.catalogue));
      EXPECT_FALSE(g->catalogueNamed(layer.catalogue)->empty()) << layer.catalogue;
    }
    if (r.body.part) {
      EXPECT_TRUE(find(std::string("Girl2/") + r.body.part)) << r.body.part;
    }
  }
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
  auto* sounds = Control::instance()->sounds;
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

namespace {

// Scrolls the cell's list until the cell lies inside the visible area and presses it for real.
void pressCell(DressingTest& t, GameObject* cell) {
  ASSERT_TRUE(cell && cell->activeInHierarchy());
  GameObject* list = cell->parent()->parent();
  auto* scroll = list->getComponent<ScrollRect>();
  ASSERT_TRUE(scroll);
  Rect view = list->getComponent<RectTransform>()->canvasRect();
  bool visible = false;
  for (int step = 0; step <= 40 && !visible; ++step) {
    scroll->setVerticalNormalizedPosition(1.0f - step / 40.0f);
    t.app->frames(1);
    Rect r = cell->getComponent<RectTransform>()->canvasRect();
    visible = view.contains(r.center() + Vec2{0, r.h / 3}) && view.contains(r.center() - Vec2{0, r.h / 3});
  }
  ASSERT_TRUE(visible) << cell->name() << " is never inside its list";
  t.app->click(cell->getComponent<RectTransform>()->canvasRect().center());
}

}  // namespace

TEST_F(DressingTest, EveryGrantedItemIsWornThroughARealPress) {
  struct Case {
    int grant;
    int icon;
    size_t menu;
    const char* part;  // the figure's layer that shows it; null: a placed sticker or the pattern
    int entry;         // its entry of Event_Christmas_Sprite
  };
  const Case cases[] = {
      {0, 0, 14, "Hat2", 0},    {1, 1, 11, "Dress2", 1},  {2, 2, 13, "Shoe2", 2},
      {3, 3, 11, "Dress2", 3},  {4, 4, 19, nullptr, 13},  {4, 5, 19, nullptr, 14},
      {4, 6, 19, nullptr, 15},  {4, 7, 19, nullptr, 16},  {4, 8, 19, nullptr, 17},
      {4, 9, 19, nullptr, 18},  {4, 10, 19, nullptr, 19}, {4, 11, 19, nullptr, 20},
      {5, 12, 14, "Hat2", 4},   {5, 13, 7, "Blush2", 5},  {6, 14, 17, "Neck2", 21},
      {7, 15, 11, "Dress2", 6}, {8, 16, 11, "Dress2", 7}, {9, 17, 21, nullptr, -1}};
  for (int grant = 0; grant <= 9; ++grant) g->Christmas_ItemGet(grant);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    showPanel(c.menu);
    GameObject* cell = g->Event_Christmas_Icon[static_cast<size_t>(c.icon)];
    size_t stickers = g->stickerParent->childCount();
    pressCell(*this, cell);
    app->frames(1);
    if (c.part) {
      EXPECT_EQ(part(c.part)->sprite, g->Event_Christmas_Sprite[static_cast<size_t>(c.entry)]);
    } else if (c.entry >= 0) {
      ASSERT_EQ(g->stickerParent->childCount(), stickers + 1);
      GameObject* placed = g->stickerParent->child(g->stickerParent->childCount() - 1);
      EXPECT_EQ(placed->getComponent<SpriteRenderer>()->sprite,
                g->Event_Christmas_Sprite[static_cast<size_t>(c.entry)]);
    } else {
      EXPECT_TRUE(g->BGpattern[static_cast<size_t>(art::kPatternEventItem)]->activeSelf());
    }
  }
}

TEST_F(DressingTest, ATogglePlacedAfterRepeatedGrantsStandsForItsOwnSprite) {
  // Grant 5 twice appends its hat twice before grant 0's hat, and grant 1 twice its dress
  // twice before grant 3's: the later toggles must stand for the later entries.
  for (int grant : {5, 5, 0, 1, 1, 3, 2, 2, 6, 6, 6}) g->Christmas_ItemGet(grant);
  struct Case {
    int icon;
    size_t menu;
    const char* part;
    int entry;
  };
  for (Case c : {Case{12, 14, "Hat2", 4}, Case{0, 14, "Hat2", 0}, Case{1, 11, "Dress2", 1}, Case{3, 11, "Dress2", 3},
                 Case{2, 13, "Shoe2", 2}, Case{14, 17, "Neck2", 21}}) {
    SCOPED_TRACE(c.icon);
    showPanel(c.menu);
    pressCell(*this, g->Event_Christmas_Icon[static_cast<size_t>(c.icon)]);
    app->frames(1);
    EXPECT_EQ(part(c.part)->sprite, g->Event_Christmas_Sprite[static_cast<size_t>(c.entry)]);
  }
}

// Every point of every item cell in view takes its own presses: no button lies over a cell.
// On a window taller than the canvas the item lists go on into the bar below it: a cell that
// lies past the canvas's bottom edge is drawn there and worn by a press there.
TEST_F(DressingTest, ItemListsCarryOnIntoTheBarBelowATallCanvas) {
  restartAt(540, 1200);
  open("GameScene");
  g = GameObject::Find("GameManager")->getComponent<girl2>();
  click("Canvas/GirlList2/menuBar/menuList/menu11");
  app->frames(2);
  const Rect canvas = Viewport::canvasRectInWindow();
  ASSERT_GT(canvas.y, 1) << "the window has bars above and below the canvas";
  const float bottom = canvas.y + canvas.h;
  GameObject* cell = nullptr;
  for (size_t k = 0; k < g->DressGrid->childCount() && !cell; ++k) {
    GameObject* c = g->DressGrid->child(k);
    Rect r = c->getComponent<RectTransform>()->windowRect();
    if (c->activeSelf() && r.y < bottom && r.y + r.h > bottom + 20) cell = c;
  }
  ASSERT_TRUE(cell) << "a row of cells crosses the canvas's bottom edge";
  Rect r = cell->getComponent<RectTransform>()->windowRect();
  Vec2 inBar{r.x + r.w / 2, bottom + 10};
  // Drawing and presses share one clip, so a hit there is a cell drawn there.
  GameObject* hit = EventSystem::current()->raycast(inBar);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit == cell || hit->parent() == cell) << hit->name();
  const Vec2 at = Viewport::windowToCanvas(inBar);  // the app's pointer takes canvas units
  app->pointerDown(at);
  app->frames(1);
  app->pointerUp(at);
  app->frames(2);
  EXPECT_EQ(g->dressint, int(cell->siblingIndex()));
}

TEST_F(DressingTest, NothingCoversAnItemCell) {
  showPanel(19);
  click("Canvas/GirlList2/itemList/panel19/stickerList/StickerGrid/item1");  // shows the reset button
  ASSERT_TRUE(g->BGitemresetBtn->activeInHierarchy());
  for (size_t menu = 0; menu < g->menuTgle.size(); ++menu) {
    showPanel(menu);
    GameObject* panel = g->itemList->child(menu);
    GameObject* list = panel->child(0);
    GameObject* grid = list->child(0);
    Rect view = list->getComponent<RectTransform>()->canvasRect();
    int checked = 0;
    for (size_t k = 0; k < grid->childCount(); ++k) {
      GameObject* cell = grid->child(k);
      if (!cell->activeInHierarchy()) continue;
      Rect r = cell->getComponent<RectTransform>()->canvasRect();
      if (!view.contains({r.x, r.y}) || !view.contains({r.x + r.w - 1, r.y + r.h - 1})) continue;
      ++checked;
      for (int u = 0; u <= 8; ++u)
        for (int v = 0; v <= 8; ++v) {
          Vec2 p{r.x + 2 + (r.w - 4) * u / 8, r.y + 2 + (r.h - 4) * v / 8};
          GameObject* hit = EventSystem::current()->raycast(Viewport::canvasToWindow(p));
          GameObject* up = hit;
          while (up && up != cell) up = up->parent();
          EXPECT_EQ(up, cell) << panel->name() << "/" << cell->name() << " at " << p.x << "," << p.y
                              << " is covered by " << (hit ? hit->name() : "nothing");
        }
    }
    EXPECT_GT(checked, 0) << panel->name();
  }
}

// Opening a gift box shows what it gave, by name and with the tab it is found in, until the
// card is closed; the box stays marked as opened.
TEST_F(DressingTest, AnOpenedGiftBoxShowsItsGiftAndLooksOpened) {
  Control& c = *Control::instance();
  c.ShowEventXmasUI(false);
  app->frames(1);
  struct Case {
    int grant;
    const Sprite* picture;
    const char* name;
    const char* where;
  };
  auto said = [](GameObject* card, const char* child) {
    return card->findChild(child)->getComponent<Text>()->text();
  };
  for (Case k : {Case{1, g->Event_Christmas_Sprite[1], "산타 원피스", "'원피스' 탭에 들어 있어요"},
                 Case{4, g->Event_Christmas_Sprite[13], "크리스마스 스티커 8개",
                      "'스티커' 탭에 들어 있어요"}}) {
    SCOPED_TRACE(k.grant);
    click("//EventXmasBd/Frame/Grants/GrantBtn" + std::to_string(k.grant));
    GameObject* card = find("//EventXmasBd/Frame/GiftCard");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->activeInHierarchy());
    EXPECT_EQ(card->findChild("Picture/Icon")->getComponent<Image>()->sprite(), k.picture);
    EXPECT_EQ(said(card, "Name"), k.name);
    EXPECT_EQ(said(card, "Where"), k.where);
    EXPECT_TRUE(find("//EventXmasBd/Frame/Grants/GrantBtn" + std::to_string(k.grant) + "/Opened"));
    app->seconds(3.0);
    EXPECT_TRUE(card->activeSelf()) << "the card waits for the player";
    click("//EventXmasBd/Frame/GiftCard/CloseBtn");
    EXPECT_FALSE(card->activeSelf());
    EXPECT_TRUE(c.EventXmasBd->activeSelf()) << "closing the card leaves the boxes open";
  }
  EXPECT_FALSE(GameObject::Find("GrantBtn0")->findChild("Opened"));
}

// The card's wear button puts the gift on as the player would: the boards close, the gift's
// tab opens and its item is chosen there.
TEST_F(DressingTest, AGiftCanBeWornFromItsCard) {
  Control& c = *Control::instance();
  struct Case {
    int grant;
    size_t tab;
    std::function<bool()> worn;
  };
  const Case cases[] = {
      {0, 14, [&] { return g->hatint == static_cast<int>(g->Hat.size()) - 1; }},
      {1, 11, [&] { return g->dressint == static_cast<int>(g->Dresses.size()) - 1; }},
      {9, 21, [&] { return g->BGpatternint == art::kPatternEventItem; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.grant);
    c.ShowMenuUI();
    c.ShowEventXmasUI(false);
    app->frames(1);
    click("//EventXmasBd/Frame/Grants/GrantBtn" + std::to_string(k.grant));
    ASSERT_FALSE(k.worn());
    click("//EventXmasBd/Frame/GiftCard/WearBtn");
    app->frames(1);
    EXPECT_TRUE(k.worn());
    EXPECT_FALSE(c.EventXmasBd->activeSelf());
    EXPECT_FALSE(c.menuBd->activeSelf());
    EXPECT_TRUE(g->menuTgle[k.tab]->isOn());
    // The tab strip shows the gift's tab, though the later tabs start out of view.
    Rect bar = find("Canvas/GirlList2/menuBar")->getComponent<RectTransform>()->canvasRect();
    Rect tab = g->menuTgle[k.tab]->gameObject().getComponent<RectTransform>()->canvasRect();
    EXPECT_GE(tab.x, bar.x - 1);
    EXPECT_LE(tab.x + tab.w, bar.x + bar.w + 1);
  }
}

// The category tabs are comfortable targets with a name each, in a bar that a drag scrolls:
// the last tab, out of view at first, is dragged into view and pressed for real.
TEST_F(DressingTest, CategoryTabsAreLargeNamedAndReachableByScrolling) {
  ASSERT_EQ(g->menuTgle.size(), 22u);
  for (Toggle* t : g->menuTgle) {
    Rect r = t->gameObject().getComponent<RectTransform>()->canvasRect();
    EXPECT_GE(r.w, 120) << t->gameObject().name();
    EXPECT_GE(r.h, 120) << t->gameObject().name();
    GameObject* label = t->gameObject().findChild("Label");
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->getComponent<Text>()->text().empty());
  }
  EXPECT_EQ(g->menuTgle[21]->gameObject().findChild("Label")->getComponent<Text>()->text(), "배경");
  Rect bar = find("Canvas/GirlList2/menuBar")->getComponent<RectTransform>()->canvasRect();
  auto tabRect = [&] { return g->menuTgle[21]->gameObject().getComponent<RectTransform>()->canvasRect(); };
  EXPECT_GT(tabRect().x, bar.x + bar.w);  // out of view
  Vec2 start{bar.x + bar.w - 100, bar.y + bar.h / 2};
  for (int drag = 0; drag < 6 && tabRect().x + tabRect().w > bar.x + bar.w; ++drag) {
    app->pointerDown(start);
    app->frames(1);
    for (int i = 1; i <= 10; ++i) {
      app->pointerMove({start.x - i * 70.0f, start.y});
      app->frames(1);
    }
    app->pointerUp({start.x - 700, start.y});
    app->frames(30);
  }
  ASSERT_LE(tabRect().x + tabRect().w, bar.x + bar.w + 1);
  app->click(tabRect().center());
  EXPECT_TRUE(g->menuTgle[21]->isOn());
  EXPECT_TRUE(g->itemList->child(21)->activeSelf());
}

// Stretched copies are kept for what the screen shows: after the finished look (its own
// copies) and back, a frame drawn whole holds the dressing room's copies alone again, not the
// finished look's as well.
TEST_F(DressingTest, AWholeFrameKeepsOnlyTheStretchedCopiesItDrew) {
  SdlRenderer2D& r2d = SdlFrame::current()->renderer2D();
  app->frames(2);
  const size_t dressing = r2d.cachedScaledBytes();
  ASSERT_GT(dressing, 0u) << "the dressing room draws stretched copies";
  Control& c = *Control::instance();
  c.ReadytoFinal();
  app->seconds(2.0);
  ASSERT_TRUE(c.replayBtn->activeSelf());
  ASSERT_NE(r2d.cachedScaledBytes(), dressing) << "the finished look draws copies of its own";
  click("Canvas/replayBtn");
  app->seconds(1.0);
  ASSERT_TRUE(c.GirlList2->activeSelf());
  SdlFrame::current()->invalidate();
  app->frames(1);
  EXPECT_EQ(r2d.cachedScaledBytes(), dressing);
}

// Frames that change part of the screen draw only that part again; what they leave on the
// screen is the same, pixel for pixel, as the whole frame drawn afresh.
TEST_F(DressingTest, PartialRedrawsLeaveTheSamePixelsAsWholeFrames) {
  const char* steps[] = {
      "Canvas/GirlList2/menuBar/menuList/menu11",
      "Canvas/GirlList2/itemList/panel11/dressList/DressGrid/item3",
      "Canvas/GirlList2/menuBar/menuList/menu0",
      "Canvas/GirlList2/itemList/panel0/hair_F_List/HairFGrid/3",
      "Canvas/GirlList2/HCCBtn",
      "Canvas/GirlList2/colorlist/palettecolorlist_hair/Viewport/Swatches/14",
      "Canvas/GirlList2/HCCBtn",
      "Canvas/GirlList2/menuBar/menuList/menu19",
      "Canvas/GirlList2/itemList/panel19/stickerList/StickerGrid/item3",
      "Canvas/GirlList2/menuBar/menuList/menu21",
      "Canvas/GirlList2/itemList/panel21/BGcList/BGcGrid/item2",
      "Canvas/GirlList2/closetBtn",
      "ClosetCanvas/closetBd/Frame/closetRightArrow",
      "ClosetCanvas/closetBd/Frame/closetRightArrow",
      "ClosetCanvas/closetBd/Frame/closetLeftArrow",
  };
  for (const char* step : steps) {
    long long drawn = app->frameStats().drawn;
    click(step);
    app->frames(1);
    ASSERT_GT(app->frameStats().drawn, drawn) << step;
    expectSameAsWholeFrame(std::string("after ") + step);
  }
}

// A sticker pressed on the figure, carried across it and let go: each frame draws again only
// about the sticker's old and new places (the figure's stretched layers cut where they meet
// them), and leaves the same pixels as the whole frame drawn afresh, at every window size.
TEST_F(DressingTest, DragsOverTheFigureRedrawOnlyAboutTheStickerWithTheSamePixels) {
  const struct {
    int width, height;
  } sizes[] = {{540, 960}, {720, 1280}, {1080, 1920}, {601, 1079}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    restartAt(size.width, size.height);
    open("GameScene");
    g = GameObject::Find("GameManager")->getComponent<girl2>();
    ASSERT_TRUE(g);
    showPanel(19);
    press(g->allsticker[3]);
    app->frames(2);
    GameObject* sticker = g->stickerParent->child(g->stickerParent->childCount() - 1);
    Rect box = sticker->getComponent<SpriteRenderer>()->windowRect();
    const double stickerPixels = double(box.w) * box.h;
    // The sticker is carried from where the list put it to the middle of the figure first.
    Rect figure;
    for (auto& part : find("Girl2")->children())
      if (auto* r = part->getComponent<SpriteRenderer>(); r && part->activeSelf()) {
        Rect w = r->windowRect();
        if (w.w <= 0) continue;
        if (figure.w <= 0) figure = w;
        float x1 = std::max(figure.x + figure.w, w.x + w.w),
              y1 = std::max(figure.y + figure.h, w.y + w.h);
        figure.x = std::min(figure.x, w.x);
        figure.y = std::min(figure.y, w.y);
        figure.w = x1 - figure.x;
        figure.h = y1 - figure.y;
      }
    const Vec2 start = Viewport::windowToCanvas(figure.center());
    const Vec2 placed = Viewport::worldToCanvas({0, 0});
    app->pointerMove(placed);
    app->frames(1);
    app->pointerDown(placed);
    app->frames(1);
    for (int k = 1; k <= 4; ++k) {
      app->pointerMove(placed + (start - placed) * (float(k) / 4));
      app->frames(1);
    }
    app->pointerUp(start);
    app->frames(2);
    int layersUnder = 0;  // the figure's layers under the place the sticker is pressed
    for (auto& part : find("Girl2")->children())
      if (auto* r = part->getComponent<SpriteRenderer>())
        layersUnder +=
            part->activeSelf() && r->windowRect().contains(Viewport::canvasToWindow(start));
    ASSERT_GE(layersUnder, 3);
    auto step = [&](const std::string& what, auto input) {
      long long drawn = app->frameStats().drawn;
      input();
      app->frames(1);
      if (app->frameStats().drawn > drawn) {  // a frame that changed nothing draws nothing
        EXPECT_LE(double(app->frameStats().lastPixels), 4 * stickerPixels + 4000) << what;
      }
      expectSameAsWholeFrame(what);
    };
    step("the press", [&] { app->pointerDown(start); });
    // Odd steps, so that the sticker and the figure's layers meet at fractional places.
    for (int k = 1; k <= 6; ++k)
      step("drag frame " + std::to_string(k), [&] {
        app->pointerMove({start.x - 37.3f * float(k), start.y + 11.7f * float(k)});
      });
    const Vec2 end{start.x - 37.3f * 6, start.y + 11.7f * 6};
    step("the release", [&] { app->pointerUp(end); });
    EXPECT_NE(sticker->transform().position().x, 0.0f);
    // The figure changes under the sticker; the next drag shows the new figure about it.
    press(g->allhair_F[2]);
    app->frames(1);
    expectSameAsWholeFrame("another front hair");
    app->pointerDown(end);
    app->frames(1);
    for (int k = 1; k <= 3; ++k) {
      app->pointerMove({end.x + 29.1f * float(k), end.y});
      app->frames(1);
      expectSameAsWholeFrame("after the hair, drag frame " + std::to_string(k));
    }
    app->pointerUp({end.x + 29.1f * 3, end.y});
    app->frames(1);
  }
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
