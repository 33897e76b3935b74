// The data store: loading, converting, recovering and saving the encrypted save file, driven
// through a headless engine with a data directory of its own per test.
#include <gtest/gtest.h>
#include <lumidoll/settings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "game/Scripts/System/ClosetFile.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/System/GameData.h"
#include "game/Scripts/System/SaveCipher.h"
#include "printers.h"
#include "tests/engine/PipeRescue.h"

namespace fs = std::filesystem;
using lumi::DataController;
using lumi::GameData;

namespace {

constexpr const char* kNoData = "데이터가 없습니다. 새로운 파일 생성";
constexpr const char* kFileFound = "세이브 파일이 존재함";
constexpr const char* kLoaded = "불러오기 성공!";
constexpr const char* kSaved = "저장완료";
constexpr const char* kReadFailed = "JSON 데이터를 읽어오는 도중 예외 발생: ";
constexpr const char* kSetAside = "읽을 수 없는 세이브 파일을 옮겨 두었습니다: ";
constexpr const char* kIvRecovered =
    "저장된 IV가 세이브 파일과 맞지 않아 파일에서 IV를 되찾아 불러옵니다";
constexpr const char* kSaveFormatIvAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr const char* kSaveFailed = "세이브 파일을 저장하지 못했습니다: ";

GameData closetRecord() {
  GameData d;
  d.closetSlotSaved[13] = true;
  d.closetSaveDate[13] = "26/12/23";
  d.dressint[13] = 3;
  d.hairColorint[13] = -1;
  d.hairColorString[13] = "0.502,0,1";
  d.StickerChildcount[13] = 1;
  d.stickerposition13 = {R"({"x":1.5,"y":-2.25})"};
  d.stickerimgint13 = {6};
  d.colorPaletteRecovery = 1;
  return d;
}

std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

std::string slurp(const fs::path& p) {
  auto text = eng::files::read(p);
  return text ? *text : std::string("<missing>");
}

void putFile(const fs::path& p, const std::string& text) {
  ASSERT_TRUE(eng::files::writeWhole(p, text));
}

std::vector<std::string> warningsAndErrors(const eng::LogCapture& log) {
  std::vector<std::string> out;
  for (auto& l : log.lines())
    if (l.level != eng::LogLevel::Info) out.push_back(l.text);
  return out;
}

class DataControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("lumi_save_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    freshDataDir();
  }
  void TearDown() override {
    engine_.reset();
    fs::remove_all(dir_);
  }

  // An empty data directory and a first run of the game on it.
  void freshDataDir() {
    engine_.reset();
    fs::remove_all(dir_);
    eng::Application::configurePaths(dir_);
    startRun();
  }
  // A new run of the game: a fresh engine (whose store starts from the fallback IV, as in a
  // new process) and the preferences read back from storage.
  void startRun() {
    engine_.reset();
    engine_ = std::make_unique<eng::Engine>();
    eng::Prefs::instance().open(eng::Application::prefsFile());
  }
  GameData& record() { return DataController::Instance().gameData(); }

  fs::path saveFile() const { return dir_ / "filesqvoxgamedata1.json"; }
  std::string storedIv() const { return eng::Prefs::instance().getString("IVstr"); }
  // Changes the preferences as they are kept in storage, for the next run.
  template <class F>
  void editStoredPrefs(F edit) {
    eng::Prefs& prefs = eng::Prefs::instance();
    prefs.open(eng::Application::prefsFile());
    edit(prefs);
    ASSERT_TRUE(prefs.save());
  }
  // The save file decrypted with the IV the preferences hold.
  std::string decryptedFile() const {
    auto bytes = lumi::savecipher::base64Decode(slurp(saveFile()));
    if (!bytes) return "<not Base64>";
    return lumi::savecipher::decryptCbc(*bytes, lumi::settings::kSaveKey, storedIv());
  }
  std::vector<fs::path> setAsideFiles() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().starts_with("filesqvoxgamedata1.json.unreadable-"))
        out.push_back(e.path());
    return out;
  }

  fs::path dir_;
  std::unique_ptr<eng::Engine> engine_;
};

