// The kept look on the real scenes: a look dressed in one run is on the figure at the next
// start, exactly; a kept-look file that cannot be read whole gives the room's own start; the
// file is written after a change and at a pause, never when nothing changed; the menu's
// "처음부터 꾸미기" forgets it, and a character chosen on the menu starts from its set-up.
#include "game/Scripts/KeptLook.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/input/Keyboard.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "game/Scripts/System/DataController.h"
#include "tests/history/HistoryFixture.h"

namespace lumi::test {
namespace {

namespace fs = std::filesystem;

struct KeptLookTest : HistoryTest {
  std::string fresh;  // the room's own start, with no kept look
  lumi::DressingLook freshValue;
  int lookWrites = 0;

  void SetUp() override {
    HistoryTest::SetUp();
    if (HasFatalFailure()) return;
    fresh = look();
    freshValue = captureLook(*g, picker);
    eng::files::setWriteListener([this](const fs::path& p) {
      if (p.filename() == KeptLook::kFileName) ++lookWrites;
    });
  }
  void TearDown() override {
    eng::files::setWriteListener(nullptr);
    HistoryTest::TearDown();
  }

  // The room of the scene now (after a new start of the game scene).
  void takeRoom() {
    g = eng::GameObject::Find("GameManager")->getComponent<girl2>();
    eng::GameObject* tools = eng::GameObject::Find("OutfitTools");
    history = tools->getComponent<OutfitHistory>();
    dice = tools->getComponent<OutfitDice>();
    picker = g->gameObject().getComponent<ColorSlider>();
    app->frames(1);  // the history takes its first look
  }
  void reopenRoom() {
    open("GameScene");
    takeRoom();
  }

