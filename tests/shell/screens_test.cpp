// How the screens look on windows of every shape: backgrounds to every edge, the character
// portraits, the finished look's banner and buttons, and messages that end with their screen.
#include <lumidoll/art/figure_layout.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Graphic.h"
#include "game/Scripts/Toast.h"
#include "game/Scripts/girl2.h"
#include "tests/shell/ShellFixture.h"

using namespace eng;
using eng::test::pixelAt;
using eng::test::Rgb;

namespace {

struct ScreensTest : lumi::test::ShellTest {
  // Opens a scene and lets its first frames draw.
  void show(const std::string& scene) {
    open(scene);
    app->frames(2);
  }
  // Window rectangles of every drawn sprite under obj.
  static void spritesUnder(GameObject& obj, std::vector<Rect>& out) {
    if (!obj.activeSelf()) return;
    if (auto* sr = obj.getComponent<SpriteRenderer>();
        sr && sr->enabled && sr->sprite && sr->color.a > 0)
      out.push_back(sr->windowRect());
    for (auto& c : obj.children()) spritesUnder(*c, out);
  }
  static bool overlap(const Rect& a, const Rect& b) {
    return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) &&
           std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
  }
  static int distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  }
};

// The bars of a window of another shape than the canvas carry the screen's own picture on:
// in each bar some line across it changes colour along its length, which a plain band or an
// edge row stretched out over the bar never does.
TEST_F(ScreensTest, BackgroundsAndPatternsCarryOnToEveryEdgeOfTheWindow) {
  struct Window {
    int w, h;
  };
  struct Screen {
    const char* name;
    std::function<void()> open;
  };
  const Screen screens[] = {
      {"menu", [&] { show("MenuScene"); }},
      {"loading", [&] { show("LoadScene"); }},
      {"dressing with a pattern",
       [&] {
         show("GameScene");
         auto* g = GameObject::Find("GameManager")->getComponent<girl2>();
         ASSERT_GE(g->BGpattern.size(), 3u);
         g->BGpattern[2]->SetActive(true);
         app->frames(1);
       }},
  };
  for (Window win : {Window{540, 1200}, Window{800, 960}}) {
    for (const Screen& s : screens) {
      SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(win.w) + "x" +
                   std::to_string(win.h));
      restartAt(win.w, win.h);
      s.open();
      const CapturedImage img = app->capture();
      const Rect c = Viewport::canvasRectInWindow();
      const bool tall = c.y > 1;
      ASSERT_TRUE(tall || c.x > 1) << "the window has no bars";
      // Each bar, as lines across it (x for the bars above and below, y beside): a line varies
      // when a pixel along it differs from the bar's own pixel next to the canvas.
      struct Bar {
        int from, to;  // the bar's extent across the lines
        int edge;      // the line's pixel in the bar, next to the canvas
      };
      const int top = int(c.y) - 1, bottom = int(c.y + c.h) + 1;
      const int left = int(c.x) - 1, right = int(c.x + c.w) + 1;
      const std::vector<Bar> bars = tall ? std::vector<Bar>{{0, top, top}, {bottom, win.h, bottom}}
                                         : std::vector<Bar>{{0, left, left}, {right, win.w, right}};
      for (const Bar& bar : bars) {
        int varied = 0;
        const int lines = tall ? win.w : win.h;
        for (int line = 0; line < lines; line += 4) {
          auto px = [&](int along) {
            return tall ? pixelAt(img, line, along) : pixelAt(img, along, line);
          };
          const Rgb edge = px(bar.edge);
          for (int along = bar.from; along < bar.to; along += 2)
            if (distance(px(along), edge) > 6) {
              ++varied;
              break;
            }
        }
        EXPECT_GT(varied, lines / 4 / 20)
            << "a bar from " << bar.from << " to " << bar.to << " is a plain band";
      }
    }
  }
}

// Each character button of the menu, and the loading screen, shows the character it leads to:
// the portrait is drawn in that character's own hair colour.
TEST_F(ScreensTest, PortraitsShowTheCharacterTheyLeadTo) {
  show("GameScene");
  auto hair = [this](const char* girl, const char* part) {
    GameObject* figure = app->scene().rootByName(girl);  // the model look is hidden
    GameObject* hairPart = figure ? figure->findChild(part) : nullptr;
    EXPECT_TRUE(hairPart) << girl << "/" << part;
    if (!hairPart) return Rgb{0, 0, 0};
    Color c = hairPart->getComponent<SpriteRenderer>()->color;
    return Rgb{Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b)};
  };
  const Rgb model = hair("Girl1", "HairBack1"), own = hair("Girl2", "HairBack2");
  ASSERT_GT(distance(model, own), 40);
  // Pixels of the element close to each of the two hair colours.
  auto closeTo = [&](const char* path) {
    const CapturedImage img = app->capture();
    Rect r = find(path)->getComponent<RectTransform>()->windowRect();
    std::pair<int, int> n{0, 0};
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x) {
        Rgb p = pixelAt(img, x, y);
        n.first += distance(p, model) <= 12;
        n.second += distance(p, own) <= 12;
      }
    return n;
  };
  struct Case {
    const char* what;
    bool theme;  // the set-up the game scene shows: true the model look
    const char* scene;
    const char* portrait;
  };
  for (Case k : {Case{"the model look's button", true, "MenuScene", "Canvas/GirlBtn1"},
                 Case{"the dressing girl's button", false, "MenuScene", "Canvas/GirlBtn2"},
                 Case{"loading the model look", true, "LoadScene", "Canvas/Portrait"},
                 Case{"loading the dressing girl", false, "LoadScene", "Canvas/Portrait"}}) {
    SCOPED_TRACE(k.what);
    Control::setTheme(k.theme);
    show(k.scene);
    auto [nearModel, nearOwn] = closeTo(k.portrait);
    if (k.theme)
      EXPECT_GT(nearModel, 4 * nearOwn + 50);
    else
      EXPECT_GT(nearOwn, 4 * nearModel + 50);
  }
}

