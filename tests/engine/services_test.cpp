// The services an engine owns: made on first use, replaced by doubles, ended with the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Permissions.h"

using namespace eng;

namespace {

// Writes its name into a shared journal when it ends, and whether an engine was still there.
struct Journal {
  std::vector<std::string> ended;
};
struct Noted {
  Noted(Journal* j = nullptr, std::string n = "default") : journal(j), name(std::move(n)) {}
  virtual ~Noted() {
    if (journal) journal->ended.push_back(name + (Engine::hasCurrent() ? " (engine)" : " (none)"));
  }
  Journal* journal;
  std::string name;
};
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
  EXPECT_EQ(s.find<Permissions>(), nullptr);
  Permissions& desktop = s.get<Permissions>();
  EXPECT_EQ(&s.get<Permissions>(), &desktop) << "one of each type";
  EXPECT_TRUE(permissions().hasPermission(kWriteStoragePermission));

  auto* fake = s.set<Permissions>(std::make_unique<FakePermissions>());
  EXPECT_EQ(&permissions(), fake);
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
    j.ended.clear();
  }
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

}  // namespace
