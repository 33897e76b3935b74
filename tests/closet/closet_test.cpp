// Closet slots on the real game scene: colour text, saving and loading an outfit, draw
// orders, stickers, removal, and slots that no dressing room wrote.
#include <clocale>
#include <locale>

#include "game/Scripts/ColorSlider.h"
#include "tests/closet/ClosetFixture.h"

using eng::Color;
using lumi::Outfit;
using lumi::OutfitColor;
using lumi::test::Bytes;
using lumi::test::bytes;

namespace {

// A locale that writes and reads decimals with a comma, as many regional settings do.
struct CommaDecimal : std::numpunct<char> {
  // With these three overrides, 1234.5 is written as 1.234,5, so a formatter that uses the global
  // locale gives itself away.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds one character of value 3, meaning groups of three digits; it is not the digit
  // character.
  std::string do_grouping() const override { return "\3"; }
};

// Runs body under the C++ global locale with a decimal comma, and under a C locale with one
// when the machine has such a locale; the previous locales come back afterwards.
template <class F>
void underDecimalComma(F body) {
  // The new locale owns the facet and frees it, so nothing here deletes it. The call returns the
  // previous global locale, which is kept for the way back.
  std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // A null name only asks for the current C locale. The answer is copied because later setlocale
  // calls may overwrite the buffer it points to.
  std::string cBefore = std::setlocale(LC_ALL, nullptr);
  // The first name the machine accepts wins. If none is installed, body still runs with the C++
  // comma locale alone.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if (std::setlocale(LC_ALL, name)) break;
  // A failed ASSERT inside a lambda body returns only from that lambda, so the two restoring lines
  // below are still reached.
  body();
  std::setlocale(LC_ALL, cBefore.c_str());
  std::locale::global(before);
}

}  // namespace

TEST(ColorText, WritesAndReadsTheSameTextInEveryLocale) {
  struct Case {
    Color color;
    const char* text;
  };
  // Three decimals at most, with trailing zeros dropped: 128/255 is 0.50196 and gives 0.502.
  // 0.0625 and 0.1875 are exact ties in binary, so they go to the even 0.062 and 0.188. 0.0005f is
  // stored slightly above 0.0005, so it is no tie and rounds up to 0.001.
  const Case cases[] = {
      {Color{128 / 255.0f, 0, 1, 1}, "0.502,0,1"},
      {Color{0.0625f, 0.1875f, 0.5f, 0.3f}, "0.062,0.188,0.5"},  // ties to even; alpha is dropped
      {Color{1, 1, 1, 1}, "1,1,1"},
      {Color{0.0005f, 0.2f, 0.999f, 1}, "0.001,0.2,0.999"},
  };
  auto check = [&] {
    for (const Case& c : cases) {
      EXPECT_EQ(lumi::ColorToStringRound3(c.color), c.text);
      std::optional<Color> back = lumi::ReadColorText(c.text);
      ASSERT_TRUE(back) << c.text;
      EXPECT_FLOAT_EQ(back->a, 1.0f);
      // The round trip is promised for the text, not the colour: 0.0625 comes back as 0.062, which
      // must then write as 0.062 again.
      EXPECT_EQ(lumi::ColorToStringRound3(*back), c.text);
    }
    // A fourth number is accepted but not used: alpha comes back as 255, not as the half that 0.5
    // would give.
    std::optional<Color> extra = lumi::ReadColorText("1,0,0,0.5");
    ASSERT_TRUE(extra);
    EXPECT_EQ(bytes(*extra), (Bytes{255, 0, 0, 255}));
  };
  check();
  // With a decimal comma, 0.502,0,1 would turn into 0,502,0,1, where decimals and separators can't
  // be told apart.
  underDecimalComma(check);
}

TEST(ColorText, AnUnreadableTextIsOpaqueWhiteWithOneErrorLine) {
  // The texts cover too few parts, an empty part, words, non-finite values, a number beyond float
  // range (1e99), wrong separators and trailing characters after a valid number.
  for (const char* text : {"", "0.5,0.5", "a,b,c", "0.5,,1", "nan,0,0", "0,inf,1", "1,0,-inf",
                           "1e99,0,0", "0.5;0.5;0.5", "0.5x,0,1", "0,0,1x"}) {
    // A fresh capture for each text keeps the count of one error line from adding up over the
    // loop.
    eng::LogCapture log;
    Color c = girl2::StringToColor(text);
    EXPECT_EQ(bytes(c), (Bytes{255, 255, 255, 255})) << text;
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 1) << text;
    EXPECT_TRUE(log.containsPart(std::string("\"") + text + "\"")) << text;
  }
}

