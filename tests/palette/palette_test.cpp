// The dressing room's palettes, custom colours and colour resets, in the real game scene.
#include "tests/palette/PaletteFixture.h"

using namespace eng;
using lumi::test::Bytes;
using lumi::test::bytes;

namespace {

// Start-up runs first and the log is cleared last, so a test begins with the room open and nothing
// logged by the opening. The ASSERT inside openRoom() leaves only that helper, but GoogleTest then
// skips the test body, so the tests may use g without checking it.
struct PaletteRoomTest : lumi::test::PaletteTest {
  void SetUp() override {
    PaletteTest::SetUp();
    openRoom();
    log.clear();
  }
};

// The layers that take the hair colour unchanged, alpha included. EyesColor2 belongs here because
// the hair handlers paint it too. Hairglare2 and Eyebrows2 are checked apart, since their colours
// differ from the hair's.
const char* const kHairLayers[] = {"HairFront2", "HairBack2", "HairSide2", "HairExtra2",
                                   "EyesColor2"};
// These follow hairAccColorint, not hairColorint, so a hair swatch must leave them as they are.
const char* const kHairAccLayers[] = {"HairFrontAcc2", "HairBackAcc2", "HairSideAcc2",
                                      "HairExtraAcc2"};

// The six palette lists: field, the part object it colours ("" for the background) and the
// index field it sets.
struct ListCase {
  const char* name;
  // A pointer to member, because the girl2 object exists only once a test has opened the scene; it
  // is read as g->*(c.list).
  GameObject* girl2::*list;
  // Must not be null: the tests look at its first character to tell the background from a part.
  const char* layer;
  int girl2::*index;
};
// The order matters: the start-up test pairs these entries with their default indexes by position.
const ListCase kLists[] = {
    {"hair", &girl2::haircolorList, "HairFront2", &girl2::hairColorint},
    {"shirt", &girl2::shirtcolorList, "Shirt2", &girl2::shirtColorint},
    {"skirt", &girl2::skirtcolorList, "Skirt2", &girl2::skirtColorint},
    {"outer", &girl2::outercolorList, "OuterWear2", &girl2::outerColorint},
    {"eyes", &girl2::eyescolorList, "EyesHighLight2", &girl2::eyesColorint},
    {"background", &girl2::backgroundcolorList, "", &girl2::backgroundColorint},
};

// Handlers named in tables of cases, called as plain functions.
template <void (girl2::*F)()>
void call(girl2& g) {
  (g.*F)();
}
// The same wrapper for Control. Each instance is an ordinary function, so its address fits a plain
// function pointer field in a table of cases.
template <void (Control::*F)()>
void callControl(Control& c) {
  (c.*F)();
}

}  // namespace

