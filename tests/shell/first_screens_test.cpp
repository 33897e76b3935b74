// The title menu and the loading scene draw from the atlas's start pages alone: a browser
// shows them while the other pages are still on their way, so nothing of theirs may lie on
// those pages. Checked with the game's own art, every later page held back as a browser holds
// it, and each of the menu's boards opened in turn.
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/backend/sdl/SdlFrame.h"
#include "engine/render/Assets.h"
#include "engine/render/Atlas.h"
#include "engine/render/LateArt.h"
#include "engine/time/Time.h"
#include "tests/shell/ShellFixture.h"

namespace lumi::test {
namespace {

struct FirstScreensTest : ShellTest {
  eng::LateArt* late = nullptr;
  std::vector<std::string> latePages;

  // Every page past the start pages is still on its way.
  void holdBackLatePages() {
    std::ifstream in(eng::Assets::path("manifest.json"));
    auto manifest = nlohmann::json::parse(in);
    const size_t start = manifest.at("startPages").get<size_t>();
    const auto& pages = eng::Atlas::instance().pages();
    ASSERT_LT(start, pages.size());
    late = app->engine().services().set(std::make_unique<eng::LateArt>());
    for (size_t i = start; i < pages.size(); ++i) {
      late->expect(pages[i], 1);
      latePages.push_back(pages[i]);
    }
  }
  void arriveAll() {
    for (const auto& p : latePages) late->arrived(p);
  }
};

TEST_F(FirstScreensTest, MenuBoardsAndLoadingSceneNeedOnlyTheStartPages) {
  struct Screen {
    const char* scene;
    const char* board;  // opened over it; null: the scene as it starts
  };
  const Screen screens[] = {{"MenuScene", nullptr},
                            {"MenuScene", "Canvas/ShouldUpdate"},
                            {"MenuScene", "Canvas/LatestUpdate"},
                            {"MenuScene", "Canvas/exitBd"},
                            {"LoadScene", nullptr}};
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::string(s.scene) + (s.board ? std::string(" with ") + s.board : ""));
    restartAt(540, 960);
    holdBackLatePages();
    open(s.scene);
    app->frames(2);
    if (std::string(s.scene) == "MenuScene") {
      ASSERT_TRUE(shown("Canvas/PlayBtn")) << "the update check has shown Play";
      if (s.board) find(s.board)->SetActive(true);
      app->frames(2);
    }
    EXPECT_FALSE(eng::SdlFrame::current()->missingArt()) << "a sprite lies on a later page";
    // Game time held still, so that the loading screen's motion stays where it is and only
    // pages that arrive could change the picture.
    eng::Time::setTimeScale(0);
    app->frames(1);
    eng::CapturedImage early = app->capture();
    arriveAll();
    app->frames(1);
    eng::CapturedImage all = app->capture();
    eng::Time::setTimeScale(1);
    EXPECT_TRUE(early.rgb == all.rgb) << "the screen changed when the other pages came";
  }
}

// The dressing room does need them: there the missing pictures show.
TEST_F(FirstScreensTest, TheDressingRoomWithoutItsPagesSaysSo) {
  holdBackLatePages();
  open("GameScene");
  app->frames(3);
  EXPECT_TRUE(eng::SdlFrame::current()->missingArt());
  arriveAll();
  app->frames(2);
  EXPECT_FALSE(eng::SdlFrame::current()->missingArt());
}

}  // namespace
}  // namespace lumi::test