// The finished look's banner keeps clear of the figure and of whatever was placed on the
// picture; each capture choice says what it does.
TEST_F(ScreensTest, TheFinishedLooksBannerAndButtonsKeepClearAndSayWhatTheyDo) {
  show("GameScene");
  Control& c = control();
  GameObject* stickers = GameObject::Find("Sticker2");
  ASSERT_TRUE(stickers);
  const auto& names = Atlas::instance().catalogue("Sticker");
  ASSERT_FALSE(names.empty());
  struct Case {
    const char* what;
    std::vector<Vec2> placed;  // stickers, world positions
  };
  const Case cases[] = {
      {"nothing placed", {}},
      {"a sticker above the head", {{0, 8.9f}}},
      {"stickers above and below", {{-1.2f, 8.9f}, {1.5f, 8.6f}, {0.3f, -4.5f}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (const auto& s : stickers->children()) GameObject::Destroy(s.get());
    app->frames(1);
    for (Vec2 at : k.placed) {
      GameObject& s = stickers->addChild("sticker");
      s.transform().setPosition({at.x, at.y, 0});
      s.addComponent<SpriteRenderer>(names.back(), 100);
    }
    c.ReadytoFinal();
    app->seconds(1.3);
    ASSERT_TRUE(c.SAVEDtext->activeInHierarchy());
    const Rect banner = c.SAVEDtext->getComponent<RectTransform>()->windowRect();
    const Rect window{0, 0, float(Viewport::windowWidth()), float(Viewport::windowHeight())};
    EXPECT_TRUE(banner.x >= 0 && banner.y >= 0 && banner.x + banner.w <= window.w &&
                banner.y + banner.h <= window.h);
    std::vector<Rect> picture;
    spritesUnder(*c.Girl2, picture);
    ASSERT_FALSE(picture.empty());
    spritesUnder(*stickers, picture);
    for (const Rect& r : picture)
      EXPECT_FALSE(overlap(banner, r)) << "the banner covers a sprite at " << r.x << "," << r.y;
    c.ReplayGame();
    app->seconds(1.0);
  }
  GameObject* choices = c.moreBtn->findChild("captureChoices");
  ASSERT_TRUE(choices);
  int buttons = 0;
  for (const auto& b : choices->children()) {
    if (!b->getComponent<Button>()) continue;
    ++buttons;
    GameObject* caption = b->findChild("Caption");
    GameObject* label = b->findChild("Text");
    const Text* t = caption ? caption->getComponent<Text>()
                    : label ? label->getComponent<Text>()
                            : nullptr;
    EXPECT_TRUE(t && !t->text().empty()) << b->name() << " says nothing";
  }
  EXPECT_GE(buttons, 4);
}

// A message belongs to the screen it was said on: leaving that screen takes it down; staying
// keeps it for its time.
TEST_F(ScreensTest, AMessageEndsWhenItsScreenIsLeft) {
  show("GameScene");
  Control& c = control();
  auto* g = GameObject::Find("GameManager")->getComponent<girl2>();
  GameObject* toast = find("ToastCanvas/toastMsg");
  ASSERT_TRUE(toast);
  struct Case {
    const char* what;
    std::function<void()> enter, leave;
    bool ends;
  };
  const Case cases[] = {
      {"the finished look, back to dressing", [&] { c.ReadytoFinal(); }, [&] { c.ReplayGame(); },
       true},
      {"the finished look, staying", [&] { c.ReadytoFinal(); }, [] {}, false},
      {"the closet, closed", [&] { g->ShowClosetBd(); }, [&] { g->CloseClosetBd(); }, true},
      {"the closet, open", [&] { g->ShowClosetBd(); }, [] {}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.enter();
    app->seconds(2.2);
    Toast::Say("저장했어요");
    app->frames(2);
    ASSERT_TRUE(toast->activeSelf());
    k.leave();
    app->seconds(0.8);
    EXPECT_EQ(toast->activeSelf(), !k.ends);
    // Back to dressing for the next case, the message gone.
    if (g->closetBd->activeSelf()) g->CloseClosetBd();
    if (c.replayBtn->activeSelf()) c.ReplayGame();
    app->seconds(3.0);
    ASSERT_FALSE(toast->activeSelf());
  }
}

}  // namespace