TEST_F(PaletteRoomTest, TheRoomStartsInTheColoursOfTheDefaultIndexes) {
  // 99 is the eye list's "no colour" and no index into the palette, whose entries run from 0 to
  // 42.
  EXPECT_EQ((std::array<int, 8>{g->hairColorint, g->shirtColorint, g->skirtColorint,
                                g->outerColorint, g->eyesColorint, g->hairAccColorint,
                                g->backgroundColorint, g->shoesExColorint}),
            (std::array<int, 8>{18, 4, 0, 19, 99, 0, 41, 0}));
  for (const char* layer : kHairLayers)
    EXPECT_EQ(partColor(layer), (Bytes{209, 167, 155, 255})) << layer;
  // The shine has a table of its own, read at the hair's index, so index 18 gives a colour unlike
  // the hair's and with an alpha of 204.
  EXPECT_EQ(partColor("Hairglare2"), (Bytes{251, 245, 239, 204}));
  // The eyebrows take the hair's red, green and blue but keep an alpha of 190.
  EXPECT_EQ(partColor("Eyebrows2"), (Bytes{209, 167, 155, 190}));
  // Index 0 means something else for the accessories: they show HairAccDefaultColor, while the
  // skirt and the shoe extra at index 0 show 249, 244, 238.
  for (const char* layer : kHairAccLayers)
    EXPECT_EQ(partColor(layer), (Bytes{246, 236, 228, 255})) << layer;
  EXPECT_EQ(partColor("Shirt2"), (Bytes{255, 191, 198, 255}));
  EXPECT_EQ(partColor("Skirt2"), (Bytes{249, 244, 238, 255}));
  EXPECT_EQ(partColor("OuterWear2"), (Bytes{182, 116, 107, 255}));
  EXPECT_EQ(partColor("EyesHighLight2"), (Bytes{255, 255, 255, 0}));
  EXPECT_EQ(partColor("ShoeEx2"), (Bytes{249, 244, 238, 255}));
  EXPECT_EQ(backgroundColor(), (Bytes{244, 242, 236, 255}));

  // The swatch of each default index is the chosen one; the lists are closed but their
  // swatches were collected, the eye list's "no colour" first.
  const std::pair<const ListCase*, int> chosen[] = {{&kLists[0], 18}, {&kLists[1], 4},
                                                    {&kLists[2], 0},  {&kLists[3], 19},
                                                    {&kLists[4], 99}, {&kLists[5], 41}};
  // The toggles are read while their lists are inactive, so this checks the state left by start-up
  // without opening anything.
  for (auto [c, index] : chosen) {
    GameObject* list = g->*(c->list);
    ASSERT_TRUE(list) << c->name;
    EXPECT_FALSE(list->activeSelf()) << c->name;
    EXPECT_TRUE(swatch(list, index)->isOn()) << c->name;
  }
  // The palette as painted: only its last entry is see-through, and six shines are.
  auto translucent = [](const std::vector<Color>& table) {
    // Collects the indexes of the entries with an alpha below 1, so a failure names the entries
    // that differ.
    std::vector<int> out;
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i].a < 1.0f) out.push_back(static_cast<int>(i));
    return out;
  };
  // The two tables are parallel: one index picks the hair colour and its shine, so a colour added
  // to one needs a partner in the other. The sizes are asserted because the index checks below
  // rest on them.
  ASSERT_EQ(g->paletteColor.size(), 43u);
  ASSERT_EQ(g->paletteColor_hairGlare.size(), 43u);
  EXPECT_EQ(translucent(g->paletteColor), (std::vector<int>{42}));
  EXPECT_EQ(translucent(g->paletteColor_hairGlare), (std::vector<int>{6, 13, 18, 40, 41, 42}));
  EXPECT_EQ(bytes(g->HairAccDefaultColor), (Bytes{246, 236, 228, 255}));

  EXPECT_EQ(g->allhaircolor.size(), 43u);
  // One more than the palette, for the extra "99" swatch. As it comes first, a position in this
  // list is not a palette index; the object's name is what tells the index.
  ASSERT_EQ(g->alleyescolor.size(), 44u);
  EXPECT_EQ(g->alleyescolor[0]->gameObject().name(), "99");
  EXPECT_TRUE(find("Canvas/GirlList2/colorlist")->activeSelf());

  // Of the colour buttons only the hair's is offered with the front-hair panel; no picker is open.
  for (const char* b : {"SCCBtn", "SKCCBtn", "OWCCBtn", "EyeCCBtn", "BGCCBtn", "ShoesExCBtn"})
    EXPECT_FALSE(find("Canvas/GirlList2/" + std::string(b))->activeSelf()) << b;
  EXPECT_TRUE(find("Canvas/GirlList2/HCCBtn")->activeSelf());
  // activeInHierarchy is also false when only a parent is switched off, so this checks that no
  // board is visible, not that each one is off by itself.
  for (GameObject* board : g->colorSliderObj) {
    ASSERT_TRUE(board);
    EXPECT_FALSE(board->activeInHierarchy()) << board->name();
  }
}