TEST_F(DataControllerTest, InstanceLivesOnItsOwnHolderAcrossScenesAndDiesWithTheEngine) {
  engine_->registerScene("Other", [](eng::Scene& s) -> eng::SceneBuild {
    s.createRoot("thing");
    co_return;
  });
  DataController& first = DataController::Instance();
  EXPECT_EQ(&DataController::Instance(), &first);
  eng::GameObject* holder = engine_->persistentScene().rootByName("DataController");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->getComponent<DataController>(), &first);
  EXPECT_EQ(first.GameDataFileName, "qvoxgamedata1.json");
  EXPECT_EQ(first.saveFilePath(), eng::Application::persistentDataPath() + "qvoxgamedata1.json");
  first.gameData().dressint[0] = 4;

  engine_->loadSceneNow("Other");
  engine_->frame();
  EXPECT_EQ(&DataController::Instance(), &first);
  EXPECT_EQ(DataController::Instance().gameData().dressint[0], 4);

  startRun();
  EXPECT_FALSE(DataController::Instance()._gameData.has_value());
  EXPECT_NE(engine_->persistentScene().rootByName("DataController"), nullptr);
}

TEST_F(DataControllerTest, FirstRunStartsANewRecordAndWritesTheFileAtOnce) {
  eng::LogCapture log;
  ASSERT_FALSE(fs::exists(saveFile()));
  EXPECT_EQ(record(), GameData{});
  EXPECT_EQ(log.texts(), (std::vector<std::string>{kNoData, kSaved}));

  // The file lies beside the private data directory, named after it.
  EXPECT_TRUE(fs::is_directory(dir_ / "files"));
  EXPECT_TRUE(fs::exists(saveFile()));
  std::string iv = storedIv();
  EXPECT_EQ(iv.size(), 16u);
  EXPECT_EQ(iv.find_first_not_of(kSaveFormatIvAlphabet), std::string::npos) << iv;
  EXPECT_EQ(decryptedFile(), lumi::GameDataToJson(GameData{}));

  // The IV reached storage before the run ended.
  eng::Prefs::instance().open(eng::Application::prefsFile());
  EXPECT_EQ(storedIv(), iv);
}

TEST_F(DataControllerTest, SecondRunReadsTheRecordAndRewritesTheFileUnderANewIv) {
  record() = closetRecord();
  DataController::Instance().SaveGameData();
  std::string firstFile = slurp(saveFile());
  std::string firstIv = storedIv();

  startRun();
  eng::LogCapture log;
  EXPECT_EQ(record(), closetRecord());
  EXPECT_EQ(log.texts(), (std::vector<std::string>{kFileFound, kLoaded, kSaved}));
  EXPECT_NE(storedIv(), firstIv);
  EXPECT_NE(slurp(saveFile()), firstFile);
  EXPECT_EQ(decryptedFile(), lumi::GameDataToJson(closetRecord()));
}

TEST_F(DataControllerTest, AnIndependentToolDecryptsTheSaveFile) {
  record() = closetRecord();
  DataController::Instance().SaveGameData();
  // The key goes to the tool on its command line only; the test never prints it.
  std::string command = "openssl enc -d -aes-256-cbc -base64 -A -K " +
                        hex(lumi::settings::kSaveKey) + " -iv " + hex(storedIv()) + " -in '" +
                        saveFile().string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0;) out.append(buf, n);
  EXPECT_EQ(out, lumi::GameDataToJson(closetRecord()));
}

TEST_F(DataControllerTest, APlainJsonFileIsConvertedToTheEncryptedForm) {
  std::string exact = lumi::GameDataToJson(closetRecord());
  // Also a hand-made text: spaces, another key order, short arrays and keys we do not know.
  std::string loose =
      "{ \"colorPaletteRecovery\" : 1,\n \"dressint\": [0, 2], \"pet\": {\"name\": \"cat\"} }";
  GameData looseRecord;
  looseRecord.colorPaletteRecovery = 1;
  looseRecord.dressint = std::vector<int>(40, 0);
  looseRecord.dressint[1] = 2;

  for (auto [text, expected] : {std::pair{exact, closetRecord()}, std::pair{loose, looseRecord}}) {
    freshDataDir();
    putFile(saveFile(), text);
    eng::LogCapture log;
    EXPECT_EQ(record(), expected) << text;
    EXPECT_TRUE(log.contains(kLoaded)) << text;
    EXPECT_EQ(log.count(kSaved), 1) << text;
    EXPECT_TRUE(lumi::savecipher::base64Decode(slurp(saveFile())).has_value()) << text;
    EXPECT_EQ(decryptedFile(), lumi::GameDataToJson(expected)) << text;
    EXPECT_TRUE(setAsideFiles().empty()) << text;
  }
}

