#pragma once
// The real scenes of the game, built headless and driven through the event system.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Messaging.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/UrlOpener.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/System/GameRandom.h"
#include "game/scenes/Scenes.h"
#include "tests/support/HeadlessApp.h"

namespace lumi::test {

struct ShellTest : ::testing::Test {
  eng::LogCapture log;
  std::unique_ptr<eng::test::HeadlessApp> app;
  eng::RecordingUrlOpener* urls = nullptr;
  // The menu's update check and push messages, answered by test doubles: by default the
  // settings name the game's own version, so the menu shows Play as soon as they are in.
  eng::FakeRemoteConfig* remote = nullptr;
  eng::FakeMessaging* push = nullptr;
  // The dice's seed on every engine the test starts; none: secure seeds, as in a plain run.
  std::optional<std::uint64_t> seed;

  void SetUp() override {
    startApp({});
    lumi::registerScenes();
  }
  // A new app in a window of the given size (the engine's own services, such as the recording
  // URL opener, installed on it again).
  void startApp(eng::test::HeadlessOptions options) {
    app.reset();
    app = std::make_unique<eng::test::HeadlessApp>(options);
    installDoubles();
  }
  // The test doubles and the seed on the app's engine, which ends them with itself.
  void installDoubles() {
    auto opener = std::make_unique<eng::RecordingUrlOpener>();
    urls = opener.get();
    app->engine().services().set<eng::UrlOpener>(std::move(opener));
    auto fake = std::make_unique<eng::FakeRemoteConfig>();
    std::string v = eng::Application::version();
    fake->values = {{"min_version", v}, {"latest_version", v}};
    remote = fake.get();
    eng::setRemoteConfig(std::move(fake));
    auto fakePush = std::make_unique<eng::FakeMessaging>();
    push = fakePush.get();
    eng::setMessaging(std::move(fakePush));
    GameRandom::fixSeed(seed);
  }
  void restartAt(int width, int height) {
    eng::test::HeadlessOptions options;
    options.width = width;
    options.height = height;
    startApp(options);
    lumi::registerScenes();
  }
  void TearDown() override { app.reset(); }

  // Loads a scene at once and runs its first frame (its Start hooks).
  void open(const std::string& scene) {
    app->engine().loadSceneNow(scene);
    app->frames(1);
  }
  std::string sceneName() const { return eng::SceneManager::activeSceneName(); }
  eng::GameObject* find(const std::string& path) {
    std::string err;
    auto* o = eng::ScriptRunner::resolve(path, &err);
    EXPECT_TRUE(o) << err;
    return o;
  }
  bool shown(const std::string& path) {
    auto* o = find(path);
    return o && o->activeInHierarchy();
  }
  // Presses and releases the pointer over an element, through the normal input path.
  void click(const std::string& path) {
    auto* o = find(path);
    ASSERT_TRUE(o);
    auto* rt = o->getComponent<eng::RectTransform>();
    ASSERT_TRUE(rt) << path;
    eng::ScrollRect::revealInView(*o);  // as a player would, scroll it into view first
    app->click(rt->canvasRect().center());
  }
  Control& control() { return *Control::instance(); }
};

}  // namespace lumi::test
