// Every screen of the game in every language: no word left in the other language (language
// names aside, each written in itself) and no label drawn past its box, at the reference
// shape and a smaller phone's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Language.h"
#include "engine/render/Assets.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/LookLink.h"
#include "game/Scripts/System/LookCode.h"
#include "game/closet/ClosetFile.h"
#include "tests/shell/ShellFixture.h"

namespace lumi::test {
namespace {

bool hasHangul(const std::string& s) {
  // U+AC00..U+D7A3 (syllables) and U+1100..U+11FF, U+3130..U+318F (jamo) in UTF-8.
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    unsigned char a = s[i], b = s[i + 1];
    if ((a >= 0xEA && a <= 0xED) && (a != 0xEA || b >= 0xB0) && (a != 0xED || b <= 0x9E))
      return true;
    if (a == 0xE1 && b >= 0x84 && b <= 0x87) return true;
    if (a == 0xE3 && (b == 0x84 || b == 0x85 || (b == 0x86 && (unsigned char)s[i + 2] <= 0x8F)))
      return true;
  }
  return false;
}
bool hasLatinWord(const std::string& s) {
  static const std::regex word("[A-Za-z]{2,}");
  return std::regex_search(s, word);
}

struct ScreensTest : ShellTest {
  // The shown texts of the active scene that break the rules of code.
  std::vector<std::string> faults(const std::string& code, const std::string& where) {
    std::vector<std::string> out;
    const std::set<std::string> names{eng::languageName("ko"), eng::languageName("en")};
    eng::Scene* scene = app->engine().activeScene();
    for (eng::Text* t : scene->container().getComponentsInChildren<eng::Text>(false)) {
      const std::string& s = t->text();
      if (s.empty() || t->color().a <= 0 || names.count(s)) continue;
      const std::string id = where + " " + t->gameObject().name() + " \"" + s + "\"";
      if (code == "en" && hasHangul(s)) out.push_back("Korean left: " + id);
      if (code == "ko" && hasLatinWord(s)) out.push_back("English left: " + id);
      eng::Vec2 need = t->drawnNeed(), box = t->drawnBox();
      if (t->minFontSize > 0 && box.x > 0 && (need.x > box.x + 1 || need.y > box.y + 1))
        out.push_back("outside its box (" + std::to_string(need.x) + "x" + std::to_string(need.y) +
                      " in " + std::to_string(box.x) + "x" + std::to_string(box.y) + "): " + id);
    }
    return out;
  }
  // With LUMI_SCREENS_DIR set, the English screens are also written there as PNGs.
  void picture(const std::string& code, const std::string& name) {
    const char* dir = std::getenv("LUMI_SCREENS_DIR");
    if (!dir || code != "en") return;
    eng::CapturedImage img = app->capture();
    const std::string size = std::to_string(img.width) + "x" + std::to_string(img.height);
    eng::ScreenCapture::savePng(img, std::filesystem::path(dir) / (size + "-" + name + ".png"));
  }
  // Each hidden part of a root object (a canvas) and every board deeper down shown in turn.
  void checkBoards(eng::GameObject& root, const std::string& sceneName, const std::string& code,
                   std::vector<std::string>& all) {
    eng::GameObject* canvas = &root;
    // The canvas's hidden parts, and every board deeper down (named as its field, "...Bd").
    std::vector<eng::GameObject*> hidden;
    for (const auto& ch : canvas->children())
      if (!ch->activeSelf()) hidden.push_back(ch.get());
    std::function<void(eng::GameObject&)> boards = [&](eng::GameObject& o) {
      for (const auto& ch : o.children()) {
        const std::string& n = ch->name();
        if (&o != canvas && !ch->activeSelf() && n.size() > 2 &&
            n.compare(n.size() - 2, 2, "Bd") == 0)
          hidden.push_back(ch.get());
        boards(*ch);
      }
    };
    boards(*canvas);
    for (eng::GameObject* bd : hidden) {
      // A board deep down shows with the parts around it.
      std::vector<eng::GameObject*> opened;
      for (eng::GameObject* p = bd->parent(); p && p != canvas; p = p->parent())
        if (!p->activeSelf()) opened.push_back(p);
      for (eng::GameObject* p : opened) p->SetActive(true);
      bd->SetActive(true);
      app->frames(2);
      for (auto& f : faults(code, sceneName + "/" + bd->name())) all.push_back(f);
      picture(code, sceneName + "-" + bd->name());
      bd->SetActive(false);
      for (eng::GameObject* p : opened) p->SetActive(false);
    }
  }
  // The scene as it starts, as it settles, and with each hidden board under its canvas shown
  // in turn over it.
  void checkScene(const std::string& sceneName, const std::string& code,
                  std::vector<std::string>& all) {
    open(sceneName);
    app->engine().services().get<eng::Language>().set(code);
    app->frames(2);
    for (auto& f : faults(code, sceneName + " (starting)")) all.push_back(f);
    picture(code, sceneName + "-start");
    app->seconds(3.5);  // the menu's Play and the room's start settle
    if (app->engine().activeScene()->name() != sceneName) return;  // the loading screen moved on
    for (auto& f : faults(code, sceneName)) all.push_back(f);
    picture(code, sceneName);
    eng::Scene* scene = app->engine().activeScene();
    for (size_t r = 0; r < scene->rootCount(); ++r)
      checkBoards(*scene->root(r), sceneName, code, all);
  }
};

TEST_F(ScreensTest, EveryScreenIsWhollyInItsLanguageAndEveryLabelInItsBox) {
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{720, 1280}}) {
    restartAt(w, h);
    app->engine().services().get<eng::Language>().loadDir(eng::Assets::path("locale"));
    for (const char* code : {"en", "ko"}) {
      std::vector<std::string> all;
      for (const char* scene : {"MenuScene", "LoadScene", "GameScene"})
        checkScene(scene, code, all);
      std::string list;
      for (auto& f : all) list += "\n  " + f;
      EXPECT_TRUE(all.empty()) << w << "x" << h << " " << code << ":" << list;
    }
  }
}