TEST_F(DataControllerTest, AnUnreadableFileIsSetAsideAndTheRecordStartsOver) {
  const std::string iv = "0123456789abcdef";
  const std::string key = lumi::settings::kSaveKey;
  std::string goodSave = DataController::SaveText(closetRecord(), iv);
  std::string damagedRecord = lumi::GameDataToJson(closetRecord());
  damagedRecord.resize(damagedRecord.size() / 2);
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"neither Base64 nor JSON", "this is not a save file"},
      {"empty", ""},
      {"Base64 but not ciphertext", lumi::savecipher::base64Encode(std::string(48, 'A'))},
      {"truncated", goodSave.substr(0, goodSave.size() - 4)},
      {"ciphertext of a text that is no record",
       lumi::savecipher::base64Encode(
           lumi::savecipher::encryptCbc("hello, not JSON at all", key, iv))},
      {"ciphertext of a damaged record",
       lumi::savecipher::base64Encode(lumi::savecipher::encryptCbc(damagedRecord, key, iv))},
      {"plain JSON of the wrong shape", R"({"hairFint":"red"})"},
  };
  for (const Case& c : cases) {
    freshDataDir();
    editStoredPrefs([&](eng::Prefs& p) { p.setString("IVstr", iv); });
    startRun();
    putFile(saveFile(), c.content);
    eng::LogCapture log;
    EXPECT_EQ(record(), GameData{}) << c.what;

    auto aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1u) << c.what;
    EXPECT_EQ(slurp(aside[0]), c.content) << c.what;
    auto problems = warningsAndErrors(log);
    ASSERT_EQ(problems.size(), 2u) << c.what;
    EXPECT_TRUE(problems[0].starts_with(kReadFailed)) << c.what << ": " << problems[0];
    EXPECT_GT(problems[0].size(), std::string(kReadFailed).size()) << c.what;
    EXPECT_EQ(problems[1], kSetAside + aside[0].string()) << c.what;
    EXPECT_TRUE(log.contains(kSaved)) << c.what;
    EXPECT_FALSE(log.contains(kLoaded)) << c.what;
    EXPECT_EQ(decryptedFile(), lumi::GameDataToJson(GameData{})) << c.what;
  }
}

// Set-aside names carry the time to the second; files set aside within one second must not
// replace each other. Three damaged files in a row take milliseconds, so at least two of them
// share a second.
TEST_F(DataControllerTest, FilesSetAsideWithinOneSecondAreAllKept) {
  std::vector<std::string> contents = {"damaged one", "damaged two", "damaged three"};
  for (const std::string& content : contents) {
    startRun();
    putFile(saveFile(), content);
    EXPECT_EQ(record(), GameData{}) << content;
  }
  auto aside = setAsideFiles();
  std::vector<std::string> kept;
  for (const fs::path& p : aside) kept.push_back(slurp(p));
  std::sort(kept.begin(), kept.end());
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(kept, contents);
}

TEST_F(DataControllerTest, AnIvThatDoesNotBelongToTheFileIsWorkedOutFromTheFile) {
  struct Case {
    const char* what;
    void (*edit)(eng::Prefs&);
  } cases[] = {
      {"another IV", [](eng::Prefs& p) { p.setString("IVstr", "zzzzzzzzzzzzzzzz"); }},
      {"no IV: the fallback", [](eng::Prefs& p) { p.deleteKey("IVstr"); }},
      {"all preferences gone", [](eng::Prefs& p) { p.deleteAll(); }},
      {"an IV of the wrong length", [](eng::Prefs& p) { p.setString("IVstr", "short"); }},
      {"an IV that is a number", [](eng::Prefs& p) { p.setInt("IVstr", 12); }},
  };
  for (const Case& c : cases) {
    freshDataDir();
    record() = closetRecord();
    DataController::Instance().SaveGameData();
    std::string file = slurp(saveFile());
    editStoredPrefs(c.edit);
    startRun();

    eng::LogCapture log;
    EXPECT_EQ(record(), closetRecord()) << c.what;
    EXPECT_EQ(warningsAndErrors(log), std::vector<std::string>{kIvRecovered}) << c.what;
    EXPECT_EQ(log.texts().back(), kSaved) << c.what;
    EXPECT_TRUE(log.contains(kLoaded)) << c.what;
    EXPECT_TRUE(setAsideFiles().empty()) << c.what;
    EXPECT_EQ(decryptedFile(), lumi::GameDataToJson(closetRecord())) << c.what;
  }
}

