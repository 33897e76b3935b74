// The free colour picker in the real game scene: its boards opened and pressed through the
// event system, hex codes typed on the keyboard.
#include <map>

#include "engine/input/Keyboard.h"
#include "game/Scripts/ColorSlider.h"
#include "game/Scripts/KeptLook.h"
#include "tests/palette/PaletteFixture.h"

using namespace eng;
using lumi::test::Bytes;
using lumi::test::bytes;

namespace {

const std::string kPanel = "Canvas/GirlList2/";

// Each target's board (the hair accessory's is a panel of the hair board), the part object
// that shows its colour ("" the background) and its colour index.
struct Target {
  int k;
  const char* panel;
  const char* layer;
  int girl2::*index;
};
const Target kTargets[] = {
    {0, "colorSliderObj0/hairColorSlider_Main", "HairFront2", &girl2::hairColorint},
    {1, "colorSliderObj1", "Shirt2", &girl2::shirtColorint},
    {2, "colorSliderObj2", "Skirt2", &girl2::skirtColorint},
    {3, "colorSliderObj3", "OuterWear2", &girl2::outerColorint},
    {4, "colorSliderObj4", "EyesHighLight2", &girl2::eyesColorint},
    {5, "colorSliderObj0/hairColorSlider_Acc", "HairFrontAcc2", &girl2::hairAccColorint},
    {6, "colorSliderObj6", "", &girl2::backgroundColorint},
    {7, "colorSliderObj7", "ShoeEx2", &girl2::shoesExColorint},
};

struct PickerTest : lumi::test::PaletteTest {
  ColorSlider* cs = nullptr;

  void SetUp() override {
    PaletteTest::SetUp();
    openPicker();
  }
  void openPicker() {
    openRoom();
    cs = GameObject::Find("GameManager")->getComponent<ColorSlider>();
    ASSERT_TRUE(cs);
    log.clear();
  }

  std::string panel(int k) { return kPanel + kTargets[k].panel; }
  Bytes layerColor(int k) {
    return *kTargets[k].layer ? partColor(kTargets[k].layer) : backgroundColor();
  }
  Text* label(int k) { return cs->hexColorTMP[static_cast<size_t>(k)]; }
  Image* box(int k) { return cs->selectColorBox[static_cast<size_t>(k)]; }
  std::array<float, 3> sliders(int k) {
    size_t i = static_cast<size_t>(k);
    return {cs->hueSlider[i]->value(), cs->saturationSlider[i]->value(),
            cs->valueSlider[i]->value()};
  }