// What the closet file and look code readers say is wrong reaches the player in their language
// (the log keeps the Korean words).
TEST_F(ScreensTest, ReadersSayWhatIsWrongInThePlayersLanguage) {
  eng::Language& lang = app->engine().services().get<eng::Language>();
  lang.loadDir(eng::Assets::path("locale"));
  const LookCatalogues cat = LookCataloguesFromAtlas();
  const OutfitNames names = OutfitNames::fromAtlas();
  const std::string look =
      R"({"format":"lumidoll-closet","version":1,"looks":[{"date":"24/12/25",)";
  struct Case {
    const char* what;
    std::string error;
    eng::Msg reason;
  };
  auto code = [&](const std::string& text) {
    LookCodeRead r = ReadLookText(text, cat);
    EXPECT_FALSE(r.ok) << text;
    return Case{"look code", r.error, r.reason};
  };
  auto closet = [&](const std::string& text) {
    ClosetFileContent c = ReadClosetFile(text, names);
    EXPECT_FALSE(c.ok) << text;
    return Case{"closet file", c.error, c.reason};
  };
  const std::vector<Case> cases{
      code(""),
      code("a"),
      code("!!!!"),
      code("https://example.com/play/#nolook"),
      code("AAAAAAAAAAAA"),
      closet("[]"),
      closet(R"({"format":"lumidoll-closet"})"),
      closet(look + R"("colors":{"hair":99}}]})"),
      closet(look + R"("items":{"hairFint":5}}]})"),
  };
  for (const Case& k : cases) {
    lang.set("en");
    const std::string en = k.reason.str();
    EXPECT_FALSE(en.empty()) << k.what << " " << k.error;
    EXPECT_FALSE(hasHangul(en)) << k.what << ": " << en;
    lang.set("ko");
    EXPECT_EQ(k.reason.str(), k.error) << k.what;
    EXPECT_EQ(k.reason.source(), k.error) << k.what;
  }
}

}  // namespace
}  // namespace lumi::test