TEST_F(DataControllerTest, ARecordOutOfShapeIsBroughtTo40SlotsWithOneWarning) {
  GameData odd = closetRecord();
  odd.hatint = {1, 2, 3};
  odd.closetSaveDate.resize(41, "xx");
  odd.StickerChildcount[13] = 5;  // one sticker saved
  const std::string iv = "abcdefabcdefabcd";
  putFile(saveFile(), DataController::SaveText(odd, iv));
  editStoredPrefs([&](eng::Prefs& p) { p.setString("IVstr", iv); });
  startRun();

  eng::LogCapture log;
  GameData& d = record();
  EXPECT_EQ(d.hatint.size(), 40u);
  EXPECT_EQ(d.hatint[2], 3);
  EXPECT_EQ(d.hatint[3], 0);
  EXPECT_EQ(d.closetSaveDate.size(), 40u);
  EXPECT_EQ(d.StickerChildcount[13], 1);
  auto problems = warningsAndErrors(log);
  ASSERT_EQ(problems.size(), 1u);
  for (const char* name : {"hatint", "closetSaveDate", "StickerChildcount[13]"})
    EXPECT_NE(problems[0].find(name), std::string::npos) << problems[0];
  EXPECT_TRUE(log.contains(kLoaded));
}

TEST_F(DataControllerTest, PauseAndQuitWriteTheFileAndResumeDoesNot) {
  record();
  std::string before = slurp(saveFile());
  record().dressint[2] = 9;

  eng::LogCapture log;
  engine_->notifyPause(false);
  EXPECT_EQ(log.count(kSaved), 0);
  EXPECT_EQ(slurp(saveFile()), before);

  engine_->notifyPause(true);
  EXPECT_EQ(log.count(kSaved), 1);
  EXPECT_EQ(lumi::GameDataFromJson(decryptedFile()).dressint[2], 9);

  record().dressint[2] = 10;
  engine_->requestQuit();
  engine_->frame();
  EXPECT_EQ(log.count(kSaved), 2);
  EXPECT_EQ(lumi::GameDataFromJson(decryptedFile()).dressint[2], 10);
}

TEST_F(DataControllerTest, APauseBeforeTheFirstAccessLoadsThenWrites) {
  DataController::Instance();
  eng::LogCapture log;
  engine_->notifyPause(true);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{kNoData, kSaved, kSaved}));
  EXPECT_EQ(decryptedFile(), lumi::GameDataToJson(GameData{}));
}

TEST_F(DataControllerTest, TwoSavesOfTheSameRecordDiffer) {
  record() = closetRecord();
  DataController::Instance().SaveGameData();
  std::string file1 = slurp(saveFile()), iv1 = storedIv(), text1 = decryptedFile();
  DataController::Instance().SaveGameData();
  EXPECT_NE(slurp(saveFile()), file1);
  EXPECT_NE(storedIv(), iv1);
  EXPECT_EQ(decryptedFile(), text1);
}

// Files written by earlier builds carry IVs of exactly these characters, and the lost-IV
// recovery searches this alphabet, so it is pinned here as the save format has it rather than
// read from the code. Over 80 saves (1,280 drawn characters) every character shows up and no
// other one does.
TEST_F(DataControllerTest, IvsAreSixteenLowerCaseLettersAndDigitsDrawnFromAllOfThem) {
  std::string seen;
  for (int i = 0; i < 80; ++i) {
    DataController::Instance().SaveGameData();
    std::string iv = storedIv();
    ASSERT_EQ(iv.size(), 16u) << iv;
    ASSERT_EQ(iv.find_first_not_of(kSaveFormatIvAlphabet), std::string::npos) << iv;
    seen += iv;
  }
  for (char c : std::string_view(kSaveFormatIvAlphabet))
    EXPECT_NE(seen.find(c), std::string::npos) << "never drawn: " << c;
}