using ClosetSlots = lumi::test::ClosetTest;

TEST_F(ClosetSlots, SavedColoursComeBackOnLoadAsPaletteIndexOrColourText) {
  // Palette hair 5, then a custom hair (128/255, 0, 1) through the hair picker's box.
  clickSwatch(g->haircolorList, 5);
  // A palette colour is stored by its index, with the text left empty; a custom one, as in slot 3
  // below, is stored as index -1 plus its text.
  g->SaveClosetSlot(2);
  EXPECT_EQ(data().hairColorint[2], 5);
  EXPECT_EQ(data().hairColorString[2], "");
  g->hairColorBoximg->setColor(Color::fromBytes(128, 0, 255));
  g->customeHairColorChangeOn();
  g->SaveClosetSlot(3);
  EXPECT_EQ(data().hairColorint[3], -1);
  EXPECT_EQ(data().hairColorString[3], "0.502,0,1");

  // Another swatch is worn first, so the load of slot 2 has to change the figure to pass.
  clickSwatch(g->haircolorList, 30);
  g->LoadClosetSlot(2);
  EXPECT_EQ(g->hairColorint, 5);
  EXPECT_EQ(partColor("HairBack2"), bytes(g->paletteColor[5]));
  EXPECT_EQ(partColor("Hairglare2"), bytes(g->paletteColor_hairGlare[5]));

  g->LoadClosetSlot(3);
  EXPECT_EQ(g->hairColorint, -1);
  for (const char* layer : {"HairFront2", "HairBack2", "HairSide2", "HairExtra2", "EyesColor2"})
    EXPECT_EQ(partColor(layer), (Bytes{128, 0, 255, 255})) << layer;
  // The eyebrows take the custom colour but keep an alpha of 190, and the hair glare gets a fixed
  // tint instead of the custom colour.
  EXPECT_EQ(partColor("Eyebrows2"), (Bytes{128, 0, 255, 190}));
  EXPECT_EQ(partColor("Hairglare2"), (Bytes{255, 244, 233, 160}));
  // The figure wears the rounded value read from the text, 0.502, and not the original 128/255
  // (0.50196). Both come to byte 128, so only the float shows the difference.
  EXPECT_FLOAT_EQ(part("HairFront2")->color.r, 0.502f);
  // The picker takes the loaded custom colour.
  EXPECT_EQ(bytes(g->gameObject().getComponent<ColorSlider>()->rememberedColor(0)),
            (Bytes{128, 0, 255, 255}));
  EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 0);
}

TEST_F(ClosetSlots, EyeColourOnTheFigureTheNoColourSwatchAndThePreview) {
  struct Case {
    OutfitColor eyes;
    Bytes highlight;
    bool noColourSwatchOn;
  };
  // No eye colour means a highlight with alpha 0, not a white one. The custom case gives 0.2, 0.4
  // and 0.6 times 255, which is 51, 102 and 153.
  const Case cases[] = {
      {{girl2::kNoEyeColor}, {255, 255, 255, 0}, true},
      {{7}, bytes(girl2::paletteEntry(7)), false},
      {{-1, Color{0.2f, 0.4f, 0.6f, 1}}, {51, 102, 153, 255}, false},
  };
  for (const Case& c : cases) {
    Outfit o = plainOutfit();
    o.colors[lumi::kEyes] = c.eyes;
    // The outfit is written straight into the slot, so the load is tested without going through
    // the figure's own save.
    lumi::WriteClosetSlot(data(), 9, o);
    g->LoadClosetSlot(9);
    EXPECT_EQ(partColor("EyesHighLight2"), c.highlight) << c.eyes.index;
    EXPECT_EQ(g->alleyescolor[0]->isOn(), c.noColourSwatchOn) << c.eyes.index;
    g->slotPreview(9);
    EXPECT_EQ(bytes(previewPart(9, "EyesHighLight2")->color), c.highlight) << c.eyes.index;
  }
}