TEST_F(PaletteRoomTest, AHairSwatchColoursTheHairItsShineTheEyebrowsAndTheEyeColour) {
  // 18 is already chosen at start-up, so another swatch goes first; the later click on 18 is then
  // a real change.
  clickSwatch(g->haircolorList, 5);
  EXPECT_EQ(g->hairColorint, 5);
  EXPECT_EQ(partColor("HairFront2"), (Bytes{255, 145, 139, 255}));
  // Entry 5 of the shine table is opaque, unlike entry 18, so the alpha is seen to change along
  // with the colour.
  EXPECT_EQ(partColor("Hairglare2"), (Bytes{254, 228, 216, 255}));

  clickSwatch(g->haircolorList, 18);
  EXPECT_EQ(g->hairColorint, 18);
  for (const char* layer : kHairLayers)
    EXPECT_EQ(partColor(layer), (Bytes{209, 167, 155, 255})) << layer;
  EXPECT_EQ(partColor("Hairglare2"), (Bytes{251, 245, 239, 204}));
  EXPECT_EQ(partColor("Eyebrows2"), (Bytes{209, 167, 155, 190}));
  // The hair colour leaves the accessories alone.
  EXPECT_EQ(partColor("HairFrontAcc2"), (Bytes{246, 236, 228, 255}));
}

TEST_F(PaletteRoomTest, TheNoColourEyeSwatchMakesTheHighlightTransparent) {
  // A colour is chosen first because "99" is on from the start and the highlight is already
  // transparent.
  clickSwatch(g->eyescolorList, 5);
  EXPECT_EQ(g->eyesColorint, 5);
  EXPECT_EQ(partColor("EyesHighLight2"), (Bytes{255, 145, 139, 255}));
  // Choosing one swatch turns the former one off, which is what lets "99" be chosen again below.
  EXPECT_FALSE(swatch(g->eyescolorList, 99)->isOn());

  clickSwatch(g->eyescolorList, 99);
  EXPECT_EQ(g->eyesColorint, 99);
  EXPECT_EQ(partColor("EyesHighLight2"), (Bytes{255, 255, 255, 0}));
}

TEST_F(PaletteRoomTest, TheLastSwatchMakesItsLayerTransparent) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    // clickSwatch() opens the list and leaves it open, so the loop closes each list before it goes
    // on to the next.
    clickSwatch(g->*(c.list), 42);  // on the last row: the list scrolls to it
    EXPECT_EQ(g->*(c.index), 42);
    EXPECT_EQ(*c.layer ? partColor(c.layer) : backgroundColor(), (Bytes{255, 255, 255, 0}));
    (g->*(c.list))->SetActive(false);
  }
  // The eyes case ran after the hair case but paints only EyesHighLight2, so EyesColor2 still
  // shows the hair's transparent entry here.
  for (const char* layer : kHairLayers)
    EXPECT_EQ(partColor(layer), (Bytes{255, 255, 255, 0})) << layer;
  EXPECT_EQ(partColor("Hairglare2"), (Bytes{255, 255, 255, 0}));
}