  // The files of the data folder, by name (the folders are left out).
  static std::map<std::string, std::string> dataFiles() {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(eng::Application::dataRoot()))
      if (e.is_regular_file())
        out[e.path().filename().string()] = eng::files::read(e.path()).value_or("");
    return out;
  }
  // Quits this run (its quit notice reaches the game), and starts the game again with the
  // files it left in the data folder.
  void restartOnTheSameFiles() {
    app->engine().requestQuit();
    app->frames(1);
    auto files = dataFiles();
    restartAt(540, 960);
    for (const auto& [name, bytes] : files) {
      if (name == "prefs.json") continue;  // the new run has opened its own
      ASSERT_TRUE(eng::files::writeWhole(eng::Application::dataRoot() / name, bytes));
    }
    reopenRoom();
  }
  static std::optional<std::string> keptText() { return eng::files::read(KeptLook::file()); }
  static bool setAsideFound() {
    for (const auto& e : fs::directory_iterator(eng::Application::dataRoot()))
      if (e.path().filename().string().rfind("look.json.unreadable-", 0) == 0) return true;
    return false;
  }
  void typeIntoBalloon(eng::GameObject* b, const std::string& text) {
    app->click(canvasAt(*b));
    ASSERT_TRUE(eng::TouchScreenKeyboard::isOpen());
    app->type(text);
    app->key(eng::KeyCode::Return);
  }
  // A look with something of every kind the file keeps; custom colours of three decimals,
  // which is how a closet slot keeps them.
  void dressEverything() {
    pressItem(g->dressList, 3);
    pressItem(g->hair_B_List, 22);
    pressItem(g->hatList, 24);
    pressItem(g->BGcList, 4);
    g->HairColorPaletteShow();
    pressSwatch(g->haircolorList, 5);
    g->HairColorPaletteShow();
    picker->selectColorBox[1]->setColor(eng::Color{0.25f, 0.5f, 0.875f, 1});
    picker->Okbtn(1);
    g->customeShirtColorChangeOn();
    picker->selectColorBox[6]->setColor(eng::Color{0.125f, 0.75f, 0.5f, 1});
    picker->Okbtn(6);
    g->customeBGColorchangeOn();
    g->TopLayerChangeToggle->setIsOn(true);
    placeSticker(1);
    placeSticker(3);
    placeSticker(5);
    app->frames(1);
    dragTo(*stickers()->child(0), deleteBoxCentre());  // the others keep their own orders
    app->frames(1);
    dragTo(*stickers()->child(0), {300, 1500});
    placeBalloon(1);
    app->frames(1);
    dragTo(*balloons()->child(0), {760, 1450});
    typeIntoBalloon(balloons()->child(0), "안녕! 또 만나요");  // in place of its own text
    placeBalloon(3);
    app->frames(2);
  }
};

TEST_F(KeptLookTest, ARestartPutsTheWholeLookBackWithoutAnUndoStepOrAClosetChange) {
  g->SaveClosetSlot(7);  // the room's start, in the closet
  lumi::DataController::Instance().SaveGameData();
  const lumi::Outfit slot7 = lumi::ReadClosetSlot(lumi::DataController::Instance().gameData(), 7);
  dressEverything();
  const std::string dressed = look();
  const lumi::DressingLook value = captureLook(*g, picker);
  ASSERT_NE(dressed, fresh);
  ASSERT_EQ(value.balloons.size(), 2u);
  ASSERT_EQ(value.balloons[0].text, "안녕! 또 만나요");
  ASSERT_NE(value.stickerOrders, (std::vector<int>{1, 2})) << "not the orders a closet load gives";

  restartOnTheSameFiles();
  EXPECT_TRUE(look() == dressed) << diff(look(), dressed);
  EXPECT_EQ(captureLook(*g, picker), value);
  EXPECT_TRUE(log.contains("꾸미던 옷을 다시 입혔습니다"));
  app->frames(2);
  EXPECT_FALSE(history->steps().canUndo()) << "the kept look is where the room starts";
  const lumi::GameData& record = lumi::DataController::Instance().gameData();
  for (int i = 0; i < lumi::GameData::kSlotCount; ++i)
    EXPECT_EQ(record.closetSlotSaved[static_cast<size_t>(i)], i == 7) << i;
  EXPECT_EQ(lumi::ReadClosetSlot(record, 7), slot7);

  // And the next run again, though this one changed nothing (and wrote nothing).
  lookWrites = 0;
  restartOnTheSameFiles();
  EXPECT_TRUE(look() == dressed) << diff(look(), dressed);
}

TEST_F(KeptLookTest, WrittenASecondAfterAChangeAtAPauseAndAtQuitButNeverWhenNothingChanged) {
  app->seconds(3);
  app->engine().notifyPause(true);
  app->engine().notifyPause(false);
  EXPECT_EQ(lookWrites, 0) << "nothing changed";
  EXPECT_FALSE(fs::exists(KeptLook::file()));

  pressItem(g->dressList, 3);
  app->seconds(0.5);
  EXPECT_EQ(lookWrites, 0) << "not yet";
  app->seconds(0.6);
  EXPECT_EQ(lookWrites, 1) << "about a second after the change";
  app->seconds(3);
  app->engine().notifyPause(true);
  app->engine().notifyPause(false);
  EXPECT_EQ(lookWrites, 1) << "the same look again";

  // Many changes in a row: written at most a second after the first, not only after the last.
  for (int k = 0; k < 6; ++k) {
    pressItem(g->dressList, 4 + k % 2);
    app->seconds(0.3);
  }
  EXPECT_GE(lookWrites, 2);

  // A change the pause finds before the second is up is written by the pause.
  const int before = lookWrites;
  pressItem(g->shirtList, 2);
  app->frames(2);
  app->engine().notifyPause(true);
  EXPECT_EQ(lookWrites, before + 1);
  app->engine().notifyPause(false);
  app->seconds(2);
  EXPECT_EQ(lookWrites, before + 1) << "and not again a second later";

  // A change taken back within the second leaves the file as it is.
  pressItem(g->shirtList, 3);
  app->frames(1);
  click("Canvas/GirlList2/undoBtn");
  app->seconds(2);
  EXPECT_EQ(lookWrites, before + 1);

  // Leaving the room writes a change still waiting for its second; so does quitting.
  pressItem(g->shirtList, 4);
  app->frames(2);
  open("MenuScene");
  EXPECT_EQ(lookWrites, before + 2);
  reopenRoom();
  EXPECT_EQ(g->shirtint, 4);
  pressItem(g->shirtList, 5);
  app->frames(2);
  app->engine().requestQuit();
  app->frames(1);
  EXPECT_EQ(lookWrites, before + 3);
}

TEST_F(KeptLookTest, AFileThatCannotBeReadWholeGivesTheRoomsOwnStartAndIsSetAside) {
  // A good file to break in each case: one look with a sticker and a balloon.
  placeSticker(2);
  placeBalloon(0);
  pressItem(g->dressList, 3);
  app->seconds(1.5);
  const std::string good = keptText().value_or("");
  ASSERT_NE(good.find("\"Dresses_03\""), std::string::npos);
  ASSERT_NE(good.find("\"Sticker_02\""), std::string::npos);
  ASSERT_NE(good.find("\"Balloons_00\""), std::string::npos);
  // The good text with one piece of it replaced, or with one value changed (and, for numbers
  // no JSON writer writes, that value then replaced in the text).
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  using nlohmann::ordered_json;
  auto edited = [&](const std::function<void(ordered_json&)>& edit, std::string from = "",
                    std::string to = "") {
    ordered_json j = ordered_json::parse(good);
    edit(j);
    std::string s = j.dump(2);
    if (!from.empty()) s.replace(s.find(from), from.size(), to);
    return s;
  };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');

  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  auto text = [](std::string bytes) {
    return [bytes](const fs::path& p) { std::ofstream(p, std::ios::binary) << bytes; };
  };
  const std::vector<Case> cases = {
      {"empty", text("")},
      {"not JSON", text("{\"format\": \"lumidoll-look\", ")},
      {"not an object", text("[1, 2, 3]")},
      {"another format", text(with("lumidoll-look", "lumidoll-closet"))},
      {"a newer version", text(with("\"version\": 1", "\"version\": 2"))},
      {"a version in words", text(with("\"version\": 1", "\"version\": \"1\""))},
      {"a look that is a list", text(edited([](ordered_json& j) {
         j["look"] = {1, 2};
       }))},
      {"an item no catalogue has", text(with("\"Dresses_03\"", "\"Dresses_99\""))},
      {"an item as a number", text(with("\"Dresses_03\"", "3"))},
      {"a palette number past the palette", text(with("\"hair\": 18", "\"hair\": 43"))},
      {"a huge palette number", text(with("\"hair\": 18", "\"hair\": 1e300"))},
      {"a colour text out of range", text(with("\"hair\": 18", "\"hair\": \"2,0,0\""))},
      {"a skirt order neither 30 nor 35", text(with("\"skirtOrder\": 30", "\"skirtOrder\": 31"))},
      {"a sticker no catalogue has", text(with("\"Sticker_02\"", "\"Sticker_99\""))},
      {"a sticker at an endless distance",
       text(edited([](ordered_json& j) { j["look"]["stickers"][0]["x"] = 123.25; }, "123.25",
                   "1e400"))},
      {"a sticker at NaN",
       text(edited([](ordered_json& j) { j["look"]["stickers"][0]["x"] = 123.25; }, "123.25",
                   "NaN"))},
      {"sticker orders that do not match", text(edited([](ordered_json& j) {
         j["stickerOrders"] = {1, 2};
       }))},
      {"a huge sticker order",
       text(edited([](ordered_json& j) { j["stickerOrders"] = {99999999999LL}; }))},
      {"a sticker order with a fraction",
       text(edited([](ordered_json& j) { j["stickerOrders"] = {1.5}; }))},
      {"a negative sticker count", text(edited([](ordered_json& j) { j["stickerCount"] = -1; }))},
      {"a balloon kind no catalogue has", text(with("\"Balloons_00\"", "\"Balloons_09\""))},
      {"a balloon far away", text(edited([](ordered_json& j) { j["balloons"][0]["y"] = -5000; }))},
      {"a balloon without a place",
       text(edited([](ordered_json& j) { j["balloons"][0].erase("x"); }))},
      {"a balloon text that is a number",
       text(edited([](ordered_json& j) { j["balloons"][0]["text"] = 7; }))},
      {"a balloon text too long",
       text(edited([](ordered_json& j) { j["balloons"][0]["text"] = std::string(2000, 'a'); }))},
      {"a balloon text that is not UTF-8",
       text(edited([](ordered_json& j) { j["balloons"][0]["text"] = "@@"; }, "@@", "\xff\xfe"))},
      {"balloons that are not a list",
       text(edited([](ordered_json& j) { j["balloons"] = "none"; }))},
      {"seven picker colours",
       text(edited([](ordered_json& j) { j["picker"].erase(j["picker"].begin()); }))},
      {"a picker colour that is not a colour",
       text(edited([](ordered_json& j) { j["picker"][2] = "white"; }))},
      {"nested too deep", text(deep)},
      {"too large", text(std::string(lumi::kKeptLookMaxBytes + 1, ' '))},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink("nowhere.json", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(eng::Application::dataRoot()))
      if (e.path().filename().string().rfind("look.json", 0) == 0) fs::remove_all(e.path(), ec);
    c.make(KeptLook::file());
    log.clear();
    reopenRoom();
    EXPECT_TRUE(look() == fresh) << diff(look(), fresh);
    EXPECT_FALSE(history->steps().canUndo());
    EXPECT_TRUE(log.containsPart("꾸미던 옷 파일을 읽을 수 없어 처음 옷으로 시작합니다"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(KeptLook::file()))) << "set aside";
    EXPECT_TRUE(setAsideFound());
    // Nothing of it is written over, or written at all, until the look changes.
    app->seconds(1.5);
    EXPECT_FALSE(fs::exists(fs::symlink_status(KeptLook::file())));
  }
}

TEST_F(KeptLookTest, NoFileAndAStartedOverFileGiveTheRoomsOwnStartQuietly) {
  reopenRoom();
  EXPECT_TRUE(look() == fresh) << diff(look(), fresh);
  EXPECT_FALSE(fs::exists(KeptLook::file()));
  EXPECT_TRUE(KeptLook::Forget()) << "nothing to forget";
  EXPECT_FALSE(fs::exists(KeptLook::file())) << "and no file made for it";

  pressItem(g->dressList, 3);
  app->seconds(1.5);
  ASSERT_TRUE(KeptLook::Kept());
  ASSERT_TRUE(KeptLook::Forget());
  EXPECT_FALSE(KeptLook::Kept());
  log.clear();
  reopenRoom();
  EXPECT_TRUE(look() == fresh) << diff(look(), fresh);
  EXPECT_EQ(log.countLevel(eng::LogLevel::Warning) + log.countLevel(eng::LogLevel::Error), 0)
      << "a started-over file is no fault";
  EXPECT_FALSE(setAsideFound());
}

TEST_F(KeptLookTest, TheMenuOffersAFreshStartWhileALookIsKept) {
  open("MenuScene");
  EXPECT_FALSE(shown("Canvas/newLookBtn")) << "nothing kept";
  const std::string hint = find("Canvas/CharacterHint")->getComponent<eng::Text>()->text();

  reopenRoom();
  pressItem(g->dressList, 3);
  placeSticker(1);
  app->seconds(1.5);
  open("MenuScene");
  app->seconds(3.5);  // the update check lets Play show
  ASSERT_TRUE(shown("Canvas/newLookBtn"));
  EXPECT_NE(find("Canvas/CharacterHint")->getComponent<eng::Text>()->text(), hint);

  click("Canvas/newLookBtn");
  EXPECT_TRUE(shown("Canvas/newLookBd"));
  click("Canvas/newLookBd/Frame/CancelBtn");
  EXPECT_FALSE(shown("Canvas/newLookBd"));
  EXPECT_TRUE(KeptLook::Kept()) << "cancelled";

  click("Canvas/newLookBtn");
  click("Canvas/newLookBd/Frame/OkBtn");
  EXPECT_FALSE(shown("Canvas/newLookBd"));
  EXPECT_FALSE(shown("Canvas/newLookBtn"));
  EXPECT_TRUE(shown("ToastCanvas/toastMsg"));
  EXPECT_TRUE(log.contains("toast: 새로 꾸밀 준비가 됐어요"));
  EXPECT_EQ(find("Canvas/CharacterHint")->getComponent<eng::Text>()->text(), hint);
  EXPECT_FALSE(KeptLook::Kept());

  click("Canvas/PlayBtn");
  app->seconds(4);
  ASSERT_EQ(sceneName(), "GameScene");
  takeRoom();
  EXPECT_TRUE(look() == fresh) << diff(look(), fresh);
}

TEST_F(KeptLookTest, ACharacterChosenOnTheMenuStartsFromItsSetUpAndKeepsTheOlderLookUntilAChange) {
  pressItem(g->dressList, 3);
  app->seconds(1.5);
  const std::string dressed = look();
  const std::string file = keptText().value_or("");

  for (const char* character : {"Canvas/GirlBtn2", "Canvas/GirlBtn1"}) {
    SCOPED_TRACE(character);
    open("MenuScene");
    app->seconds(3.5);
    click(character);
    app->seconds(1);
    ASSERT_EQ(sceneName(), "GameScene");
    takeRoom();
    EXPECT_TRUE(captureLook(*g, picker).sameLook(freshValue));
    EXPECT_EQ(control().Girl1->activeSelf(), std::string(character) == "Canvas/GirlBtn1");
    app->seconds(2);
    app->engine().notifyPause(true);
    app->engine().notifyPause(false);
    EXPECT_EQ(keptText(), file) << "nothing changed: the older look is still kept";
  }
  Control::setTheme(false);

  // Play goes on with it.
  open("MenuScene");
  app->seconds(3.5);
  click("Canvas/PlayBtn");
  app->seconds(4);
  ASSERT_EQ(sceneName(), "GameScene");
  takeRoom();
  EXPECT_TRUE(look() == dressed) << diff(look(), dressed);

  // After a character, the first change is kept in the older look's place.
  open("MenuScene");
  app->seconds(3.5);
  click("Canvas/GirlBtn2");
  app->seconds(1);
  takeRoom();
  pressItem(g->shirtList, 2);
  app->seconds(1.5);
  const std::string changed = look();
  reopenRoom();
  EXPECT_TRUE(look() == changed) << diff(look(), changed);
  EXPECT_EQ(g->dressint, 0);
}

TEST(KeptLookFile, WhatIsWrittenReadsBackAndEntriesOutsideTheCataloguesAreLeftOut) {
  lumi::KeptLookNames names;
  for (size_t c = 0; c < names.outfit.items.size(); ++c)
    names.outfit.items[c] = {"", "A_" + std::to_string(c), "B_" + std::to_string(c)};
  names.outfit.stickers = {"S0", "S1"};
  names.balloons = {"round", "cloud"};

  lumi::KeptLookValue v;
  v.outfit.dressint = 2;
  v.outfit.hairFint = 1;
  v.outfit.colors[lumi::kShirt] = {-1, eng::Color{0.25f, 0.5f, 0.125f, 1}};
  v.outfit.colors[lumi::kEyes] = {99, eng::Color::white()};
  v.outfit.SkirtSortingOrderint = 35;
  v.outfit.stickers = {{1, {1.5f, -2.25f, 0}}, {7, {0, 0, 0}}, {0, {-3.1f, 4.7f, 0}}};
  v.stickerOrders = {4, 9, 5};
  v.stickercount = 9;
  v.balloons = {{1, {0.5f, 1.25f, -0.5f}, "안녕!\n\"또\" 봐요"}, {5, {}, "gone"}};
  v.picker[3] = eng::Color{0.2f, 0.4f, 0.6f, 1};

  lumi::KeptLookContent back = lumi::ReadKeptLook(lumi::WriteKeptLook(v, names, "24/05/17"), names);
  ASSERT_EQ(back.outcome, lumi::KeptLookContent::Outcome::kLook) << back.error;
  lumi::KeptLookValue want = v;
  want.outfit.stickers = {v.outfit.stickers[0], v.outfit.stickers[2]};
  want.stickerOrders = {4, 5};
  want.balloons = {v.balloons[0]};
  EXPECT_EQ(back.look.outfit.colors[lumi::kShirt], want.outfit.colors[lumi::kShirt]);
  EXPECT_EQ(back.look, want);

  EXPECT_EQ(lumi::ReadKeptLook(lumi::WriteNoKeptLook(), names).outcome,
            lumi::KeptLookContent::Outcome::kNone);
}

}  // namespace
}  // namespace lumi::test
