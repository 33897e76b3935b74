// The menu's update check (the version comparison, the prompts and the Play button) and the
// push-message hook, over the test doubles of the two clients.
#include <lumidoll/settings.h>
#include <thread>

#include "game/Scripts/System/FB_remote_config.h"
#include "game/Scripts/System/FirebaseManager.h"
#include "game/Scripts/System/VersionText.h"
#include "tests/shell/ShellFixture.h"

using namespace eng;
using lumi::test::ShellTest;

TEST(VersionText, ComparesPartByPartAndRefusesWhatIsNotAVersion) {
  struct Case {
    const char* remote;
    const char* local;
    std::optional<bool> newer;  // nullopt: the comparison fails
  };
  const Case cases[] = {
      {"1.10", "1.9", true},        // numbers, not letters: 10 > 9
      {"1.9", "1.10", false},
      {"1.2", "1.2.0", false},      // a missing part counts as 0
      {"1.2.0", "1.2", false},
      {"1.2.1", "1.2", true},
      {"2", "1.9.9", true},
      {"1.2.1", "1.3", false},
      {"1.3", "1.2.9", true},
      {"01.2", "1.2", false},       // leading zeros are the same number
      {"1.2", "1.2", false},
      {"", "1.2", std::nullopt},    // no value for the key
      {"1..2", "1.2", std::nullopt},
      {"1.", "1.2", std::nullopt},
      {".1", "1.2", std::nullopt},
      {"1.a", "1.2", std::nullopt},
      {"2.a", "1.2", std::nullopt}, // refused even though the first part already decides
      {"1.-2", "1.2", std::nullopt},
      {"+1", "1", std::nullopt},
      {" 1", "1", std::nullopt},
      {"1.2 ", "1.2", std::nullopt},
      {"2147483647", "1", true},    // the largest int
      {"2147483648", "1", std::nullopt},
      {"1.99999999999999999999", "1.2", std::nullopt},
      {"1.2", "1.x", std::nullopt}, // a broken local version fails as well
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(lumi::isNewerVersion(c.remote, c.local, &why), c.newer) << '"' << c.remote << "\" vs " << c.local;
    EXPECT_EQ(why.empty(), c.newer.has_value()) << c.remote;
  }
}

namespace {

struct UpdateTest : ShellTest {
  void openMenu(const std::string& local, std::map<std::string, std::string> values, bool answerAtOnce = true) {
    Application::setVersion(local);
    remote->values = std::move(values);
    remote->autoAnswer = answerAtOnce;
    open("MenuScene");  // the fetch's result is handed over in this first frame
  }
  bool play() { return find("Canvas/PlayBtn")->activeSelf(); }
  bool required() { return find("Canvas/ShouldUpdate")->activeSelf(); }
  bool optional() { return find("Canvas/LatestUpdate")->activeSelf(); }
  FB_remote_config& check() { return *find("Control")->getComponent<FB_remote_config>(); }
};

}  // namespace

