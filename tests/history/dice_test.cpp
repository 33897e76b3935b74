// The dice on the real game scene: the same looks for one seed, locks that hold over a
// thousand presses, only looks the lists could give by hand, one undo step per press.
#include <lumidoll/art/figure_layout.h>

#include <set>

#include "engine/platform/Prefs.h"
#include "tests/history/HistoryFixture.h"

namespace lumi::test {
namespace {

namespace art = lumi::art;
namespace dice = lumi::dice;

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
    return o.*(Outfit::itemFields()[static_cast<size_t>(category)].outfit);
  }
  eng::SpriteRenderer* part(const char* name) {
    return eng::GameObject::Find("Girl2")->findChild(name)->getComponent<eng::SpriteRenderer>();
  }
  // What a look must be, whatever the dice chose: what the lists offer and the layer rules.
  void expectHandMade(const Outfit& o, const dice::Offer& offer) {
    for (int c = 0; c < dice::kCategoryCount; ++c) {
      EXPECT_GE(item(o, c), 0) << dice::categoryName(c);
      EXPECT_LT(item(o, c), offer.count[static_cast<size_t>(c)]) << dice::categoryName(c);
    }
    EXPECT_TRUE(g->Hair_F[static_cast<size_t>(o.hairFint)])
        << "front hair " << o.hairFint << " draws no hair";
    EXPECT_FALSE(o.dressint != 0 && (o.shirtint != 0 || o.skirtint != 0))
        << "a dress over a top and skirt";
    for (int t = 0; t < dice::kTargetCount; ++t) {
      int i = o.colors[static_cast<size_t>(t)].index;
      bool palette = i >= 0 && i < girl2::kPaletteSize;
      EXPECT_TRUE(palette || i == girl2::kCustomColor ||
                  (t == dice::kEyesColor && i == girl2::kNoEyeColor))
          << t << ": " << i;
    }
    EXPECT_EQ(g->hatlayerchange, art::contains(art::kHatBehindItems, o.hatint));
    EXPECT_EQ(g->spriteHat->sortingOrder,
              g->hatlayerchange ? art::kHatBehindOrder : art::kHatOrder);
    EXPECT_EQ(g->spriteHairB->sortingOrder, art::hairBackOrderFor(o.hairBint));
    EXPECT_EQ(g->spriteHairEx->sortingOrder, art::hairExtraOrderFor(o.hairEint));
    EXPECT_EQ(part("Blush2")->sortingOrder, art::blushOrderFor(o.blushint));
    EXPECT_EQ(eng::GameObject::Find("Girl2")->findChild("Dressbody2")->activeSelf(),
              o.dressint == 0);
    EXPECT_EQ(eng::GameObject::Find("Girl2")->findChild("Shirtbody2")->activeSelf(),
              o.shirtint != 0);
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
  EXPECT_GT(dresses.size(), 2u) << "the looks vary";
  EXPECT_GT(hairColors.size(), 3u);
  open("GameScene");  // a new start with the same fixed seed
  g = eng::GameObject::Find("GameManager")->getComponent<girl2>();
  dice = eng::GameObject::Find("OutfitTools")->getComponent<OutfitDice>();
  app->frames(1);
  EXPECT_EQ(rolls(20), first);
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
  for (int c : {dice::kDress, dice::kHat, dice::kHairF, dice::kBGpattern, dice::kEyes})
    dice->ToggleLock(c);
  app->frames(1);
  const Outfit kept = g->captureOutfit();
  const dice::Offer offer = dice->offer();
  const int regularDresses = offer.count[dice::kDress];
  std::set<int> skirts;
  for (int press = 0; press < 1000; ++press) {
    dice->RandomLook();
    const Outfit o = g->captureOutfit();
    for (int c : {dice::kDress, dice::kHat, dice::kHairF, dice::kBGpattern, dice::kEyes})
      ASSERT_EQ(item(o, c), item(kept, c)) << dice::categoryName(c) << " after press " << press;
    for (int t : {dice::kHairColor, dice::kHairAccColor, dice::kBackgroundColor, dice::kEyesColor})
      ASSERT_EQ(o.colors[static_cast<size_t>(t)], kept.colors[static_cast<size_t>(t)])
          << t << " after " << press;
    ASSERT_LT(o.dressint, regularDresses);
    skirts.insert(o.skirtint);
    if (press % 50 == 0) expectHandMade(o, offer);
  }
  EXPECT_EQ(skirts, std::set<int>{0}) << "a locked dress keeps the skirt off";
  EXPECT_EQ(g->spriteBackground->color, kept.colors[dice::kBackgroundColor].custom);
}

TEST_F(DiceTest, EveryLookIsOneTheListsOffer) {
  // Before any gift, no Christmas item; after the dress and hat gifts, they can come up.
  const int regularDresses = dice->offer().count[dice::kDress];
  ASSERT_EQ(regularDresses, static_cast<int>(g->Dresses.size()));
  for (int press = 0; press < 300; ++press) {
    dice->RandomLook();
    expectHandMade(g->captureOutfit(), dice->offer());
    ASSERT_LT(g->dressint, regularDresses);
    ASSERT_FALSE(HasFailure()) << "press " << press;
  }
  g->Christmas_ItemGet(1);
  g->Christmas_ItemGet(0);
  std::set<int> dresses, hats;
  for (int press = 0; press < 400; ++press) {
    dice->RandomLook();
    expectHandMade(g->captureOutfit(), dice->offer());
    dresses.insert(g->dressint);
    hats.insert(g->hatint);
    ASSERT_FALSE(HasFailure()) << "press " << press;
  }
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
  size_t steps = history->steps().undoCount();
  click("Canvas/GirlList2/randomBtn");
  app->frames(1);
  EXPECT_EQ(history->steps().undoCount(), steps + 1);
  EXPECT_NE(look(), before);
  EXPECT_EQ(stickers()->childCount(), 1u) << "the dice leaves stickers and balloons alone";
  EXPECT_EQ(balloons()->childCount(), 1u);
  click("Canvas/GirlList2/undoBtn");
  EXPECT_TRUE(look() == before) << diff(look(), before);
}

TEST_F(DiceTest, AHeldTabLocksItsCategoryKeptInThePreferences) {
  eng::Toggle* tab = g->menuTgle[11];  // the dress panel's tab
  eng::GameObject* badge = tab->gameObject().findChild("lockBadge");
  ASSERT_TRUE(badge);
  EXPECT_FALSE(badge->activeSelf());
  eng::ScrollRect::revealInView(tab->gameObject());
  auto centre = [&] {
    return tab->gameObject().getComponent<eng::RectTransform>()->canvasRect().center();
  };
  app->pointerDown(centre());
  app->seconds(0.7);
  app->pointerUp(centre());
  app->frames(2);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_TRUE(dice->isLocked(dice::kDress));
  EXPECT_FALSE(tab->isOn()) << "the long press does not also switch the panel";
  EXPECT_EQ(eng::Prefs::instance().getString(OutfitDice::kPrefsKey), "dressint");
  app->click(centre());  // a short press switches the panel as before
  EXPECT_TRUE(tab->isOn());
  EXPECT_TRUE(tab->interactable());

  open("GameScene");  // the lock is kept for the next start
  EXPECT_TRUE(
      eng::GameObject::Find("OutfitTools")->getComponent<OutfitDice>()->isLocked(dice::kDress));
  eng::Prefs::instance().setString(OutfitDice::kPrefsKey, "hatint,bogus,,dressint");
  open("GameScene");
  auto* again = eng::GameObject::Find("OutfitTools")->getComponent<OutfitDice>();
  EXPECT_TRUE(again->isLocked(dice::kHat) && again->isLocked(dice::kDress));
  EXPECT_TRUE(log.containsPart("bogus"));
}

}  // namespace
}  // namespace lumi::test