TEST_F(PaletteRoomTest, CustomColoursComeFromTheTargetsColourBoxes) {
  struct CustomCase {
    // The image whose colour the handler reads as the custom colour.
    Image* girl2::*box;
    void (*handler)(girl2&);
    std::vector<std::string> layers;  // "" is the background
    int girl2::*index;
  };
  // Hair is left out: its handler also sets the shine and the eyebrows, which the next test
  // covers.
  const CustomCase cases[] = {
      {&girl2::hairAccColorBoximg,
       &call<&girl2::customeHairAccColorChangeOn>,
       {"HairFrontAcc2", "HairBackAcc2", "HairSideAcc2", "HairExtraAcc2"},
       &girl2::hairAccColorint},
      {&girl2::shirtColorBoximg,
       &call<&girl2::customeShirtColorChangeOn>,
       {"Shirt2"},
       &girl2::shirtColorint},
      {&girl2::skirtColorBoximg,
       &call<&girl2::customeSkirtColorChangeOn>,
       {"Skirt2"},
       &girl2::skirtColorint},
      {&girl2::outerColorBoximg,
       &call<&girl2::customeOuterColorChangeOn>,
       {"OuterWear2"},
       &girl2::outerColorint},
      {&girl2::eyesColorBoximg,
       &call<&girl2::customeEyesColorChangeOn>,
       {"EyesHighLight2"},
       &girl2::eyesColorint},
      {&girl2::BGColorBoximg, &call<&girl2::customeBGColorchangeOn>, {""}, &girl2::backgroundColorint},
      {&girl2::ShoesExColorBoximg,
       &call<&girl2::customeShoesExColorchangeOn>,
       {"ShoeEx2"},
       &girl2::shoesExColorint},
  };
  // Three channels give an opaque colour, hence the 255 expected as alpha below.
  const Color picked = Color::fromBytes(12, 130, 201);
  for (const CustomCase& c : cases) {
    Image* box = g->*(c.box);
    ASSERT_TRUE(box);
    // Setting the box directly takes the place of working the picker; the handler needs nothing
    // else from it.
    box->setColor(picked);
    c.handler(*g);
    // -1 marks a custom colour, one that matches no palette index.
    EXPECT_EQ(g->*(c.index), -1) << box->gameObject().name();
    for (const std::string& layer : c.layers)
      EXPECT_EQ(layer.empty() ? backgroundColor() : partColor(layer), (Bytes{12, 130, 201, 255}))
          << box->gameObject().name() << " " << layer;
    EXPECT_EQ(bytes(box->color()), (Bytes{12, 130, 201, 255}));  // the box keeps its colour
  }
}

TEST_F(PaletteRoomTest, ACustomHairColourAlwaysGetsTheSameShine) {
  // A dark, a white and a strongly tinted colour, so a shine worked out from the hair colour would
  // differ between rounds.
  for (Color c : {Color::fromBytes(40, 20, 10), Color::white(), Color::fromBytes(128, 0, 255)}) {
    g->hairColorBoximg->setColor(c);
    g->customeHairColorChangeOn();
    Bytes hair = bytes(c);
    EXPECT_EQ(g->hairColorint, -1);
    // With an index of -1 there is no entry to look up in the shine table, so this one fixed
    // colour is used.
    EXPECT_EQ(partColor("Hairglare2"), (Bytes{255, 244, 233, 160}));
    for (const char* layer : kHairLayers) EXPECT_EQ(partColor(layer), hair) << layer;
    EXPECT_EQ(partColor("Eyebrows2"), (Bytes{hair[0], hair[1], hair[2], 190}));
  }
}

TEST_F(PaletteRoomTest, AfterACustomColourTheSwatchChosenBeforeCanBeChosenAgain) {
  // Swatch 18 is on from start-up; the click leaves the hair list open, so the custom colour
  // arrives while its swatches are active.
  clickSwatch(g->haircolorList, 18);
  g->hairColorBoximg->setColor(Color::fromBytes(40, 20, 10));
  g->customeHairColorChangeOn();
  EXPECT_EQ(g->hairColorint, -1);
  clickSwatch(g->haircolorList, 18);  // it is no longer on, so the press reports and applies
  EXPECT_EQ(g->hairColorint, 18);
  EXPECT_EQ(partColor("HairFront2"), (Bytes{209, 167, 155, 255}));
  // The same while the list is closed when the custom colour comes in.
  g->HideColorList();
  g->shirtColorBoximg->setColor(Color::fromBytes(10, 200, 10));
  g->customeShirtColorChangeOn();
  // 4 is the shirt's default index. Were its toggle still on, the press would report no change and
  // shirtColorint would stay at -1.
  clickSwatch(g->shirtcolorList, 4);
  EXPECT_EQ(g->shirtColorint, 4);
}

