// The scene controller: boards, the Back key, the sound switch, pages and the stickers reset.
#include <algorithm>
#include <array>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "game/Scripts/DynamicGrid.h"
#include "game/Scripts/UIController.h"
#include "tests/shell/ShellFixture.h"

using namespace eng;
using lumi::test::ShellTest;

TEST_F(ShellTest, TwoBackPressesWithinASecondOpenTheExitBoardOnTheNextFrame) {
  open("GameScene");
  GameObject* exitBd = find("Canvas/exitBd");
  app->key(KeyCode::Back);  // press frame + release frame
  app->frames(20);
  app->engine().runFrames(0);
  EXPECT_FALSE(exitBd->activeSelf());
  Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyDown, KeyCode::Back));
  app->frames(1);  // the second press: counted, logged "2"
  EXPECT_TRUE(log.contains("2"));
  EXPECT_FALSE(exitBd->activeSelf());
  Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyUp, KeyCode::Back));
  app->frames(1);  // the next frame, without a press, opens it
  EXPECT_TRUE(exitBd->activeSelf());
  EXPECT_EQ(control().ESCClickCount, 0);
}

TEST_F(ShellTest, BackPressesMoreThanASecondApartDoNotOpenTheExitBoard) {
  open("GameScene");
  GameObject* menuBd = find("Canvas/menuBd");
  menuBd->SetActive(true);
  app->key(KeyCode::Back);
  EXPECT_FALSE(menuBd->activeSelf());  // one press closes the menu board
  app->seconds(1.2);
  app->key(KeyCode::Back);
  app->frames(5);
  EXPECT_FALSE(find("Canvas/exitBd")->activeSelf());
  EXPECT_EQ(control().ESCClickCount, 1);
}

TEST_F(ShellTest, BoardsToggleShowAndHide) {
  open("GameScene");
  Control& c = control();
  GameObject *menuBd = c.menuBd, *exitBd = c.exitBd;
  menuBd->SetActive(true);
  c.ShowExitUI();
  EXPECT_FALSE(menuBd->activeSelf());
  EXPECT_TRUE(exitBd->activeSelf());
  c.ShowExitUI();
  EXPECT_FALSE(exitBd->activeSelf());
  EXPECT_FALSE(menuBd->activeSelf());
  for (bool start : {false, true}) {
    c.BGItemBd->SetActive(start);
    c.ShowItemResetCheckUI(false);
    EXPECT_TRUE(c.BGItemBd->activeSelf());
    c.ShowItemResetCheckUI(true);
    EXPECT_FALSE(c.BGItemBd->activeSelf());
  }
  // Through the real buttons: the menu button opens the menu board, its close button shuts it.
  click("Canvas/menuBtn");
  EXPECT_TRUE(menuBd->activeSelf());
  click("Canvas/menuBd/Frame/CloseBtn");
  EXPECT_FALSE(menuBd->activeSelf());
}

TEST_F(ShellTest, BackMenuHidesTheExitBoardAtOnceAndLoadsTheMenuHalfASecondLater) {
  open("GameScene");
  control().exitBd->SetActive(true);
  click("Canvas/exitBd/Frame/BackMenuBtn");
  EXPECT_FALSE(find("Canvas/exitBd")->activeSelf());
  app->seconds(0.45);
  EXPECT_EQ(sceneName(), "GameScene");
  app->seconds(0.1);
  EXPECT_EQ(sceneName(), "MenuScene");
}

TEST_F(ShellTest, ExitGameQuitsHalfASecondLater) {
  open("MenuScene");
  control().ExitGame();
  app->seconds(0.45);
  EXPECT_FALSE(app->engine().quitDone());
  app->seconds(0.1);
  EXPECT_TRUE(app->engine().quitDone());
}

TEST_F(ShellTest, StoredSoundOffGivesSilenceAndTheToggleOffAndOnePressStoresOn) {
  Prefs::instance().setInt("GameSound", 0);
  open("MenuScene");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_FALSE(find("Canvas/soundBtn")->getComponent<Toggle>()->isOn());
  EXPECT_TRUE(control().mute);
  click("Canvas/soundBtn");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_EQ(Prefs::instance().getInt("GameSound", -1), 1);
  Prefs reread;
  reread.open(Application::prefsFile());
  EXPECT_EQ(reread.getInt("GameSound", -1), 1);  // saved at once
}

