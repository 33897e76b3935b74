// The dice on the real game scene: the same looks for one seed, locks that hold over a
// thousand presses, only looks the lists could give by hand, one undo step per press.
#include <set>

#include "engine/platform/Prefs.h"
#include "tests/history/HistoryFixture.h"

namespace lumi::test {
namespace {

namespace dice = lumi::dice;

// Presses the dice on the loaded game scene and checks the outfit captured after each press. One
// shared check holds a look against what the lists offer, the rule that a dress excludes a top and
// skirt, and the draw orders seen on the figure. The tests choose items by pressing the lists,
// lock categories, roll many times and compare with the look they started from. The seed fixed by
// the base fixture makes each run repeatable, so counts over hundreds of rolls do not vary by
// chance.
struct DiceTest : HistoryTest {
  std::vector<Outfit> rolls(int n) {
    std::vector<Outfit> out;
    for (int i = 0; i < n; ++i) {
      dice->RandomLook();
      out.push_back(g->captureOutfit());
    }
    return out;
  }
  int item(const Outfit& o, int category) {
    // The table entry gives a pointer to the outfit's member for this category, so one index
    // serves the locks, the offer and the outfit alike.
    return o.*(Outfit::itemFields()[static_cast<size_t>(category)].outfit);
  }
  eng::SpriteRenderer* part(const char* name) {
    // Nothing is checked on the way, so the name must be that of a child of the figure that has a
    // sprite renderer.
    return eng::GameObject::Find("Girl2")->findChild(name)->getComponent<eng::SpriteRenderer>();
  }
  // What a look must be, whatever the dice chose: what the lists offer and the layer rules.
  void expectHandMade(const Outfit& o, const dice::Offer& offer) {
    for (int c = 0; c < dice::kCategoryCount; ++c) {
      EXPECT_GE(item(o, c), 0) << dice::categoryName(c);
      EXPECT_LT(item(o, c), offer.count[static_cast<size_t>(c)]) << dice::categoryName(c);
    }
    // The front hair list can hold entries without a sprite; the dice must not land on one, though
    // its index is within the offered range.
    EXPECT_TRUE(g->Hair_F[static_cast<size_t>(o.hairFint)])
        << "front hair " << o.hairFint << " draws no hair";
    // Index 0 means nothing worn, so a dress may only go with 0 for both top and skirt.
    EXPECT_FALSE(o.dressint != 0 && (o.shirtint != 0 || o.skirtint != 0))
        << "a dress over a top and skirt";
    for (int t = 0; t < dice::kTargetCount; ++t) {
      int i = o.colors[static_cast<size_t>(t)].index;
      // A colour is a palette index or the custom marker; the marker for no eye colour is allowed
      // for the eyes alone.
      bool palette = i >= 0 && i < girl2::kPaletteSize;
      EXPECT_TRUE(palette || i == girl2::kCustomColor ||
                  (t == dice::kEyesColor && i == girl2::kNoEyeColor))
          << t << ": " << i;
    }
    // The draw orders as the dressing room's layer rules give them, written out here rather
    // than read from the art tables the code uses, so that a wrong table entry shows.
    static const std::set<int> hatsBehind{24, 25}, backHairInFront{22, 25, 28, 29, 34},
        extraHairBehind{19, 20, 31, 32, 33, 36, 39, 40, 41}, blushOverAll{24, 25};
    const bool behind = hatsBehind.count(o.hatint) != 0;
    EXPECT_EQ(g->hatlayerchange, behind) << "hat " << o.hatint;
    // Hat 24, for example, is in the set, so it must be drawn at 2, behind the head; hat 23 is not
    // and stays at 77.
    EXPECT_EQ(g->spriteHat->sortingOrder, behind ? 2 : 77) << "hat " << o.hatint;
    EXPECT_EQ(g->spriteHairB->sortingOrder, backHairInFront.count(o.hairBint) ? 41 : 3)
        << "back hair " << o.hairBint;
    EXPECT_EQ(g->spriteHairEx->sortingOrder, extraHairBehind.count(o.hairEint) ? 2 : 47)
        << "extra hair " << o.hairEint;
    EXPECT_EQ(part("Blush2")->sortingOrder, blushOverAll.count(o.blushint) ? 81 : 19)
        << "blush " << o.blushint;
    EXPECT_EQ(eng::GameObject::Find("Girl2")->findChild("Dressbody2")->activeSelf(),
              o.dressint == 0);
    EXPECT_EQ(eng::GameObject::Find("Girl2")->findChild("Shirtbody2")->activeSelf(),
              o.shirtint != 0);
    // The sprite on the figure and the toggle in the list must both agree with the captured index,
    // or the figure and the lists would tell the player different things.
    EXPECT_EQ(part("Dress2")->sprite, g->Dresses[static_cast<size_t>(o.dressint)]);
    EXPECT_TRUE(g->alldresses[static_cast<size_t>(o.dressint)]->isOn());
  }
};

TEST_F(DiceTest, OneSeedGivesTheSameLooksEveryRunAndAnotherSeedOthers) {
  const std::vector<Outfit> first = rolls(20);
  std::set<int> dresses, hairColors;
  for (const Outfit& o : first) {
    dresses.insert(o.dressint);
    hairColors.insert(o.colors[dice::kHairColor].index);
  }
  // Guards the comparisons below: a dice that gave one look over and over would also repeat itself
  // exactly.
  EXPECT_GT(dresses.size(), 2u) << "the looks vary";
  EXPECT_GT(hairColors.size(), 3u);
  open("GameScene");  // a new start with the same fixed seed
  // Opening the scene replaces its objects, so the pointers from before are dead and must be
  // looked up again before the next roll.
  g = eng::GameObject::Find("GameManager")->getComponent<girl2>();
  dice = eng::GameObject::Find("OutfitTools")->getComponent<OutfitDice>();
  app->frames(1);
  EXPECT_EQ(rolls(20), first);
  // Set before the scene opens, so that the new start draws from the other seed.
  GameRandom::fixSeed(7);
  open("GameScene");
  g = eng::GameObject::Find("GameManager")->getComponent<girl2>();
  dice = eng::GameObject::Find("OutfitTools")->getComponent<OutfitDice>();
  app->frames(1);
  EXPECT_NE(rolls(20), first);
}

TEST_F(DiceTest, LockedCategoriesAndTheirColoursHoldOverAThousandPresses) {
  // The look to keep: a dress, a hat behind the head, a custom-coloured background pattern.
  pressItem(g->dressList, 4);
  pressItem(g->hatList, 25);
  pressItem(g->hair_F_List, 7);
  pressItem(g->BGcList, 3);
  confirmCustom(6, eng::Color{0.95f, 0.85f, 0.6f, 1}, &girl2::customeBGColorchangeOn);
  g->EyesColorPaletteShow();
  pressSwatch(g->eyescolorList, 35);
  // ToggleLock flips the state, so this locks only because nothing was locked before.
  for (int c : {dice::kDress, dice::kHat, dice::kHairF, dice::kBGpattern, dice::kEyes})
    dice->ToggleLock(c);
  app->frames(1);
  const Outfit kept = g->captureOutfit();
  // Asked once for the whole loop, as no gift changes the offer in this test.
  const dice::Offer offer = dice->offer();
  const int regularDresses = offer.count[dice::kDress];
  std::set<int> skirts;
  for (int press = 0; press < 1000; ++press) {
    dice->RandomLook();
    const Outfit o = g->captureOutfit();
    for (int c : {dice::kDress, dice::kHat, dice::kHairF, dice::kBGpattern, dice::kEyes})
      ASSERT_EQ(item(o, c), item(kept, c)) << dice::categoryName(c) << " after press " << press;
    // None of these colours is locked by itself; they are held by the locks on the front hair, the
    // background pattern and the eyes.
    for (int t : {dice::kHairColor, dice::kHairAccColor, dice::kBackgroundColor, dice::kEyesColor})
      ASSERT_EQ(o.colors[static_cast<size_t>(t)], kept.colors[static_cast<size_t>(t)])
          << t << " after " << press;
    ASSERT_LT(o.dressint, regularDresses);
    skirts.insert(o.skirtint);
    // The full check runs on every fiftieth press, 20 times in all; the lock checks above run on
    // each.
    if (press % 50 == 0) expectHandMade(o, offer);
  }
  EXPECT_EQ(skirts, std::set<int>{0}) << "a locked dress keeps the skirt off";
  // The custom colour must also still be on the background itself, not just in the captured
  // outfit.
  EXPECT_EQ(g->spriteBackground->color, kept.colors[dice::kBackgroundColor].custom);
}

TEST_F(DiceTest, ALockedTopOrSkirtRulesOutADressAndALockedDressRulesOutBoth) {
  // A look wears a dress or a top with a skirt. A locked top or skirt that is worn decides it
  // for the dice as a locked dress does; a locked "nothing" decides nothing.
  enum class Want { kNoDress, kNoTopNorSkirt, kDressesStillComeUp };
  struct Case {
    int category;
    eng::GameObject* girl2::*list;
    // Serves both as the position pressed in the list and as the index expected in the outfit.
    size_t item;
    Want want;
  } cases[] = {
      {dice::kShirt, &girl2::shirtList, 3, Want::kNoDress},
      {dice::kSkirt, &girl2::skirtList, 5, Want::kNoDress},
      {dice::kDress, &girl2::dressList, 4, Want::kNoTopNorSkirt},
      {dice::kShirt, &girl2::shirtList, 0, Want::kDressesStillComeUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(dice::categoryName(c.category)) + " " + std::to_string(c.item));
    pressItem(g->*c.list, c.item);
    dice->ToggleLock(c.category);
    app->frames(1);
    ASSERT_EQ(item(g->captureOutfit(), c.category), static_cast<int>(c.item));
    const dice::Offer offer = dice->offer();
    int dresses = 0;
    for (int press = 0; press < 300; ++press) {
      dice->RandomLook();
      const Outfit o = g->captureOutfit();
      ASSERT_EQ(item(o, c.category), static_cast<int>(c.item)) << "press " << press;
      if (c.want == Want::kNoDress) {
        // With no dress possible, the look must be a full pair: whichever half is locked, the dice
        // has to supply the other, so neither may be 0.
        ASSERT_EQ(o.dressint, 0) << "a dress over a locked top or skirt, press " << press;
        ASSERT_NE(o.shirtint, 0) << "a skirt without a top, press " << press;
        ASSERT_NE(o.skirtint, 0) << "a top without a skirt, press " << press;
      }
      if (c.want == Want::kNoTopNorSkirt) {
        ASSERT_TRUE(o.shirtint == 0 && o.skirtint == 0)
            << "a top " << o.shirtint << " or skirt " << o.skirtint
            << " under the locked dress, press " << press;
      }
      // Counts the looks that wear a dress; only the case with the locked empty top uses the
      // total.
      dresses += o.dressint != 0;
      if (press % 50 == 0) expectHandMade(o, offer);
      // Failures inside expectHandMade do not end the loop by themselves; this stops at the first
      // bad press instead of repeating the messages for the rest.
      ASSERT_FALSE(HasFailure()) << "press " << press;
    }
    if (c.want == Want::kDressesStillComeUp) {
      // If a locked "nothing" were taken for a worn top, no dress would come up at all; 50 in 300
      // is a low bar that still tells the two apart.
      EXPECT_GT(dresses, 50);
    }
    // Flips the lock back off, so that the next case starts with none.
    dice->ToggleLock(c.category);
  }
}

TEST_F(DiceTest, LockedItemsKeepTheDrawOrdersOfTheirLayerRules) {
  // Items on either side of each special draw order, locked, and the orders the figure must
  // show after the dice, whatever else it changes.
  struct Case {
    // The first two rows lie inside the special sets and the last two outside, mostly by one: hat
    // 23 beside 24, back hair 21 beside 22, extra hair 18 beside 19 and 42 beside 41. An entry
    // shifted by one in the art tables would show here.
    size_t hat, backHair, extraHair, blush;
    int hatOrder, backHairOrder, extraHairOrder, blushOrder;
  } cases[] = {
      {24, 22, 19, 24, 2, 41, 2, 81},
      {25, 34, 41, 25, 2, 41, 2, 81},
      {23, 21, 18, 23, 77, 3, 47, 19},
      {3, 30, 42, 1, 77, 3, 47, 19},
  };
  const int locked[] = {dice::kHat, dice::kHairB, dice::kHairE, dice::kBlush};
  for (const Case& c : cases) {
    SCOPED_TRACE("hat " + std::to_string(c.hat) + " back hair " + std::to_string(c.backHair) +
                 " extra hair " + std::to_string(c.extraHair) + " blush " +
                 std::to_string(c.blush));
    pressItem(g->hatList, c.hat);
    pressItem(g->hair_B_List, c.backHair);
    pressItem(g->hair_Ex_List, c.extraHair);
    pressItem(g->blushList, c.blush);
    for (int cat : locked) dice->ToggleLock(cat);
    for (int press = 0; press < 20; ++press) {
      dice->RandomLook();
      ASSERT_EQ(g->hatint, static_cast<int>(c.hat));
      EXPECT_EQ(g->spriteHat->sortingOrder, c.hatOrder);
      EXPECT_EQ(g->spriteHairB->sortingOrder, c.backHairOrder);
      // The accessory of the back hair must share the order of its hair, and so must that of the
      // extra hair below, or the two would be drawn on different layers.
      EXPECT_EQ(g->spriteHairBAcc->sortingOrder, c.backHairOrder);
      EXPECT_EQ(g->spriteHairEx->sortingOrder, c.extraHairOrder);
      EXPECT_EQ(g->spriteHairExAcc->sortingOrder, c.extraHairOrder);
      EXPECT_EQ(part("Blush2")->sortingOrder, c.blushOrder);
      ASSERT_FALSE(HasFailure()) << "press " << press;
    }
    for (int cat : locked) dice->ToggleLock(cat);
  }
}

TEST_F(DiceTest, EveryLookIsOneTheListsOffer) {
  // Before any gift, no Christmas item; after the dress and hat gifts, they can come up.
  const int regularDresses = dice->offer().count[dice::kDress];
  ASSERT_EQ(regularDresses, static_cast<int>(g->Dresses.size()));
  for (int press = 0; press < 300; ++press) {
    dice->RandomLook();
    // The offer is read anew at each press, so the same check fits before and after the gifts.
    expectHandMade(g->captureOutfit(), dice->offer());
    ASSERT_LT(g->dressint, regularDresses);
    ASSERT_FALSE(HasFailure()) << "press " << press;
  }
  g->Christmas_ItemGet(1);
  g->Christmas_ItemGet(0);
  std::set<int> dresses, hats;
  // A granted item is one among many in its list, so it takes a good number of presses for both to
  // appear.
  for (int press = 0; press < 400; ++press) {
    dice->RandomLook();
    expectHandMade(g->captureOutfit(), dice->offer());
    dresses.insert(g->dressint);
    hats.insert(g->hatint);
    ASSERT_FALSE(HasFailure()) << "press " << press;
  }
  // The size is read after the gifts, when the granted dress is the last entry.
  EXPECT_TRUE(dresses.count(static_cast<int>(g->Dresses.size()) - 1))
      << "the granted dress comes up";
  EXPECT_TRUE(hats.count(static_cast<int>(g->Hat.size()) - 1)) << "the granted hat comes up";
}

TEST_F(DiceTest, EachPressIsOneStepAndUndoGivesBackTheLookBefore) {
  placeSticker(1);
  placeBalloon(0);
  pressItem(g->skirtList, 3);
  app->frames(1);
  const std::string before = look();
  const std::string stickersBefore = look().substr(look().find("sticker "));
  // Placing the sticker and balloon and choosing the skirt may have left steps of their own, so
  // only the difference counts.
  size_t steps = history->steps().undoCount();
  click("Canvas/GirlList2/randomBtn");
  app->frames(1);
  // A press changes many items and colours together, yet one undo must take them all back.
  EXPECT_EQ(history->steps().undoCount(), steps + 1);
  EXPECT_NE(look(), before);
  EXPECT_EQ(stickers()->childCount(), 1u) << "the dice leaves stickers and balloons alone";
  EXPECT_EQ(balloons()->childCount(), 1u);
  click("Canvas/GirlList2/undoBtn");
  // Compared as a plain truth value, so that a failure prints only the differing lines and not two
  // whole descriptions.
  EXPECT_TRUE(look() == before) << diff(look(), before);
}

TEST_F(DiceTest, AHeldTabLocksItsCategoryKeptInThePreferences) {
  eng::Toggle* tab = g->menuTgle[11];  // the dress panel's tab
  eng::GameObject* badge = tab->gameObject().findChild("lockBadge");
  ASSERT_TRUE(badge);
  EXPECT_FALSE(badge->activeSelf());
  // Brings the tab into the visible part of its scrolling row first, as the pointer acts on a
  // place on the canvas.
  eng::ScrollRect::revealInView(tab->gameObject());
  // Worked out anew at each use, so the pointer follows the tab if the row has moved.
  auto centre = [&] {
    return tab->gameObject().getComponent<eng::RectTransform>()->canvasRect().center();
  };
  app->pointerDown(centre());
  // Held long enough to count as a long press, which sets the lock.
  app->seconds(0.7);
  app->pointerUp(centre());
  app->frames(2);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_TRUE(dice->isLocked(dice::kDress));
  EXPECT_FALSE(tab->isOn()) << "the long press does not also switch the panel";
  // Locks are stored under the names of the outfit's fields, not as category numbers.
  EXPECT_EQ(eng::Prefs::instance().getString(OutfitDice::kPrefsKey), "dressint");
  app->click(centre());  // a short press switches the panel as before
  EXPECT_TRUE(tab->isOn());
  EXPECT_TRUE(tab->interactable());

  open("GameScene");  // the lock is kept for the next start
  EXPECT_TRUE(
      eng::GameObject::Find("OutfitTools")->getComponent<OutfitDice>()->isLocked(dice::kDress));
  // An unknown name and an empty entry between two good ones: both good ones must still lock, and
  // the unknown one must be named in the log.
  eng::Prefs::instance().setString(OutfitDice::kPrefsKey, "hatint,bogus,,dressint");
  open("GameScene");
  auto* again = eng::GameObject::Find("OutfitTools")->getComponent<OutfitDice>();
  EXPECT_TRUE(again->isLocked(dice::kHat) && again->isLocked(dice::kDress));
  EXPECT_TRUE(log.containsPart("bogus"));
}

}  // namespace
}  // namespace lumi::test