TEST_F(UpdateTest, ThePromptOrThePlayButtonFollowsTheVersions) {
  enum Shows { Required, Optional, Play, PlayAfterThreeSeconds };
  struct Case {
    const char* what;
    const char* local;
    const char* min;
    const char* latest;
    Shows shows;
  };
  const Case cases[] = {
      {"older than the minimum", "1.2.9", "1.3", "1.3", Required},
      {"older than the latest only", "1.2", "1.0", "1.3", Optional},
      {"both equal to the build", "1.2", "1.2", "1.2", Play},
      {"both older than the build", "2.0", "1.0", "1.9", Play},
      {"missing parts count as 0", "1.2.0", "1.0", "1.2", Play},
      {"a minimum that is no version", "1.2", "1..2", "1.3", PlayAfterThreeSeconds},
      {"a latest version that is no version", "1.2", "1.0", "1.a", PlayAfterThreeSeconds},
      {"no values at all", "1.2", "", "", PlayAfterThreeSeconds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> values;
    if (*c.min) values["min_version"] = c.min;
    if (*c.latest) values["latest_version"] = c.latest;
    log.clear();
    openMenu(c.local, values);
    EXPECT_EQ(required(), c.shows == Required);
    EXPECT_EQ(optional(), c.shows == Optional);
    EXPECT_EQ(play(), c.shows == Play);
    EXPECT_EQ(check().versionChecking(), c.shows == Required || c.shows == Optional);
    app->seconds(3.1);  // the timer shows Play unless a prompt has been shown
    EXPECT_EQ(play(), c.shows == Play || c.shows == PlayAfterThreeSeconds);
    EXPECT_EQ(required(), c.shows == Required);
    EXPECT_TRUE(log.contains("Fetch completed successfully!"));
    EXPECT_TRUE(log.contains(std::string("최소버전") + c.min));
    EXPECT_EQ(log.containsPart("버전을 비교할 수 없습니다"), c.shows == PlayAfterThreeSeconds);
  }
  EXPECT_EQ(remote->fetches, static_cast<int>(std::size(cases)));
}

TEST_F(UpdateTest, TheCheckLogsItsStepsAndBothVersions) {
  openMenu("1.2", {{"min_version", "1.0"}, {"latest_version", "1.3"}});
  std::vector<std::string> expected = {"Firebase 초기화 완료", "Fetching data...", "Fetch completed successfully!",
                                       "최소버전1.0", "최신버전1.3", "1.2"};
  std::vector<std::string> lines = log.texts();
  auto at = lines.begin();
  for (auto& e : expected) {
    at = std::find(at, lines.end(), e);
    EXPECT_NE(at, lines.end()) << "missing or out of order: " << e;
  }
  EXPECT_EQ(remote->activations, 1);
}

TEST_F(UpdateTest, AFetchThatEndsAfterTheTimerStillBringsItsPrompt) {
  for (bool requiredCase : {true, false}) {
    SCOPED_TRACE(requiredCase ? "required" : "optional");
    openMenu("1.2.9", {}, /*answerAtOnce=*/false);
    EXPECT_FALSE(play());  // waiting
    app->seconds(3.1);
    EXPECT_TRUE(play());
    // The answer comes from a thread of the client, as a slow network would bring it.
    std::map<std::string, std::string> late = requiredCase
        ? std::map<std::string, std::string>{{"min_version", "1.3"}, {"latest_version", "1.3"}}
        : std::map<std::string, std::string>{{"min_version", "1.0"}, {"latest_version", "1.3"}};
    std::thread([&] { remote->answer(late); }).join();
    EXPECT_TRUE(play());  // handed to the main thread: nothing changes before the next frame
    app->frames(1);
    EXPECT_FALSE(play());
    EXPECT_EQ(required(), requiredCase);
    EXPECT_EQ(optional(), !requiredCase);
  }
}

TEST_F(UpdateTest, TheOptionalPromptCanBePutOffTheRequiredOneLeadsOnlyToTheStore) {
  openMenu("1.2", {{"min_version", "1.0"}, {"latest_version", "1.3"}});
  ASSERT_TRUE(optional());
  click("Canvas/LatestUpdate/Frame/NoUpdateBtn");
  EXPECT_FALSE(optional());
  EXPECT_TRUE(play());
  app->seconds(3.1);
  EXPECT_TRUE(play());

  openMenu("1.2", {{"min_version", "1.3"}, {"latest_version", "1.3"}});
  ASSERT_TRUE(required());
  EXPECT_EQ(find("Canvas/ShouldUpdate/Frame")->childCount(), 3u);  // title, message, update: no way past
  click("Canvas/ShouldUpdate/Frame/UpdateBtn");
  ASSERT_EQ(urls->opened.size(), 1u);
  EXPECT_EQ(urls->opened[0], Control::withUpdateParameters(lumi::settings::kUpdateUrl));
  EXPECT_TRUE(required());
  EXPECT_FALSE(play());
}

TEST_F(UpdateTest, AFailedFetchOrCheckShowsPlayTheWayTheFaultAllows) {
  // A fetch that fails: Play at once, one line with the reason.
  remote->autoFail = true;
  openMenu("1.2", {{"min_version", "9.9"}});
  EXPECT_TRUE(play());
  EXPECT_FALSE(required());
  EXPECT_EQ(log.count("Fetch failed: the test server is down"), 1);
  EXPECT_FALSE(log.contains("Fetch completed successfully!"));

  // A client that cannot be used: the error line, no fetch, Play from the timer.
  log.clear();
  remote->autoFail = false;
  remote->status = DependencyStatus::Unavailable;
  int fetches = remote->fetches;
  openMenu("1.2", {{"min_version", "9.9"}});
  EXPECT_TRUE(log.contains("Could not resolve all Firebase dependencies: Unavailable"));
  EXPECT_EQ(remote->fetches, fetches);
  app->seconds(2.8);
  EXPECT_FALSE(play());
  app->seconds(0.3);
  EXPECT_TRUE(play());
}

TEST_F(UpdateTest, WhenTheServerStallsPlayShowsThreeSecondsAfterTheSceneStartsNotLater) {
  // Frames of 1/60 s of game time; the real clock also moves 1/60 s a frame, except that the
  // scene's first frame blocks for `stall` seconds (a first draw, a slow disk), which game
  // time, taking at most a short step, does not see.
  struct Clock {
    double now = 100;
    int reads = 0;
    int stallAt = -1;
    double stall = 0;
  };
  auto clock = std::make_shared<Clock>();
  app.reset();
  app = std::make_unique<eng::test::HeadlessApp>(eng::test::HeadlessOptions{}, [clock] {
    clock->now += 1.0 / 60;
    if (++clock->reads == clock->stallAt) clock->now += clock->stall;
    return clock->now;
  });
  installDoubles();
  lumi::registerScenes();
  struct Case {
    double stall;
    int playFrame;  // the frame after the load that first shows Play: 3 s of real time
  };
  const Case cases[] = {
      {0, 180},    // 180 frames of 1/60 s
      {1.5, 90},   // 1.5 s blocked + 90 frames
      {0.4, 156},  // as the stalls seen in a window
      {4.0, 2},    // blocked past the 3 s: Play in the frame after
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stall);
    Application::setVersion("1.2");
    remote->autoAnswer = false;         // the settings server never answers
    clock->stallAt = clock->reads + 2;  // the read at the end of the scene's first frame
    clock->stall = c.stall;
    app->engine().loadSceneNow("MenuScene");
    int frame = 0;
    while (frame < 400 && !play()) {
      app->frames(1);
      ++frame;
    }
    EXPECT_EQ(frame, c.playFrame);
  }
}