TEST_F(ShellTest, WithoutAStoredSettingTheVolumeStaysFullAndTheToggleOn) {
  open("MenuScene");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(find("Canvas/soundBtn")->getComponent<Toggle>()->isOn());
  EXPECT_FALSE(Prefs::instance().hasKey("GameSound"));
}

TEST_F(ShellTest, ButtonSoundDoesNotStackButSoundAlwaysDoes) {
  open("GameScene");
  Control& c = control();
  ASSERT_TRUE(c.sounds);
  c.PlayButtonSd();
  EXPECT_TRUE(c.sounds->isPlaying());
  c.PlayButtonSd();  // still playing: nothing more
  app->seconds(2);
  EXPECT_FALSE(c.sounds->isPlaying());
}

TEST_F(ShellTest, PagesOpenTheirAddressesAndUpdatesGetTheQueryParameters) {
  open("MenuScene");
  click("Canvas/MoreGamesBtn");
  click("Canvas/StoreBtn");
  click("Canvas/PrivacyBtn");
  control().GoUpdate();
  ASSERT_EQ(urls->opened.size(), 4u);
  EXPECT_NE(urls->opened[3].find("hl=ko&gl=GB"), std::string::npos);
  struct Case {
    const char* url;
    const char* expected;
  };
  for (Case c : {Case{"https://s.example/app", "https://s.example/app?hl=ko&gl=GB"},
                 Case{"https://s.example/app?id=7", "https://s.example/app?id=7&hl=ko&gl=GB"},
                 Case{"https://s.example/app?", "https://s.example/app?hl=ko&gl=GB"},
                 Case{"https://s.example/app?id=7#top", "https://s.example/app?id=7&hl=ko&gl=GB#top"}})
    EXPECT_EQ(Control::withUpdateParameters(c.url), c.expected);
}

TEST_F(ShellTest, StickerResetRemovesEveryPlacedStickerOnlyWhenThereAreSome) {
  open("GameScene");
  Control& c = control();
  c.stickercount = 5;
  c.BGResetBtn_Click();
  EXPECT_EQ(c.stickercount, 5);  // nothing placed: nothing changes
  GameObject* parent = GameObject::Find("Sticker2");
  for (int i = 0; i < 3; ++i) parent->addChild("s" + std::to_string(i)).addComponent<SpriteRenderer>();
  c.BGResetBtn_Click();
  EXPECT_EQ(c.stickercount, 0);
  EXPECT_EQ(parent->childCount(), 3u);  // at the end of the frame
  app->frames(1);
  EXPECT_EQ(parent->childCount(), 0u);
}

TEST_F(ShellTest, LayoutRuleMovesTheMenuAndDoneButtonsToTheMarkers) {
  open("GameScene");
  Control& c = control();
  c.layoutMenuRT->transform().setPosition({-3, 8, 0});
  c.layoutSaveRT->transform().setPosition({3, 8.5f, 0});
  c.layoutPositionChange();
  app->frames(1);
  Vec3 m = c.menuBtn->transform().position(), d = c.doneBtn2->transform().position();
  EXPECT_NEAR(m.x, -3, 1e-3);
  EXPECT_NEAR(m.y, 8, 1e-3);
  EXPECT_NEAR(d.x, 3, 1e-3);
  EXPECT_NEAR(d.y, 8.5f, 1e-3);
}

TEST_F(ShellTest, DynamicGridDividesThePanelIntoCells) {
  app->loadScene("Grid", [](Scene& s) {
    GameObject& canvas = s.createRoot("Canvas");
    Canvas::makeScreen(canvas);
    GameObject& panel = canvas.addChild("Panel");
    panel.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {900, 300});
    panel.addComponent<GridLayoutGroup>();
    auto& g = panel.addComponent<DynamicGrid>();
    g.col = 3;
    g.row = 2;
  });
  app->frames(1);
  auto* grid = GameObject::Find("Panel")->getComponent<GridLayoutGroup>();
  EXPECT_FLOAT_EQ(grid->cellSize.x, 300);
  EXPECT_FLOAT_EQ(grid->cellSize.y, 150);
}