TEST_F(DataControllerTest, AFailedWriteIsAnErrorAndKeepsFileAndRecord) {
  record() = closetRecord();
  std::string before = slurp(saveFile());
  fs::create_directory(saveFile().string() + ".tmp");  // the temporary file cannot be made
  record().dressint[5] = 8;

  eng::LogCapture log;
  DataController::Instance().SaveGameData();
  auto problems = warningsAndErrors(log);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(problems[0].starts_with(kSaveFailed)) << problems[0];
  EXPECT_NE(problems[0].find("cannot create"), std::string::npos) << problems[0];
  EXPECT_EQ(log.count(kSaved), 0);
  EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 1);
  EXPECT_EQ(slurp(saveFile()), before);
  EXPECT_EQ(record().dressint[5], 8);

  // The game goes on; the next save after the obstacle is gone writes the change.
  fs::remove(saveFile().string() + ".tmp");
  DataController::Instance().SaveGameData();
  EXPECT_EQ(lumi::GameDataFromJson(decryptedFile()).dressint[5], 8);
}

TEST_F(DataControllerTest, APlainFileThatCannotBeConvertedIsStillRead) {
  std::string plain = lumi::GameDataToJson(closetRecord());
  putFile(saveFile(), plain);
  fs::create_directory(saveFile().string() + ".tmp");

  eng::LogCapture log;
  EXPECT_EQ(record(), closetRecord());
  EXPECT_TRUE(log.contains(kLoaded));
  EXPECT_EQ(log.count(kSaved), 0);
  EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 2);  // the conversion and the first-access save
  EXPECT_EQ(slurp(saveFile()), plain);
  EXPECT_TRUE(setAsideFiles().empty());
}

}  // namespace

namespace {

TEST_F(DataControllerTest, TrailingWhiteSpaceIsForgivenAndNothingElse) {
  record() = closetRecord();
  DataController::Instance().SaveGameData();
  const std::string good = slurp(saveFile());
  const std::string plain = lumi::GameDataToJson(closetRecord());
  struct Case {
    std::string content;
    bool readable;
  } cases[] = {
      {good + "\n", true},          {good + "\r\n", true},          {good + " \t\n\n\v\f", true},
      {plain + "\n", true},         {" " + good, false},            {good + "\nx", false},
      {good.substr(0, 20) + "\n" + good.substr(20), false},         {good + "\xc2\xa0", false},
  };
  for (const Case& c : cases) {
    startRun();
    putFile(saveFile(), c.content);
    SCOPED_TRACE(c.content.substr(c.content.size() > 8 ? c.content.size() - 8 : 0));
    EXPECT_EQ(record() == closetRecord(), c.readable);
    EXPECT_EQ(setAsideFiles().empty(), c.readable);
    for (auto& f : setAsideFiles()) fs::remove(f);
    // Back to a good file, written under the IV now stored, for the next case.
    record() = closetRecord();
    DataController::Instance().SaveGameData();
  }
}

TEST_F(DataControllerTest, AFileTheFileSystemWillNotReadIsLeftAloneForTheRun) {
  // The save path is a folder: it exists, but reading it fails, as with an I/O error.
  fs::create_directory(saveFile());
  putFile(saveFile() / "keep.txt", "the player's");
  startRun();
  eng::LogCapture log;
  EXPECT_EQ(record(), GameData{});
  record().dressint[2] = 5;  // play goes on in memory
  engine_->notifyPause(true);
  DataController::Instance().OnApplicationQuit();

  EXPECT_TRUE(fs::is_directory(saveFile()));
  EXPECT_EQ(slurp(saveFile() / "keep.txt"), "the player's");
  EXPECT_TRUE(setAsideFiles().empty());
  for (auto& e : fs::directory_iterator(dir_))  // nothing written beside it either
    EXPECT_FALSE(e.path().filename().string().starts_with("filesqvoxgamedata1.json.")) << e.path();
  EXPECT_FALSE(log.containsPart(kReadFailed));
  EXPECT_FALSE(log.contains(kSaved));
  auto problems = warningsAndErrors(log);
  ASSERT_GE(problems.size(), 2u);
  EXPECT_TRUE(problems[0].starts_with("세이브 파일을 읽지 못해")) << problems[0];
  for (size_t i = 1; i < problems.size(); ++i) EXPECT_TRUE(problems[i].starts_with(kSaveFailed)) << problems[i];
  EXPECT_EQ(record().dressint[2], 5);
}

TEST_F(DataControllerTest, AConvertedPlainFileBeginsWithTheKnownBlockSoItsIvCanBeWorkedOut) {
  // A hand-made plain file: a leading space and another key order.
  putFile(saveFile(), " { \"dressint\": [0, 4], \"colorPaletteRecovery\": 1 }");
  startRun();
  DataController::Instance().LoadGameData();  // converts; the first-access save has not run yet
  std::string converted = decryptedFile();
  EXPECT_TRUE(converted.starts_with("{\"AttendanceDay\"")) << converted.substr(0, 40);
  GameData expected;
  expected.colorPaletteRecovery = 1;
  expected.dressint[1] = 4;
  // A kill right after the next save stored its new IV, before the file was written.
  editStoredPrefs([](eng::Prefs& p) { p.setString("IVstr", "killedbeforefile"); });
  startRun();
  eng::LogCapture log;
  EXPECT_EQ(record(), expected);
  EXPECT_TRUE(log.contains(kIvRecovered));
}

}  // namespace