TEST_F(ClosetSlots, DrawOrdersFollowTheLoadedItemsOnTheFigureAndInThePreview) {
  // Each outfit is loaded over the other, so that every order has to change.
  Outfit low = plainOutfit(), high = plainOutfit();
  low.blushint = 3, low.hatint = 5, low.SkirtSortingOrderint = 30, low.hairBint = 1,
  low.hairEint = 1;
  high.blushint = 24, high.hatint = 25, high.SkirtSortingOrderint = 35, high.hairBint = 22,
  high.hairEint = 19;
  struct Expect {
    const Outfit* outfit;
    int blush, hat, skirt, skirtex, hairBack, hairExtra;
    bool topToggle, hatBehind;
  };
  // The high outfit comes twice: first over the freshly opened figure, then over the low one, so
  // changes in both directions are checked. The skirt's extra layer sits one above the skirt: 36
  // over 35, 31 over 30.
  const Expect cases[] = {
      {&high, 81, 2, 35, 36, 41, 2, true, true},
      {&low, 19, 77, 30, 31, 3, 47, false, false},
      {&high, 81, 2, 35, 36, 41, 2, true, true},
  };
  for (const Expect& e : cases) {
    lumi::WriteClosetSlot(data(), 20, *e.outfit);
    g->LoadClosetSlot(20);
    g->slotPreview(20);
    const std::pair<const char*, int> orders[] = {
        {"Blush2", e.blush},         {"Hat2", e.hat},
        {"Skirt2", e.skirt},         {"Skirtextra2", e.skirtex},
        {"HairBack2", e.hairBack},   {"HairBackAcc2", e.hairBack},
        {"HairExtra2", e.hairExtra}, {"HairExtraAcc2", e.hairExtra}};
    // Each hair accessory must share the order of its hair, or the two would be split by layers
    // drawn between them.
    for (auto [layer, order] : orders) {
      EXPECT_EQ(part(layer)->sortingOrder, order) << layer << " blush " << e.blush;
      EXPECT_EQ(previewPart(20, layer)->sortingOrder, order)
          << "preview " << layer << " blush " << e.blush;
    }
    EXPECT_EQ(g->TopLayerChangeToggle->isOn(), e.topToggle);
    EXPECT_EQ(g->hatlayerchange, e.hatBehind);
  }
}

TEST_F(ClosetSlots, StickersAreSavedInChildOrderAndRecreatedWithOrdersFromOne) {
  // StickerOn works from the selected object, so the selection has to be set before each call. The
  // picks are out of numeric order to show that saving keeps child order and doesn't sort.
  for (size_t k : {3u, 0u, 5u}) {
    eng::EventSystem::current()->SetSelectedGameObject(g->StickerGrid->child(k));
    g->StickerOn();
  }
  const eng::Vec3 at[] = {{1.5f, -2.25f, 0}, {-3, 0.125f, 0}, {0.1f, 4, 0}};
  // The z of 7 is there to be lost: the saved text holds x and y only, and the loaded sticker must
  // come back at z 0.
  for (size_t k = 0; k < 3; ++k) stickers()[k]->transform().setPosition({at[k].x, at[k].y, 7});
  g->SaveClosetSlot(11);
  EXPECT_EQ(data().StickerChildcount[11], 3);
  EXPECT_EQ(data().stickerimgint11, (std::vector<int>{3, 0, 5}));
  EXPECT_EQ(data().stickerposition11[0], R"({"x":1.5,"y":-2.25})");

  clearStickers();
  g->LoadClosetSlot(11);
  ASSERT_EQ(stickers().size(), 3u);
  EXPECT_EQ(control().stickercount, 3);
  for (size_t k = 0; k < 3; ++k) {
    auto* r = stickers()[k]->getComponent<eng::SpriteRenderer>();
    EXPECT_EQ(r->sprite, g->Sticker[static_cast<size_t>(data().stickerimgint11[k])]);
    EXPECT_EQ(r->sortingOrder, static_cast<int>(k) + 1);
    eng::Vec3 p = stickers()[k]->transform().position();
    // Equality is exact on purpose: a value such as 0.1f has to survive the trip through text
    // without losing a bit.
    EXPECT_EQ(p.x, at[k].x);
    EXPECT_EQ(p.y, at[k].y);
    EXPECT_EQ(p.z, 0.0f);
  }

  // Saved with no stickers: only the count changes, and a load makes none.
  clearStickers();
  g->SaveClosetSlot(11);
  EXPECT_EQ(data().StickerChildcount[11], 0);
  // The lists still hold the three old stickers, so their length says nothing about the slot. The
  // count alone decides how many a load makes.
  EXPECT_EQ(data().stickerimgint11.size(), 3u);
  EXPECT_EQ(data().stickerposition11.size(), 3u);
  g->LoadClosetSlot(11);
  EXPECT_TRUE(stickers().empty());
  EXPECT_EQ(control().stickercount, 0);
}