  // Opens target k's board as the player does: from its palette sheet's picker button, the
  // shoe-detail button, or for the hair accessory the hair board's swap button.
  void openBoard(int k) {
    if (k == 5) {
      openBoard(0);
      click(panel(0) + "/SwapBtn");
      return;
    }
    if (k == 7) {
      find(kPanel + "ShoesExCBtn")->SetActive(true);
      click(kPanel + "ShoesExCBtn");
    } else {
      g->HideColorList();  // the lists lie over each other: only this one may be shown
      static const std::map<int, GameObject * girl2::*> lists{
          {0, &girl2::haircolorList},  {1, &girl2::shirtcolorList},
          {2, &girl2::skirtcolorList}, {3, &girl2::outercolorList},
          {4, &girl2::eyescolorList},  {6, &girl2::backgroundcolorList}};
      GameObject* list = g->*(lists.at(k));
      list->SetActive(true);
      app->frames(1);
      click(kPanel + "colorlist/" + list->name() + "/PickerBtn");
    }
    ASSERT_TRUE(shown(panel(k))) << k;
  }
  // Taps the board's hex code, clears what the keyboard starts with and types code; Enter
  // when done, Escape when not.
  void typeHex(int k, const std::string& code, bool done = true) {
    click(panel(k) + "/HexField");
    auto kb = TouchScreenKeyboard::visibleKeyboard();
    ASSERT_TRUE(kb);
    for (size_t n = kb->text.size(); n > 0; --n) app->key(KeyCode::Backspace);
    if (!code.empty()) app->type(code);
    app->key(done ? KeyCode::Return : KeyCode::Escape);
  }
  void pressOk(int k) { click(panel(k) + "/OkBtn"); }
  void drag(const std::string& path, Vec2 to) {
    GameObject* o = find(path);
    ASSERT_TRUE(o);
    Vec2 from = o->getComponent<RectTransform>()->canvasRect().center();
    app->pointerMove(from);
    app->pointerDown(from);
    app->frames(1);
    for (int step = 1; step <= 4; ++step) {
      app->pointerMove({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
      app->frames(1);
    }
    app->pointerUp(to);
    app->frames(1);
  }
  Vec2 sliderPoint(int k, const char* slider, float t) {
    Rect r = find(panel(k) + "/ColorSliderMain/" + slider + "/HandleArea")
                 ->getComponent<RectTransform>()
                 ->canvasRect();
    return {r.x + r.w * t, r.y + r.h / 2};
  }
};

const Bytes kNormalText{50, 50, 50, 255};
const Bytes kErrorText{255, 93, 102, 255};
const Bytes kWhite{255, 255, 255, 255};

}  // namespace

TEST_F(PickerTest, EveryStartRemembersWhiteShowsTheSliderPanelsAndTheStartingGradients) {
  auto expectStartState = [&] {
    for (int k = 0; k < ColorSlider::kTargets; ++k) {
      EXPECT_EQ(bytes(cs->rememberedColor(k)), kWhite) << k;
      ASSERT_TRUE(cs->ColorSliderMain[static_cast<size_t>(k)]) << k;
      EXPECT_TRUE(cs->ColorSliderMain[static_cast<size_t>(k)]->activeSelf()) << k;
      EXPECT_EQ(label(k)->text(), "FFFFFF") << k;
      EXPECT_EQ(cs->ColorSliderBd[static_cast<size_t>(k)],
                g->colorSliderObj[static_cast<size_t>(k)]);
    }
    EXPECT_EQ(bytes(cs->S_GradientMaterial.GetColor("_Color2")), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(bytes(cs->S_GradientMaterial.GetColor("_Color")), kWhite);
    EXPECT_EQ(bytes(cs->V_GradientMaterial.GetColor("_Color2")), kWhite);
  };
  expectStartState();

  // A confirmed colour is remembered for the run of the scene; the look it dressed is kept
  // for the next start of the room, the picker's memory with it, until the player starts over.
  openBoard(1);
  typeHex(1, "3366cc");
  pressOk(1);
  EXPECT_EQ(bytes(cs->rememberedColor(1)), (Bytes{51, 102, 204, 255}));
  openPicker();
  EXPECT_EQ(bytes(cs->rememberedColor(1)), (Bytes{51, 102, 204, 255}));
  ASSERT_TRUE(KeptLook::Forget());
  openPicker();
  expectStartState();
}

TEST_F(PickerTest, ATypedHexCodeSetsTheBoxAndTheSliders) {
  openBoard(3);
  typeHex(3, "ff8800");
  EXPECT_TRUE(log.contains("헥스코드 클릭"));
  EXPECT_FALSE(cs->hexEntryWaiting());
  EXPECT_EQ(bytes(box(3)->color()), (Bytes{255, 136, 0, 255}));
  auto [h, s, v] = sliders(3);
  EXPECT_NEAR(h, 32.0f / 360.0f, 1e-5f);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_EQ(label(3)->text(), "ff8800");  // the label keeps the code as it was typed
  EXPECT_EQ(bytes(label(3)->color()), kNormalText);
  EXPECT_EQ(bytes(cs->V_GradientMaterial.GetColor("_Color2")), (Bytes{255, 136, 0, 255}));
  // Typing is not confirming: the remembered colour and the figure stay.
  EXPECT_EQ(bytes(cs->rememberedColor(3)), kWhite);
  EXPECT_EQ(partColor("OuterWear2"), (Bytes{182, 116, 107, 255}));
}

TEST_F(PickerTest, AMalformedHexCodeIsRejectedAndChangesNothingElse) {
  openBoard(2);
  typeHex(2, "20a0f0");
  const Bytes boxBefore = bytes(box(2)->color());
  const auto slidersBefore = sliders(2);

  for (const char* code : {"#ff8800", "FF88", "GG0000", "ff88001", "", "12 456", "0x1234"}) {
    SCOPED_TRACE(code);
    log.clear();
    typeHex(2, code);
    EXPECT_TRUE(log.contains("Failed to parse color from hex code."));
    EXPECT_EQ(label(2)->text(), code);
    EXPECT_EQ(bytes(label(2)->color()), kErrorText);
    EXPECT_EQ(bytes(box(2)->color()), boxBefore);
    EXPECT_EQ(sliders(2), slidersBefore);
    EXPECT_EQ(bytes(cs->rememberedColor(2)), kWhite);
  }
  // A valid code turns the label back to its normal colour.
  typeHex(2, "ABCDEF");
  EXPECT_EQ(bytes(label(2)->color()), kNormalText);
  EXPECT_EQ(bytes(box(2)->color()), (Bytes{171, 205, 239, 255}));
}

TEST_F(PickerTest, ACancelledKeyboardLeavesTheBoardAsItWas) {
  openBoard(6);
  typeHex(6, "GG0000", /*done=*/false);
  EXPECT_FALSE(log.contains("Failed to parse color from hex code."));
  EXPECT_EQ(label(6)->text(), "FFFFFF");
  EXPECT_EQ(bytes(label(6)->color()), kNormalText);
  EXPECT_EQ(bytes(box(6)->color()), kWhite);
}

TEST_F(PickerTest, ANewHexEntryTakesOverFromOneLeftOpen) {
  openBoard(0);
  click(panel(0) + "/HexField");  // left open: the press on the swap button takes its focus
  click(panel(0) + "/SwapBtn");
  typeHex(5, "0000ff");
  EXPECT_EQ(bytes(box(5)->color()), (Bytes{0, 0, 255, 255}));
  EXPECT_EQ(label(5)->text(), "0000ff");
  EXPECT_EQ(label(0)->text(), "FFFFFF");
  EXPECT_EQ(bytes(box(0)->color()), kWhite);
  EXPECT_FALSE(cs->hexEntryWaiting());
}

TEST_F(PickerTest, AFailedCodeTurnsBackWhenASliderMoves) {
  openBoard(1);
  typeHex(1, "xyz");
  ASSERT_EQ(bytes(label(1)->color()), kErrorText);
  drag(panel(1) + "/ColorSliderMain/saturationSlider/HandleArea/Handle",
       sliderPoint(1, "saturationSlider", 1.0f));
  EXPECT_EQ(bytes(label(1)->color()), kNormalText);
  EXPECT_EQ(label(1)->text(), "FF0000");
}

TEST_F(PickerTest, ARealDragOnTheSlidersUpdatesTheBoxAndTheLabel) {
  openBoard(4);
  drag(panel(4) + "/ColorSliderMain/saturationSlider/HandleArea/Handle",
       sliderPoint(4, "saturationSlider", 1.0f));
  EXPECT_EQ(bytes(box(4)->color()), (Bytes{255, 0, 0, 255}));
  EXPECT_EQ(label(4)->text(), "FF0000");

  drag(panel(4) + "/ColorSliderMain/hueSlider/HandleArea/Handle",
       sliderPoint(4, "hueSlider", 0.5f));
  auto [h, s, v] = sliders(4);
  EXPECT_FLOAT_EQ(h, 0.5f);  // the middle of the hue slider
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(bytes(box(4)->color()), (Bytes{0, 255, 255, 255}));  // cyan
  EXPECT_EQ(label(4)->text(), "00FFFF");
  // The figure waits for OK.
  EXPECT_EQ(partColor("EyesHighLight2"), (Bytes{255, 255, 255, 0}));
}

TEST_F(PickerTest, ADarkValueDrawsTheSaturationGradientAtTwoTenthsWhileTheBoxIsDarker) {
  openBoard(1);
  drag(panel(1) + "/ColorSliderMain/saturationSlider/HandleArea/Handle",
       sliderPoint(1, "saturationSlider", 1.0f));
  drag(panel(1) + "/ColorSliderMain/valueSlider/HandleArea/Handle",
       sliderPoint(1, "valueSlider", 0.1f));
  auto [h, s, v] = sliders(1);
  ASSERT_EQ(h, 0.0f);
  ASSERT_NEAR(v, 0.1f, 0.01f);
  EXPECT_EQ(bytes(cs->S_GradientMaterial.GetColor("_Color2")), (Bytes{51, 0, 0, 255}));
  EXPECT_EQ(bytes(cs->S_GradientMaterial.GetColor("_Color")), (Bytes{51, 51, 51, 255}));
  EXPECT_EQ(bytes(box(1)->color()), (Bytes{26, 0, 0, 255}));
  EXPECT_EQ(label(1)->text(), "1A0000");

  // Every board's gradient images follow the shared gradients.
  for (int k = 0; k < ColorSlider::kTargets; ++k) {
    auto* sat = cs->saturationSlider[static_cast<size_t>(k)];
    GameObject* bg = sat->gameObject().findChild("Background");
    EXPECT_EQ(bytes(bg->getComponent<Image>()->color()), (Bytes{51, 51, 51, 255})) << k;
    EXPECT_EQ(bytes(bg->findChild("Ramp")->getComponent<Image>()->color()), (Bytes{51, 0, 0, 255}))
        << k;
  }
}

TEST_F(PickerTest, OkPutsTheBoxColourOnTheFigureThroughTheDressingRoom) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.k);
    openBoard(t.k);
    typeHex(t.k, "1E90A0");
    pressOk(t.k);
    const Bytes picked{30, 144, 160, 255};
    EXPECT_EQ(layerColor(t.k), picked);
    EXPECT_EQ(g->*(t.index), -1);
    EXPECT_EQ(bytes(cs->rememberedColor(t.k)), picked);
    click(panel(t.k) + "/CloseBtn");
    EXPECT_FALSE(g->colorSliderObj[t.k == 5 ? 0 : static_cast<size_t>(t.k)]->activeSelf());
  }
  // The hair's confirm goes through the hair handler: the shine takes the custom shine.
  EXPECT_EQ(partColor("Hairglare2"), (Bytes{255, 244, 233, 160}));
  EXPECT_EQ(partColor("Eyebrows2"), (Bytes{30, 144, 160, 190}));
}

