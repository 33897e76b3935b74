// The services an engine owns: made on first use, replaced by doubles, ended with the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Permissions.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ScreenCapture.h"

using namespace eng;

namespace {

// Writes its name into a shared journal when it ends, and whether an engine was still there.
struct Journal {
  // Filled in the order in which the services end. The tests declare the journal before the
  // engine, so it is still alive when the engine's services write to it.
  std::vector<std::string> ended;
};
struct Noted {
  // Both arguments have defaults, so the derived types can also be made without any; such an
  // object has no journal and leaves no entry.
  Noted(Journal* j = nullptr, std::string n = "default") : journal(j), name(std::move(n)) {}
  virtual ~Noted() {
    if (journal) journal->ended.push_back(name + (Engine::hasCurrent() ? " (engine)" : " (none)"));
  }
  Journal* journal;
  std::string name;
};
// Services are kept one to a type, so two separate types are needed to have two journalled
// services side by side.
struct First : Noted {
  using Noted::Noted;
};
struct Second : Noted {
  using Noted::Noted;
};

struct Probe : Component {
  Services* seen = nullptr;
  void Awake() override { seen = &services(); }
};

TEST(Services, DefaultOnFirstUseReplacedByADoubleAndBackAfterAReset) {
  Engine engine;
  Services& s = engine.services();
  // Looking with find makes nothing, while get creates the default when there is none yet.
  EXPECT_EQ(s.find<Permissions>(), nullptr);
  Permissions& desktop = s.get<Permissions>();
  EXPECT_EQ(&s.get<Permissions>(), &desktop) << "one of each type";
  EXPECT_TRUE(permissions().hasPermission(kWriteStoragePermission));

  // The engine takes ownership; the returned pointer serves only for the comparison and is dead
  // after the reset below.
  auto* fake = s.set<Permissions>(std::make_unique<FakePermissions>());
  EXPECT_EQ(&permissions(), fake);
  // The default grants this permission and the double does not, so the answer shows which of the
  // two was asked.
  EXPECT_FALSE(permissions().hasPermission(kWriteStoragePermission));

  s.reset<Permissions>();
  EXPECT_EQ(s.find<Permissions>(), nullptr);
  EXPECT_TRUE(permissions().hasPermission(kWriteStoragePermission));
}

TEST(Services, ReplacingEndsTheOldOneAtOnce) {
  Journal j;
  Engine engine;
  engine.services().set<First>(std::make_unique<First>(&j, "old"));
  engine.services().set<First>(std::make_unique<First>(&j, "new"));
  // Checked while the engine lives, so only the replaced service has an entry; "new" has not ended
  // yet.
  EXPECT_EQ(j.ended, std::vector<std::string>{"old (engine)"});
  EXPECT_EQ(engine.services().get<First>().name, "new");
}

TEST(Services, DoublesDieWithTheirEngineTheLastInstalledFirst) {
  Journal j;
  {
    Engine engine;
    engine.services().set<First>(std::make_unique<First>(&j, "first"));
    engine.services().set<Second>(std::make_unique<Second>(&j, "second"));
    // Installed again: now the newest, so it ends first.
    engine.services().set<First>(std::make_unique<First>(&j, "first again"));
    // Installing First again has already ended the object named "first" and left an entry;
    // clearing leaves only what the engine's own end writes.
    j.ended.clear();
  }
  // The suffix shows that an engine was still current while its services ended.
  EXPECT_EQ(j.ended, (std::vector<std::string>{"first again (engine)", "second (engine)"}));
  Engine next;
  EXPECT_EQ(next.services().find<First>(), nullptr) << "a new engine starts without them";
}

TEST(Services, ComponentsAndScenesReachTheirEnginesServices) {
  Engine engine;
  auto& probe = engine.activeScene()->createRoot("probe").addComponent<Probe>();
  engine.frame();
  EXPECT_EQ(probe.seen, &engine.services());
  EXPECT_EQ(&engine.activeScene()->services(), &engine.services());
}

// What the engine asks of a backend, without one: every request fails plainly and says why.
TEST(Services, WithoutABackendCapturesCodingAndAddressesFailWithAReason) {
  LogCapture log;
  Engine engine;
  EXPECT_FALSE(ScreenCapture::readFrame());
  EXPECT_TRUE(log.contains("the screen cannot be read: there is no renderer"));

  // One pixel with its three colour bytes.
  CapturedImage img{1, 1, {1, 2, 3}};
  EXPECT_TRUE(ScreenCapture::encodePng(img).empty());
  EXPECT_TRUE(log.contains("the picture could not be encoded: there is no image codec here"));
  std::string why;
  EXPECT_FALSE(ScreenCapture::savePng(img, "/nonexistent/x.png", &why));
  EXPECT_FALSE(ScreenCapture::decodePng({0x89, 'P', 'N', 'G'}));

  Application::OpenURL("https://example.org/");
  EXPECT_TRUE(log.containsPart("no system handler for addresses"));
  EXPECT_TRUE(log.contains("could not open the address https://example.org/"));
}

// The text-entry keyboard drives whatever text entry the backend installed.
TEST(Services, TheKeyboardStartsAndStopsTheInstalledTextEntry) {
  struct Recording : TextInput {
    std::vector<std::string> calls;
    void start(const Rect& where) override {
      // An empty rectangle gives another word, so the expected "start" also proves that the
      // keyboard passed a place with some width.
      calls.push_back(where.w > 0 ? "start" : "start nowhere");
    }
    void stop() override { calls.push_back("stop"); }
  };
  Engine engine;
  auto owned = std::make_unique<Recording>();
  // Taken before ownership moves to the engine, and valid as long as the engine keeps this
  // service.
  Recording* entry = owned.get();
  engine.services().set<TextInput>(std::move(owned));
  auto kb = TouchScreenKeyboard::Open("hi");
  kb->close();
  EXPECT_EQ(entry->calls, (std::vector<std::string>{"start", "stop"}));
  EXPECT_FALSE(TouchScreenKeyboard::isOpen());
}

}  // namespace