TEST_F(ShellTest, UIControllerFollowsAHeldPointerAndStaysAfterRelease) {
  app->loadScene("Follow", [](Scene& s) {
    GameObject& canvas = s.createRoot("Canvas");
    Canvas::makeScreen(canvas);
    GameObject& el = canvas.addChild("Follower");
    el.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {50, 50});
    el.addComponent<UIController>();
  });
  app->frames(1);
  GameObject* el = GameObject::Find("Follower");
  app->pointerDown({540 + 200, 960 + 100});
  app->frames(1);
  for (int i = 0; i < 3; ++i) {
    app->frames(1);  // held still: stays on the pointer every frame
    EXPECT_NEAR(el->transform().position().x, 2.0f, 0.02f);
    EXPECT_NEAR(el->transform().position().y, 1.0f, 0.02f);
  }
  app->pointerMove({540 - 300, 960});
  app->frames(1);
  EXPECT_NEAR(el->transform().position().x, -3.0f, 0.02f);
  app->pointerUp({540 - 300, 960});
  app->frames(1);
  app->pointerMove({540, 960 - 500});
  app->frames(2);
  EXPECT_NEAR(el->transform().position().x, -3.0f, 0.02f);  // released: stays put
  EXPECT_NEAR(el->transform().position().y, 0.0f, 0.02f);
}

// On windows of another shape than the canvas (a 20:9 phone, a wide monitor), every scene's
// background carries on into the bars: no bar of the letterbox colour shows, and the bar
// meets the canvas without a step.
TEST_F(ShellTest, BackgroundsFillWindowsOfEveryShape) {
  struct Case {
    int width, height;
  };
  for (Case size : {Case{540, 1200}, Case{800, 600}}) {
    for (const char* scene : {"MenuScene", "LoadScene", "GameScene"}) {
      SCOPED_TRACE(std::string(scene) + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
      restartAt(size.width, size.height);
      open(scene);
      app->frames(2);
      CapturedImage img = app->capture();
      Rect canvas = Viewport::canvasRectInWindow();
      Color bar = Camera::main().letterboxColor;
      eng::test::Rgb barRgb{Color::toByte(bar.r), Color::toByte(bar.g), Color::toByte(bar.b)};
      auto near = [](eng::test::Rgb a, eng::test::Rgb b) {
        return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
      };
      // Pairs of points: one in a bar, one just inside the canvas beside it.
      std::vector<std::pair<Vec2, Vec2>> probes;
      if (canvas.y > 1) {
        float x = canvas.x + 3;  // near the edge, clear of buttons in the middle
        probes.push_back({{x, 0}, {x, canvas.y + 1}});
        probes.push_back({{x, float(size.height - 1)}, {x, canvas.y + canvas.h - 2}});
      } else {
        float y = canvas.y + 3;
        probes.push_back({{0, y}, {canvas.x + 1, y}});
        probes.push_back({{float(size.width - 1), y}, {canvas.x + canvas.w - 2, y}});
      }
      ASSERT_FALSE(probes.empty());
      for (auto [out, in] : probes) {
        auto o = eng::test::pixelAt(img, int(out.x), int(out.y)), i = eng::test::pixelAt(img, int(in.x), int(in.y));
        EXPECT_FALSE(o.r == barRgb.r && o.g == barRgb.g && o.b == barRgb.b) << out.x << "," << out.y;
        EXPECT_TRUE(near(o, i)) << out.x << "," << out.y << " against " << in.x << "," << in.y;
      }
    }
  }
}

// A pressed button darkens in its own colour, not towards grey.
TEST_F(ShellTest, PressedButtonsDarkenInTheirOwnColour) {
  open("GameScene");
  for (const char* path : {"Canvas/doneBtn2", "Canvas/menuBtn"}) {
    SCOPED_TRACE(path);
    Rect r = find(path)->getComponent<RectTransform>()->windowRect();
    auto mean = [&] {
      CapturedImage img = app->capture();
      double sum[3] = {0, 0, 0};
      int n = 0;
      for (int y = int(r.y + r.h * 0.2f); y < int(r.y + r.h * 0.8f); ++y)
        for (int x = int(r.x + r.w * 0.2f); x < int(r.x + r.w * 0.8f); ++x, ++n) {
          auto p = eng::test::pixelAt(img, x, y);
          sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
        }
      return std::array<double, 3>{sum[0] / n, sum[1] / n, sum[2] / n};
    };
    auto chroma = [](std::array<double, 3> c) {
      return (std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]})) / std::max({c[0], c[1], c[2]});
    };
    auto before = mean();
    Vec2 at = find(path)->getComponent<RectTransform>()->canvasRect().center();
    app->pointerDown(at);
    app->frames(1);
    auto pressed = mean();
    app->pointerMove({at.x + 400, at.y - 400});  // away, so that the release is no click
    app->pointerUp({at.x + 400, at.y - 400});
    app->frames(1);
    EXPECT_LT(pressed[0] + pressed[1] + pressed[2], 0.92 * (before[0] + before[1] + before[2]));
    EXPECT_GT(chroma(pressed), 1.05 * chroma(before));  // deeper in its colour, not greyer
  }
}