TEST_F(PickerTest, TheHairBoardOpensOnTheHairPanelWithTheRememberedHairColour) {
  openBoard(0);
  typeHex(0, "804020");
  pressOk(0);
  // Unconfirmed changes on the hair panel, then the accessory panel left open.
  typeHex(0, "00ff00");
  click(panel(0) + "/SwapBtn");
  ASSERT_TRUE(shown(panel(5)));
  EXPECT_FALSE(shown(panel(0)));
  EXPECT_EQ(bytes(box(5)->color()), kWhite);  // the accessory's remembered colour
  click(panel(5) + "/CloseBtn");
  ASSERT_FALSE(g->colorSliderObj[0]->activeSelf());

  openBoard(0);
  EXPECT_TRUE(shown(panel(0)));
  EXPECT_FALSE(find(panel(5))->activeSelf());
  EXPECT_EQ(bytes(box(0)->color()), (Bytes{128, 64, 32, 255}));
  auto [h, s, v] = sliders(0);
  EXPECT_NEAR(h, 20.0f / 360.0f, 1e-5f);
  EXPECT_NEAR(s, 0.75f, 1e-5f);
  EXPECT_NEAR(v, 128.0f / 255.0f, 1e-5f);
}

TEST_F(PickerTest, ResetShowsAndRemembersWhiteButLeavesTheFigure) {
  openBoard(1);
  typeHex(1, "112233");
  pressOk(1);
  drag(panel(1) + "/ColorSliderMain/hueSlider/HandleArea/Handle",
       sliderPoint(1, "hueSlider", 0.7f));
  typeHex(1, "nope");  // the label in its error colour
  click(panel(1) + "/ResetBtn");

  EXPECT_EQ(bytes(box(1)->color()), kWhite);
  EXPECT_EQ(label(1)->text(), "FFFFFF");
  EXPECT_EQ(bytes(label(1)->color()), kNormalText);
  EXPECT_EQ(sliders(1), (std::array<float, 3>{0, 0, 1}));
  EXPECT_EQ(bytes(cs->rememberedColor(1)), kWhite);
  EXPECT_EQ(partColor("Shirt2"), (Bytes{17, 34, 51, 255}));
  EXPECT_EQ(g->shirtColorint, -1);

  click(panel(1) + "/CloseBtn");
  openBoard(1);
  EXPECT_EQ(bytes(box(1)->color()), kWhite);
}

