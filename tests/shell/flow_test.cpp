// Scene changes, the loading screen, the character set-ups and the finished look.
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Graphic.h"
#include "tests/shell/ShellFixture.h"

using namespace eng;
using lumi::test::ShellTest;

namespace {
float barFill() {
  auto* bar = GameObject::Find("progressBar");
  return bar ? bar->getComponent<Image>()->fillAmount() : -1.0f;
}
}  // namespace

TEST_F(ShellTest, PlayGoesThroughTheLoadingScreenToTheGameScene) {
  open("MenuScene");
  click("Canvas/PlayBtn");  // the press frame and the release (click) frame
  EXPECT_EQ(sceneName(), "MenuScene");
  app->frames(1);
  EXPECT_EQ(sceneName(), "MenuScene");
  app->frames(1);  // two frames after the click
  ASSERT_EQ(sceneName(), "LoadScene");
  app->frames(1);  // the loading scene's first frame
  EXPECT_FLOAT_EQ(barFill(), 0.0f);
  std::vector<float> fills;
  for (int i = 0; i < 120 && sceneName() == "LoadScene"; ++i) {
    app->frames(1);
    if (sceneName() == "LoadScene") fills.push_back(barFill());
  }
  EXPECT_EQ(sceneName(), "GameScene");
  ASSERT_GE(fills.size(), 3u);  // the build is spread over frames
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_GT(fills.back(), 0.0f);
  EXPECT_EQ(log.count("Pro :0"), 1);
  app->frames(1);  // the game scene's first frame: its start-up runs
  EXPECT_TRUE(shown("Girl2"));  // theme starts false: set-up 2
  EXPECT_FALSE(find("Girl1")->activeSelf());
}

TEST_F(ShellTest, LoadingScreenLogsOneProgressLinePerEntry) {
  for (int entry = 1; entry <= 2; ++entry) {
    open("MenuScene");
    control().SelectScene();
    for (int i = 0; i < 200 && sceneName() != "GameScene"; ++i) app->frames(1);
    ASSERT_EQ(sceneName(), "GameScene");
    int lines = 0;
    for (auto& l : log.lines()) lines += l.text.rfind("Pro :", 0) == 0;
    EXPECT_EQ(lines, entry);
  }
}

TEST_F(ShellTest, CharacterOneIsChosenInTheMenuAndKeptForTheRun) {
  open("MenuScene");
  GameObject* btn = find("Canvas/GirlBtn1");
  control().SelectGirl1();
  app->frames(1);
  EXPECT_FALSE(btn->activeSelf());
  app->frames(2);
  EXPECT_EQ(sceneName(), "GameScene");
  app->frames(1);
  EXPECT_TRUE(shown("Girl1"));
  EXPECT_TRUE(shown("Canvas/GirlList1"));
  EXPECT_FALSE(find("Girl2")->activeSelf());
  EXPECT_FALSE(find("Canvas/GirlList2")->activeSelf());
  EXPECT_FALSE(find("Canvas/doneBtn2")->activeSelf());
  // Back to the menu, then in again through the loading screen: still set-up 1.
  control().BackMenu();
  app->seconds(0.6);
  ASSERT_EQ(sceneName(), "MenuScene");
  control().SelectScene();
  for (int i = 0; i < 200 && sceneName() != "GameScene"; ++i) app->frames(1);
  app->frames(1);
  EXPECT_TRUE(Control::theme());
  EXPECT_TRUE(shown("Girl1"));
  EXPECT_FALSE(find("Girl2")->activeSelf());
}

TEST_F(ShellTest, SwitchingSetUpsTakesTwoFramesOneWayAndThreeSecondsTheOther) {
  open("GameScene");
  Control& c = control();
  c.ChangeGirl1();
  app->seconds(0.5);
  c.ChangeGirl2();
  app->frames(2);
  EXPECT_TRUE(c.Girl2->activeSelf());
  EXPECT_FALSE(c.Girl1->activeSelf());
  app->seconds(2.6);  // the 3-second switch ends and replaces it
  EXPECT_TRUE(c.Girl1->activeSelf());
  EXPECT_FALSE(c.Girl2->activeSelf());
  EXPECT_TRUE(c.doneBtn1->activeSelf());
}