// A board's dim covers the bars too, and a panel that meets the canvas's bottom carries on
// to the window's bottom: on a tall or a wide window, each probe in a bar shows the same as
// the canvas just beside it, and the dim makes the bar darker than it was.
TEST_F(ShellTest, DimsAndBottomPanelsCarryOnIntoTheBars) {
  struct Case {
    int width, height;
  };
  auto near = [](eng::test::Rgb a, eng::test::Rgb b) {
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
  };
  auto sum = [](eng::test::Rgb a) { return a.r + a.g + a.b; };
  for (Case size : {Case{540, 1200}, Case{800, 600}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    restartAt(size.width, size.height);
    Control::setTheme(true);  // the model look first: its panel's middle is plain at the bottom
    open("GameScene");
    app->frames(2);
    const Rect canvas = Viewport::canvasRectInWindow();
    const bool tall = canvas.y > 1;
    const float cx = canvas.x + canvas.w / 2, bottom = canvas.y + canvas.h;
    // Pairs of points: one in a bar, one just inside the canvas beside it.
    std::vector<std::pair<Vec2, Vec2>> probes;
    if (tall) {
      probes.push_back({{cx, 0}, {cx, canvas.y + 1}});
      probes.push_back({{cx, float(size.height - 1)}, {cx, bottom - 2}});  // under the panel
    } else {
      probes.push_back({{0, canvas.h / 2}, {canvas.x + 1, canvas.h / 2}});
      probes.push_back(
          {{float(size.width - 1), canvas.h / 2}, {canvas.x + canvas.w - 2, canvas.h / 2}});
    }
    CapturedImage plain = app->capture();
    for (auto [out, in] : probes)
      EXPECT_TRUE(near(eng::test::pixelAt(plain, int(out.x), int(out.y)),
                       eng::test::pixelAt(plain, int(in.x), int(in.y))))
          << "without a board " << out.x << "," << out.y;
    click("Canvas/menuBtn");
    app->frames(2);
    ASSERT_TRUE(control().menuBd->activeInHierarchy());
    CapturedImage dimmed = app->capture();
    for (auto [out, in] : probes) {
      auto o = eng::test::pixelAt(dimmed, int(out.x), int(out.y));
      EXPECT_TRUE(near(o, eng::test::pixelAt(dimmed, int(in.x), int(in.y))))
          << "under the board " << out.x << "," << out.y;
      EXPECT_LT(sum(o), sum(eng::test::pixelAt(plain, int(out.x), int(out.y))) - 30)
          << out.x << "," << out.y;
    }
  }
}