TEST_F(PickerTest, TheAccessoryAndShoeDetailResetsAskFirst) {
  struct ResetCase {
    int k;
    const char* confirm;
  };
  for (ResetCase c :
       {ResetCase{5, "customHairAccColorResetBd"}, ResetCase{7, "customShoesExColorResetBd"}}) {
    SCOPED_TRACE(c.confirm);
    openBoard(c.k);
    typeHex(c.k, "102030");
    pressOk(c.k);
    click(panel(c.k) + "/ResetBtn");
    EXPECT_TRUE(shown("Canvas/" + std::string(c.confirm)));
    EXPECT_EQ(layerColor(c.k), (Bytes{16, 32, 48, 255}));  // nothing changes before OK
    click("Canvas/" + std::string(c.confirm) + "/Frame/OkBtn");
    EXPECT_EQ(g->*(kTargets[c.k].index), 0);
    click(panel(c.k) + "/CloseBtn");
  }
  EXPECT_EQ(layerColor(5), (Bytes{246, 236, 228, 255}));
  EXPECT_EQ(layerColor(7), (Bytes{249, 244, 238, 255}));
}

TEST_F(PickerTest, LoadColorTakesOnlyTheCustomColoursOfTheOutfit) {
  // The hair was confirmed earlier and then got a palette colour again.
  openBoard(0);
  typeHex(0, "445566");
  pressOk(0);
  click(panel(0) + "/CloseBtn");
  clickSwatch(g->haircolorList, 5);
  ASSERT_EQ(g->hairColorint, 5);

  // The outfit of a closet slot: custom colours on every other target.
  const Color loaded = Color::fromBytes(200, 100, 50);
  for (const Target& t : kTargets) {
    if (t.k == 0) continue;
    g->*(t.index) = -1;
    SpriteRenderer* r =
        *t.layer ? part(t.layer) : find("Background")->getComponent<SpriteRenderer>();
    r->color = loaded;
  }
  g->shirtColorint = 4;  // a palette colour: the picker keeps what it remembered
  cs->LoadColor();

  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.k);
    Bytes expected = t.k == 0   ? Bytes{68, 85, 102, 255}
                     : t.k == 1 ? kWhite
                                : Bytes{200, 100, 50, 255};
    EXPECT_EQ(bytes(cs->rememberedColor(t.k)), expected);
  }
  openBoard(2);
  EXPECT_EQ(bytes(box(2)->color()), (Bytes{200, 100, 50, 255}));
}