TEST_F(ShellTest, FinishedLookShowsSavedTextFromOneToTwoSecondsAndReplayReturns) {
  open("GameScene");
  Control& c = control();
  c.ReadytoFinal();
  EXPECT_TRUE(log.contains("인게임 false"));
  EXPECT_FALSE(c.doneBtn2->activeSelf());
  app->frames(3);
  EXPECT_FALSE(c.GirlList2->activeSelf());
  EXPECT_FALSE(c.menuBtn->activeSelf());
  EXPECT_NEAR(c.Girl2->transform().position().y, -0.55f, 1e-4);
  EXPECT_TRUE(log.contains("sssss0"));
  app->seconds(0.9);
  EXPECT_FALSE(c.SAVEDtext->activeSelf());
  app->seconds(0.2);
  EXPECT_TRUE(c.SAVEDtext->activeSelf());
  EXPECT_TRUE(shown("Canvas/replayBtn"));
  EXPECT_TRUE(shown("Canvas/moreBtn"));
  app->seconds(1.0);
  EXPECT_FALSE(c.SAVEDtext->activeSelf());
  EXPECT_TRUE(c.replayBtn->activeSelf());

  click("Canvas/replayBtn");
  app->seconds(0.45);
  EXPECT_FALSE(c.GirlList2->activeSelf());
  app->seconds(0.1);
  EXPECT_TRUE(c.GirlList2->activeSelf());
  EXPECT_TRUE(c.menuBtn->activeSelf());
  EXPECT_TRUE(c.doneBtn2->activeSelf());
  EXPECT_FALSE(c.replayBtn->activeSelf());
  EXPECT_FALSE(c.moreBtn->activeSelf());
  EXPECT_NEAR(c.Girl2->transform().position().y, 0.0f, 1e-4);
}

// Every way between the set-ups, pressed for real, from either start: a set-up's done button
// is shown exactly while its set-up is; the model look's entry closes the menu board and says
// that the model look is coming.
TEST_F(ShellTest, EachSetUpShowsOnlyItsOwnDoneButton) {
  struct Step {
    const char* press;
    double wait;
    int setUp;  // the set-up shown afterwards; 0: unchanged
  };
  const std::vector<Step> steps = {{"Canvas/menuBtn", 0.1, 0},           {"//ModelBtn", 3.1, 1},
                        {"Canvas/GirlList1/DressUpBtn", 0.1, 2}, {"Canvas/menuBtn", 0.1, 0},
                        {"//ModelBtn", 3.1, 1},                 {"Canvas/doneBtn1", 0.1, 2}};
  for (bool theme : {false, true}) {
    Control::setTheme(theme);
    open("GameScene");
    Control& c = control();
    auto check = [&] {
      EXPECT_NE(c.GirlList1->activeSelf(), c.GirlList2->activeSelf());
      EXPECT_EQ(c.doneBtn1->activeInHierarchy(), c.GirlList1->activeSelf());
      EXPECT_EQ(c.doneBtn2->activeInHierarchy(), c.GirlList2->activeSelf());
    };
    check();
    std::vector<Step> run = steps;
    if (theme) run.insert(run.begin(), Step{"Canvas/doneBtn1", 0.1, 2});  // set-up 1 has no menu button
    for (const Step& s : run) {
      SCOPED_TRACE(std::string(s.press) + (theme ? " from set-up 1" : " from set-up 2"));
      click(s.press);
      bool model = std::string(s.press) == "//ModelBtn";
      if (model) {
        EXPECT_FALSE(c.menuBd->activeSelf());
        EXPECT_TRUE(c.modelLookNotice->activeInHierarchy());
      }
      app->seconds(s.wait);
      if (s.setUp) {
        EXPECT_EQ(c.GirlList1->activeSelf(), s.setUp == 1);
        EXPECT_FALSE(c.modelLookNotice->activeSelf());
      }
      check();
    }
  }
}

TEST_F(ShellTest, TheModelLooksCaptionAndButtonsLieClearOfEachOther) {
  Control::setTheme(true);
  open("GameScene");
  auto rect = [&](const char* path) { return find(path)->getComponent<RectTransform>()->canvasRect(); };
  auto overlap = [](Rect a, Rect b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; };
  Rect caption = rect("Canvas/GirlList1/Caption"), button = rect("Canvas/GirlList1/DressUpBtn");
  EXPECT_FALSE(overlap(caption, button));
  Rect panel = rect("Canvas/GirlList1");
  EXPECT_TRUE(panel.contains({caption.x, caption.y}) && panel.contains({caption.x + caption.w - 1, caption.y + caption.h - 1}));
  // Both set-ups' done buttons stand on the same spot.
  EXPECT_NEAR(rect("Canvas/doneBtn1").center().x, rect("Canvas/doneBtn2").center().x, 0.5f);
  EXPECT_NEAR(rect("Canvas/doneBtn1").center().y, rect("Canvas/doneBtn2").center().y, 0.5f);
}