namespace {

// The fullest closet the game can hold: 40 saved slots, every colour custom with the longest
// colour text, each slot with the most stickers a closet file may bring, each at a position
// whose text is as long as a float's can be.
GameData fullestCloset() {
  GameData d;
  const std::string position = R"({"x":-1.24794135e-33,"y":-1.24794135e-33})";
  for (std::vector<int>* items :
       {&d.hairFint,     &d.hairBint, &d.hairSint,    &d.hairEint,     &d.dressint,
        &d.shoesint,     &d.earsint,  &d.bagint,      &d.necksint,     &d.socksint,
        &d.mouthint,     &d.shirtint, &d.eyesint,     &d.blushint,     &d.skirtint,
        &d.BGpatternint, &d.hatint,   &d.eyebrowsint, &d.outerwearint, &d.glassesint})
    std::fill(items->begin(), items->end(), 99);
  for (std::vector<int>* colors :
       {&d.hairColorint, &d.shirtColorint, &d.skirtColorint, &d.outerColorint, &d.eyesColorint,
        &d.hairAccColorint, &d.backgroundColorint, &d.shoesExColorint})
    std::fill(colors->begin(), colors->end(), -1);
  for (std::vector<std::string>* texts :
       {&d.hairColorString, &d.shirtColorString, &d.skirtColorString, &d.eyesColorString,
        &d.outerColorString, &d.hairAccColorString, &d.backgroundColorString,
        &d.shoesExColorString})
    std::fill(texts->begin(), texts->end(), "0.502,0.502,0.502");
  for (int slot = 0; slot < GameData::kSlotCount; ++slot) {
    auto i = static_cast<size_t>(slot);
    d.closetSlotSaved[i] = true;
    d.closetSaveDate[i] = "26/12/23";
    d.SkirtSortingOrderint[i] = 35;
    d.StickerChildcount[i] = static_cast<int>(lumi::kClosetFileMaxStickers);
    d.stickerpositionAt(slot).assign(lumi::kClosetFileMaxStickers, position);
    d.stickerimgintAt(slot).assign(lumi::kClosetFileMaxStickers, 999);
  }
  d.colorPaletteRecovery = 1;
  return d;
}

// The size limit of the save file is far above any closet the game can make, so no real
// closet is ever refused; the fullest one is written and read back whole.
TEST_F(DataControllerTest, TheFullestClosetIsKeptAndFarBelowTheSizeLimit) {
  const GameData full = fullestCloset();
  const std::string text = DataController::SaveText(full, "0123456789abcdef");
  std::cout << "the fullest closet's save file: " << text.size() << " bytes, the limit "
            << DataController::kMaxSaveFileBytes << "\n";
  EXPECT_LE(text.size() * 16, DataController::kMaxSaveFileBytes);

  record() = full;
  ASSERT_TRUE(DataController::Instance().SaveGameData());
  startRun();
  eng::LogCapture log;
  EXPECT_TRUE(record() == full);
  EXPECT_TRUE(log.contains(kLoaded));
}

// A save file larger than any closet is damaged: it is not read (a 2 GiB file would take many
// seconds and gigabytes, and fail the same way at every start), but set aside, and the run
// starts over. One of exactly the limit is still read.
TEST_F(DataControllerTest, ASaveFileOverTheSizeLimitIsSetAsideUnread) {
  const std::uintmax_t limit = DataController::kMaxSaveFileBytes;
  const std::string iv = "0123456789abcdef";
  const std::string good = DataController::SaveText(closetRecord(), iv);
  struct Case {
    const char* what;
    std::uintmax_t size;  // the good save, then spaces (which are forgiven) up to this size
    bool sparse;          // the rest a hole instead of spaces
    bool read;
  } cases[] = {
      {"exactly the limit", limit, false, true},
      {"one byte over the limit", limit + 1, false, false},
      {"a sparse file of 2 GiB", std::uintmax_t{2} << 30, true, false},
  };
  for (const Case& c : cases) {
    freshDataDir();
    editStoredPrefs([&](eng::Prefs& p) { p.setString("IVstr", iv); });
    startRun();
    {
      std::ofstream out(saveFile(), std::ios::binary);
      out << good;
      if (!c.sparse) out << std::string(static_cast<size_t>(c.size) - good.size(), ' ');
    }
    if (c.sparse) fs::resize_file(saveFile(), c.size);
    ASSERT_EQ(fs::file_size(saveFile()), c.size) << c.what;
    eng::LogCapture log;
    EXPECT_EQ(record() == closetRecord(), c.read) << c.what;
    auto aside = setAsideFiles();
    if (c.read) {
      EXPECT_TRUE(aside.empty()) << c.what;
      EXPECT_TRUE(log.contains(kLoaded)) << c.what;
      continue;
    }
    EXPECT_EQ(record(), GameData{}) << c.what;
    ASSERT_EQ(aside.size(), 1u) << c.what;
    EXPECT_EQ(fs::file_size(aside[0]), c.size) << c.what;  // moved whole, not cut
    auto problems = warningsAndErrors(log);
    ASSERT_EQ(problems.size(), 2u) << c.what;
    EXPECT_TRUE(problems[0].starts_with("세이브 파일이 너무 커서 읽지 않습니다: ")) << problems[0];
    EXPECT_NE(problems[0].find(std::to_string(c.size)), std::string::npos) << problems[0];
    EXPECT_EQ(problems[1], kSetAside + aside[0].string()) << c.what;
    EXPECT_EQ(decryptedFile(), lumi::GameDataToJson(GameData{})) << c.what;  // a clean start
  }
}

// A save path that is no regular file (a pipe would hold the game in open() for ever, with
// nothing on screen; /dev/zero would fill its memory) is not read, not moved and not written
// over: the run plays on with a new record in memory.
TEST_F(DataControllerTest, ASaveFileThatIsNoRegularFileIsLeftAloneForTheRun) {
  struct Case {
    const char* what;
    const char* linkTo;  // null: a pipe
  } cases[] = {{"a pipe no one writes to", nullptr},
               {"a link to /dev/zero", "/dev/zero"},
               {"a link to /dev/null", "/dev/null"}};
  for (const Case& c : cases) {
    freshDataDir();
    std::optional<lumi::test::PipeRescue> pipe;
    if (c.linkTo)
      fs::create_symlink(c.linkTo, saveFile());
    else
      pipe.emplace(saveFile());
    startRun();
    eng::LogCapture log;
    EXPECT_EQ(record(), GameData{}) << c.what;
    record().dressint[2] = 5;  // play goes on in memory
    engine_->notifyPause(true);
    DataController::Instance().OnApplicationQuit();

    EXPECT_EQ(record().dressint[2], 5) << c.what;
    if (c.linkTo) {
      EXPECT_TRUE(fs::is_symlink(saveFile()) && fs::read_symlink(saveFile()) == c.linkTo) << c.what;
    } else {
      EXPECT_TRUE(fs::is_fifo(saveFile())) << c.what;
      EXPECT_FALSE(pipe->rescued()) << c.what;
    }
    EXPECT_TRUE(setAsideFiles().empty()) << c.what;
    for (auto& e : fs::directory_iterator(dir_))  // nothing written beside it either
      EXPECT_FALSE(e.path().filename().string().starts_with("filesqvoxgamedata1.json."))
          << c.what << ": " << e.path();
    EXPECT_FALSE(log.contains(kSaved)) << c.what;
    EXPECT_FALSE(log.containsPart(kReadFailed)) << c.what;
    auto problems = warningsAndErrors(log);
    ASSERT_FALSE(problems.empty()) << c.what;
    EXPECT_TRUE(problems[0].starts_with("세이브 파일을 읽지 못해")) << problems[0];
    EXPECT_NE(problems[0].find("not a regular file"), std::string::npos) << problems[0];
    EXPECT_EQ(DataController::Instance().lastSaveProblem(),
              DataController::SaveProblem::fileLeftAlone)
        << c.what;
  }
}

}  // namespace