TEST(ColourConversions, EverySixthOfTheHueWheelGivesItsColourAndReadsBack) {
  // Hues 20 degrees into each sixth of the wheel, where the two channels that are neither the
  // largest nor the smallest differ, so that a channel put in the wrong place shows.
  struct Case {
    float h, s, v;
    Bytes rgb;
    const char* hex;
    bool readsBack;  // hue 1 reads back as hue 0
  } cases[] = {
      {0, 1, 1, {255, 0, 0, 255}, "FF0000", true},
      {20 / 360.0f, 1, 1, {255, 85, 0, 255}, "FF5500", true},
      {80 / 360.0f, 1, 1, {170, 255, 0, 255}, "AAFF00", true},
      {140 / 360.0f, 1, 1, {0, 255, 85, 255}, "00FF55", true},
      {200 / 360.0f, 1, 1, {0, 170, 255, 255}, "00AAFF", true},
      {260 / 360.0f, 1, 1, {85, 0, 255, 255}, "5500FF", true},
      {320 / 360.0f, 1, 1, {255, 0, 170, 255}, "FF00AA", true},
      {1, 1, 1, {255, 0, 0, 255}, "FF0000", false},
      {20 / 360.0f, 0.5f, 0.8f, {204, 136, 102, 255}, "CC8866", true},
      {0, 0, 0.4f, {102, 102, 102, 255}, "666666", true},
      {0, 0, 0, {0, 0, 0, 255}, "000000", true},
      {0, 0, 1, {255, 255, 255, 255}, "FFFFFF", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    const Color rgb = ColorSlider::HSVToRGB(c.h, c.s, c.v);
    EXPECT_EQ(bytes(rgb), c.rgb);
    EXPECT_EQ(ColorSlider::toHexCode(rgb), c.hex);
    if (!c.readsBack) continue;
    const ColorSlider::HSV back =
        ColorSlider::RGBToHSV(Color::fromBytes(c.rgb[0], c.rgb[1], c.rgb[2]));
    EXPECT_NEAR(back.h, c.h, 1e-5f);
    EXPECT_NEAR(back.s, c.s, 1e-5f);
    EXPECT_NEAR(back.v, c.v, 1e-5f);
  }
  EXPECT_EQ(ColorSlider::toHexCode(Color::fromBytes(10, 171, 205)), "0AABCD");
}

TEST(HexCode, OnlySixHexDigitsParse) {
  struct Case {
    const char* text;
    bool ok;
    Bytes color;
  };
  const Case cases[] = {
      {"ff8800", true, {255, 136, 0, 255}},
      {"00FFaa", true, {0, 255, 170, 255}},
      {"000000", true, {0, 0, 0, 255}},
      {"#ff880", false, {}},
      {"ff880", false, {}},
      {"ff8800 ", false, {}},
      {"fg8800", false, {}},
      {"+f8800", false, {}},
  };
  for (const Case& c : cases) {
    Color out = Color::fromBytes(1, 2, 3, 4);
    EXPECT_EQ(ColorSlider::parseHexCode(c.text, out), c.ok) << c.text;
    EXPECT_EQ(bytes(out), c.ok ? c.color : (Bytes{1, 2, 3, 4})) << c.text;
  }
  // A NUL inside the text is not a digit.
  Color out;
  EXPECT_FALSE(ColorSlider::parseHexCode(std::string_view("ff\0800", 6), out));
}