TEST_F(UpdateTest, AValueFromTheServerCannotForgeLogLines) {
  openMenu("1.2", {{"min_version", "1.0\nerror: forged"}, {"latest_version", "1.0"}});
  EXPECT_TRUE(log.contains("최소버전1.0\\nerror: forged"));
  for (auto& l : log.texts()) EXPECT_EQ(l.find('\n'), std::string::npos) << l;
  EXPECT_FALSE(required());
}

TEST_F(UpdateTest, AFetchThatEndsAfterTheMenuIsGoneTouchesNothing) {
  openMenu("1.2", {}, /*answerAtOnce=*/false);
  control().SelectScene();
  for (int i = 0; i < 200 && sceneName() != "GameScene"; ++i) app->frames(1);
  ASSERT_EQ(sceneName(), "GameScene");
  remote->answer({{"min_version", "9.9"}});
  app->frames(2);
  EXPECT_EQ(sceneName(), "GameScene");
  EXPECT_FALSE(log.contains("Fetch completed successfully!"));
}

// ---- the push-message hook ----

TEST_F(ShellTest, PushMessagesAreLoggedOnOneLineAndTheTokenNever) {
  open("MenuScene");
  auto* manager = find("FirebaseManager")->getComponent<FirebaseManager>();
  ASSERT_TRUE(manager->subscribed());
  log.clear();
  std::thread([&] {
    push->sendMessage({"news-server", RemoteNotification{"Winter look", "New coats are in"}});
    push->sendMessage({"news-server", std::nullopt});  // data only: nothing
    push->sendMessage({"x\n", RemoteNotification{"a\x1b[2Jb", "line\nerror: forged"}});
    push->sendToken("9f8e7d6c5b4a39281706f5e4d3c2b1a0");
    push->sendNullEvents();
  }).join();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "[FIREBASE] From: news-server, Title: Winter look, Text: New coats are in",
                             "[FIREBASE] From: x\\n, Title: a\\x1b[2Jb, Text: line\\nerror: forged",
                             "[FIREBASE] Registration token received",
                         }));
  EXPECT_FALSE(log.containsPart("9f8e7d6c5b4a39281706f5e4d3c2b1a0"));
}

TEST_F(ShellTest, EachMenuVisitListensOnceAndLeavingEndsTheListening) {
  for (int visit = 0; visit < 3; ++visit) open("MenuScene");
  log.clear();
  push->sendMessage({"s", RemoteNotification{"t", "b"}});
  EXPECT_EQ(log.count("[FIREBASE] From: s, Title: t, Text: b"), 1);
  open("GameScene");
  log.clear();
  push->sendMessage({"s", RemoteNotification{"t", "b"}});
  EXPECT_TRUE(log.texts().empty());
}

TEST_F(ShellTest, MessagingThatCannotBeUsedLogsOnceAndTheGameGoesOn) {
  push->status = DependencyStatus::NotConfigured;
  open("MenuScene");
  EXPECT_EQ(log.count("[FIREBASE] Could not resolve all dependencies: NotConfigured"), 1);
  EXPECT_FALSE(find("FirebaseManager")->getComponent<FirebaseManager>()->subscribed());
  push->sendMessage({"s", RemoteNotification{"t", "b"}});
  EXPECT_FALSE(log.containsPart("From: s"));
  EXPECT_TRUE(find("Canvas/PlayBtn")->activeSelf());
}