TEST_F(PaletteRoomTest, TheResetBoardsPutTheDefaultColourBackAndClose) {
  struct ResetCase {
    const char* board;
    void (*open)(Control&);
    void (*custom)(girl2&);
    Image* girl2::*box;
    std::vector<std::string> layers;
    int girl2::*index;
    // The default colour expected after the reset, when the index is back at 0.
    Bytes color;
  };
  const ResetCase cases[] = {
      {"customHairAccColorResetBd",
       &callControl<&Control::ShowCustomHairAccColorResetUI>,
       &call<&girl2::customeHairAccColorChangeOn>,
       &girl2::hairAccColorBoximg,
       {"HairFrontAcc2", "HairBackAcc2", "HairSideAcc2", "HairExtraAcc2"},
       &girl2::hairAccColorint,
       {246, 236, 228, 255}},
      {"customShoesExColorResetBd",
       &callControl<&Control::ShowCustomShoesExColorResetUI>,
       &call<&girl2::customeShoesExColorchangeOn>,
       &girl2::ShoesExColorBoximg,
       {"ShoeEx2"},
       &girl2::shoesExColorint,
       {249, 244, 238, 255}},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.board);
    (g->*(c.box))->setColor(Color::fromBytes(30, 60, 90));
    c.custom(*g);
    // The index starts at 0, the same value the reset gives, so the check after the click proves
    // something only if the custom colour really moved it to -1.
    ASSERT_EQ(g->*(c.index), -1);
    c.open(control());
    // One frame between opening the board and pressing its button, as clickSwatch() does after
    // opening a list.
    app->frames(1);
    click("Canvas/" + std::string(c.board) + "/Frame/OkBtn");
    EXPECT_EQ(g->*(c.index), 0);
    for (const std::string& layer : c.layers) EXPECT_EQ(partColor(layer), c.color) << layer;
    EXPECT_FALSE(find("Canvas/" + std::string(c.board))->activeSelf());
  }
}

TEST_F(PaletteRoomTest, APaletteButtonShowsThenHidesItsListAndClosesItsPickerEachTime) {
  struct ButtonCase {
    const char* button;
    GameObject* girl2::*list;  // null: the button opens the picker board itself
    // Position of the picker board in colorSliderObj. It is not the row number in the table below,
    // which goes from 4 to 6.
    size_t board;
  };
  const ButtonCase cases[] = {{"HCCBtn", &girl2::haircolorList, 0},
                        {"SCCBtn", &girl2::shirtcolorList, 1},
                        {"SKCCBtn", &girl2::skirtcolorList, 2},
                        {"OWCCBtn", &girl2::outercolorList, 3},
                        {"EyeCCBtn", &girl2::eyescolorList, 4},
                        {"BGCCBtn", &girl2::backgroundcolorList, 6},
                        {"ShoesExCBtn", nullptr, 7}};
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.button);
    GameObject* button = find("Canvas/GirlList2/" + std::string(c.button));
    button->SetActive(true);  // as the menu offers it with its category
    GameObject* board = g->colorSliderObj[c.board];
    if (!c.list) {
      click("Canvas/GirlList2/" + std::string(c.button));
      EXPECT_TRUE(board->activeSelf());
      click("Canvas/GirlList2/" + std::string(c.button));
      EXPECT_FALSE(board->activeSelf());
    } else {
      GameObject* list = g->*(c.list);
      // Two presses: the first must show the list, the second hide it.
      for (bool shownAfter : {true, false}) {
        // The board is opened again before each press, so its closing is checked both when the
        // list appears and when it goes away.
        board->SetActive(true);
        click("Canvas/GirlList2/" + std::string(c.button));
        EXPECT_EQ(list->activeSelf(), shownAfter);
        EXPECT_FALSE(board->activeSelf());
      }
    }
    button->SetActive(false);
  }
}

TEST_F(PaletteRoomTest, HideColorListClosesEveryPalette) {
  // The lists are opened directly, all six at once, which the swatch and button tests do not do.
  for (const ListCase& c : kLists) (g->*(c.list))->SetActive(true);
  g->HideColorList();
  for (const ListCase& c : kLists) EXPECT_FALSE((g->*(c.list))->activeSelf()) << c.name;
}