TEST_F(ClosetSlots, RemovingEmptiesTheSlotButKeepsItsDate) {
  Outfit o = plainOutfit();
  o.dressint = 3;
  o.colors[lumi::kShirt] = {-1, Color{0.5f, 0.5f, 0.5f, 1}};
  o.SkirtSortingOrderint = 35;
  o.stickers = {{2, {1, 1, 0}}};
  lumi::WriteClosetSlot(data(), 7, o);
  data().closetSaveDate[7] = "24/05/17";
  g->removeClosetSlot(7);
  EXPECT_FALSE(data().closetSlotSaved[7]);
  EXPECT_EQ(data().closetSaveDate[7], "24/05/17");
  EXPECT_EQ(data().dressint[7], 0);
  // An emptied colour is index 0 with no text, not -1, which would mean that a custom text is to
  // be read.
  EXPECT_EQ(data().shirtColorint[7], 0);
  EXPECT_EQ(data().shirtColorString[7], "");
  // The skirt's order returns to 30, its place under the top, and not to zero like the item
  // indices.
  EXPECT_EQ(data().SkirtSortingOrderint[7], 30);
  EXPECT_EQ(data().StickerChildcount[7], 0);
  EXPECT_TRUE(data().stickerposition7.empty());
  EXPECT_TRUE(data().stickerimgint7.empty());
}

TEST_F(ClosetSlots, ValuesNoDressingRoomWroteSkipTheirLayerWithOneErrorLineEach) {
  // Worn before the load: dress 2 and hair colour 18.
  Outfit worn = plainOutfit();
  worn.dressint = 2;
  g->applyOutfit(worn);
  clearStickers();
  // Cleared after the setup, so that the count below holds only what the load reports.
  log.clear();

  Outfit bad = plainOutfit();
  bad.dressint = 999;      // past the catalogue
  bad.hatint = -4;         // below it
  bad.BGpatternint = 500;  // past the patterns
  bad.skirtint = 4;        // a good item, loaded
  lumi::WriteClosetSlot(data(), 30, bad);
  data().hairColorint[30] = 77;  // outside the palette
  // Index -1 sends the load to the colour text, which is what brings the bad text into play.
  data().shirtColorint[30] = -1;
  data().shirtColorString[30] = "nan,0,0";  // non-finite colour text
  data().StickerChildcount[30] = 3;
  data().stickerimgint30 = {1, 999, 2};  // the middle one is no sticker
  data().stickerposition30 = {R"({"x":1,"y":1})", R"({"x":2,"y":2})", R"({"x":3,"y":3})"};

  g->LoadClosetSlot(30);
  // Six lines: the dress, the hat, the pattern, the hair colour, the shirt's colour text and the
  // middle sticker.
  EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 6) << ::testing::PrintToString(log.texts());
  EXPECT_EQ(g->dressint, 2);
  EXPECT_EQ(part("Dress2")->sprite, g->Dresses[2]);
  EXPECT_EQ(g->hatint, 0);
  EXPECT_EQ(g->skirtint, 4);
  EXPECT_EQ(part("Skirt2")->sprite, g->Skirt[4]);
  EXPECT_EQ(g->hairColorint, 18);
  EXPECT_EQ(partColor("HairFront2"), bytes(g->paletteColor[18]));
  // Unlike the hair, whose bad index leaves colour 18 worn, an unreadable text still gives a
  // colour: opaque white.
  EXPECT_EQ(partColor("Shirt2"), (Bytes{255, 255, 255, 255}));
  ASSERT_EQ(stickers().size(), 2u);
  // Orders count the stickers made, not the saved positions, so the third saved sticker gets 2 and
  // leaves no gap.
  EXPECT_EQ(stickers()[1]->getComponent<eng::SpriteRenderer>()->sortingOrder, 2);

  // The preview of the same slot: no crash, the bad layers left alone, the good one shown.
  log.clear();
  g->slotPreview(30);
  EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 5) << ::testing::PrintToString(log.texts());
  EXPECT_EQ(previewPart(30, "Skirt2")->sprite, g->Skirt[4]);
}

TEST_F(ClosetSlots, SwatchArraysStayWholeAfterAGrantWhileThePalettesAreClosed) {
  // The closed palette is the point of the test: its swatches are inactive while the grant runs,
  // and the arrays must still hold them afterwards.
  ASSERT_FALSE(g->eyescolorList->activeInHierarchy());
  g->Christmas_ItemGet(5);
  EXPECT_EQ(g->allhaircolor.size(), 43u);
  // The eye list has one swatch more than the hair and shirt lists; its entry 0 stands for no
  // colour, which the load below must still find there.
  EXPECT_EQ(g->alleyescolor.size(), 44u);
  EXPECT_EQ(g->allshirtcolor.size(), 43u);
  Outfit o = plainOutfit();
  o.colors[lumi::kEyes] = {girl2::kNoEyeColor};
  lumi::WriteClosetSlot(data(), 0, o);
  g->LoadClosetSlot(0);
  EXPECT_TRUE(g->alleyescolor[0]->isOn());
}