TEST_F(PaletteRoomTest, ASelectionThatIsNotAPaletteSwatchChangesNothing) {
  // Gathers colours and indexes in one vector, so a single comparison covers them. The indexes are
  // packed four to a Bytes; the last row is padded with two zeros.
  auto state = [&] {
    std::vector<Bytes> out;
    for (const char* p : {"HairFront2", "Hairglare2", "Eyebrows2", "EyesColor2", "Shirt2", "Skirt2",
                          "OuterWear2", "EyesHighLight2"})
      out.push_back(partColor(p));
    out.push_back(backgroundColor());
    out.push_back({g->hairColorint, g->shirtColorint, g->skirtColorint, g->outerColorint});
    out.push_back({g->eyesColorint, g->backgroundColorint, 0, 0});
    return out;
  };
  const std::vector<Bytes> before = state();

  // The name alone would pass as palette index 5, so only the tag set below tells this object from
  // a swatch.
  GameObject& menuButton = app->create("5");  // a number, but a button of the menu bar
  menuButton.setTag("menubarBtn");
  // The edges of a valid name: 43 is one past the last index, -1 is the mark of a custom colour,
  // 100 is one past the "no colour" number, "5x" starts with a digit but is no number, and then
  // come an empty name and no selection at all.
  GameObject* selections[] = {
      &menuButton,         &app->create("HCCBtn"), &app->create("43"), &app->create("-1"),
      &app->create("100"), &app->create("5x"),     &app->create(""),   nullptr};
  void (*handlers[])(girl2&) = {&call<&girl2::hairColorChangeOn>,  &call<&girl2::shirtColorChangeOn>,
                                 &call<&girl2::skirtColorChangeOn>, &call<&girl2::outerColorChangeOn>,
                                 &call<&girl2::eyesColorChangeOn>,  &call<&girl2::backgroundColorChangeOn>};
  for (GameObject* sel : selections) {
    // The handlers take no argument; they learn the swatch from the event system's current
    // selection, so setting it is enough to drive them without a click.
    EventSystem::current()->SetSelectedGameObject(sel);
    for (auto h : handlers) h(*g);
    EXPECT_EQ(state(), before) << (sel ? "\"" + sel->name() + "\"" : "no selection");
  }
  // "99" means something to the eye list only.
  EventSystem::current()->SetSelectedGameObject(&app->create("99"));
  // The eye handler is skipped by comparing function pointers, which works because each instance
  // of call has one address.
  for (auto h : handlers)
    if (h != &call<&girl2::eyesColorChangeOn>) h(*g);
  EXPECT_EQ(state(), before);
}

TEST_F(PaletteRoomTest, ADragOverTheSwatchesScrollsWithoutChoosingAColour) {
  GameObject* list = g->haircolorList;
  list->SetActive(true);
  app->frames(1);
  auto* scroll = list->findChild("Viewport")->getComponent<ScrollRect>();
  ASSERT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4);
  // The drag begins on a swatch, so the press alone could have led to a choice.
  Vec2 from = swatch(list, 30)->gameObject().getComponent<RectTransform>()->canvasRect().center();
  app->pointerDown(from);
  app->frames(1);
  // Six steps of 30 add up to the 180 at which the pointer is released, so the release itself adds
  // no movement.
  for (int step = 1; step <= 6; ++step) {
    app->pointerMove({from.x, from.y + step * 30.0f});
    app->frames(1);
  }
  app->pointerUp({from.x, from.y + 180});
  // Frames run after the release, so that a late choice or further scrolling would show in the
  // checks.
  app->frames(30);
  // 1 is the top of the list and 0 the bottom, so dragging upwards lowers the value.
  EXPECT_LT(scroll->verticalNormalizedPosition(), 0.5f);
  EXPECT_EQ(g->hairColorint, 18);
  EXPECT_TRUE(swatch(list, 18)->isOn());
  EXPECT_EQ(partColor("HairFront2"), (Bytes{209, 167, 155, 255}));
}
