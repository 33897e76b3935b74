// The save file's exact bytes. Files written by every earlier build must still load, and files
// written now must load in them, so the text a save writes for a record and an IV is pinned:
// by digest for fixed records, against a reference built here from OpenSSL's one-shot cipher
// and Base64 for records of every padding, and through the store for saves one after another.
#include <gtest/gtest.h>
#include <lumidoll/settings.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/System/GameData.h"
#include "printers.h"

namespace fs = std::filesystem;
using lumi::DataController;
using lumi::GameData;

namespace {

constexpr const char* kIv = "k3v9q0m2x7c1z8b4";

std::string sha256(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < n; ++i) out += {hex[digest[i] >> 4], hex[digest[i] & 15]};
  return out;
}

// The save text as the format defines it, from OpenSSL's one-shot calls: AES-256-CBC with
// PKCS#7 padding over the JSON text, then standard Base64 on one line.
std::string referenceSaveText(std::string_view json, std::string_view iv) {
  std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(),
                                                                 EVP_CIPHER_CTX_free);
  std::string cipher(json.size() + 16, '\0');
  int n = 0, tail = 0;
  auto* out = reinterpret_cast<unsigned char*>(cipher.data());
  EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                     reinterpret_cast<const unsigned char*>(lumi::settings::kSaveKey),
                     reinterpret_cast<const unsigned char*>(iv.data()));
  EVP_EncryptUpdate(ctx.get(), out, &n, reinterpret_cast<const unsigned char*>(json.data()),
                    int(json.size()));
  EVP_EncryptFinal_ex(ctx.get(), out + n, &tail);
  cipher.resize(size_t(n + tail));
  std::string text(4 * ((cipher.size() + 2) / 3) + 1, '\0');
  int len =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                      reinterpret_cast<const unsigned char*>(cipher.data()), int(cipher.size()));
  text.resize(size_t(len));
  return text;
}

// Texts that need escaping, the int range, custom colours, stickers in a few slots.
GameData escapedRecord() {
  GameData d;
  d.closetSlotSaved[0] = d.closetSlotSaved[13] = d.closetSlotSaved[39] = true;
  d.closetSaveDate[13] = "26/12/23";
  d.dressint[13] = 3;
  d.shirtColorint[13] = -1;
  d.shirtColorString[13] = "0.502,0,1";
  d.eyesColorint[13] = 99;
  d.StickerChildcount[13] = 2;
  d.stickerposition13 = {R"({"x":1.5,"y":-2.25})", R"({"x":-0.125,"y":3})"};
  d.stickerimgint13 = {4, 0};
  d.glassesint[39] = INT_MAX;
  d.hatint[39] = INT_MIN;
  d.backgroundColorString[0] = "quote\" backslash\\ tab\t nl\n cr\r bs\b ff\f ctl\x01 del\x7f 한글";
  d.closetSaveDate[39] = std::string(3000, '\x1f');  // six times longer once escaped
  d.colorPaletteRecovery = 1;
  return d;
}

// The largest closet a player builds by hand: every slot saved with custom colours and 500
// stickers spread over the picture.
GameData largestCloset() {
  GameData d;
  for (int s = 0; s < GameData::kSlotCount; ++s) {
    d.closetSlotSaved[s] = true;
    d.closetSaveDate[s] = "26/12/23";
    d.dressint[s] = s % 7;
    d.hairColorint[s] = d.shirtColorint[s] = -1;
    d.hairColorString[s] = "0.502,0.125,0.998";
    d.shirtColorString[s] = "1,0,0.25";
    d.SkirtSortingOrderint[s] = 35;
    d.StickerChildcount[s] = 500;
    for (int k = 0; k < 500; ++k) {
      char pos[48];
      std::snprintf(pos, sizeof pos, R"({"x":%d.%03d,"y":-%d.%02d})", k % 9 - 4, (k * 37) % 1000,
                    s % 5, k % 100);
      d.stickerpositionAt(s).push_back(pos);
      d.stickerimgintAt(s).push_back(k % 12);
    }
  }
  d.colorPaletteRecovery = 1;
  return d;
}

// Digests of the save texts the game has always written for these records under kIv, however
// the text is built.
TEST(SaveTextTest, FixedRecordsGiveTheTextsTheGameHasAlwaysWritten) {
  struct Case {
    const char* name;
    GameData record;
    std::size_t jsonBytes, textBytes;
    const char* jsonDigest;
    const char* textDigest;
  } const cases[] = {
      {"new record", GameData{}, 6324, 8448,
       "dbe0c7e54d1fbe125cfc20d1958e162e5704fd5b311eb5ec1e9969a14cfbb436",
       "a1d24f9a5136adce4973a22ac2783f11ff1c90a07a11bc81c909ac80f4c067f8"},
      {"escaped texts", escapedRecord(), 24479, 32640,
       "519539bfe22c1d20a195d2e06c6789c5ddda8197591156b4acc04db7e308b2ae",
       "292c86014197d2ec2749505a1788bdc640b684ba987fc9bcba488ed376b415b0"},
      {"40 slots of 500 stickers", largestCloset(), 619964, 826624,
       "34781113960acf3442844557f7ffa69de3066b95c4a4388308ebd3e9bb6b6218",
       "6f2e86b5f8065ea011ec2110573b916236f0772428053e50639647ebe1c2a691"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string json = lumi::GameDataToJson(c.record);
    const std::string text = DataController::SaveText(c.record, kIv);
    EXPECT_EQ(json.size(), c.jsonBytes);
    EXPECT_EQ(text.size(), c.textBytes);
    EXPECT_EQ(sha256(json), c.jsonDigest);
    EXPECT_EQ(sha256(text), c.textDigest);
    // Built on three threads, as for a large closet, the text is the same.
    std::string threaded = "left from before";
    DataController::SaveText(c.record, kIv, threaded, true);
    EXPECT_EQ(sha256(threaded), c.textDigest);
  }
}

// Plaintexts of every length modulo the AES block (16 of them a whole block of padding) and
// ciphertexts of every length modulo 3 (none, one and two "=" in the Base64).
TEST(SaveTextTest, EveryPaddingGivesTheReferenceText) {
  for (int extra = 0; extra < 48; ++extra) {
    GameData d = escapedRecord();
    d.AttendanceCheckTime += std::string(size_t(extra), 'a');
    SCOPED_TRACE(extra);
    EXPECT_EQ(DataController::SaveText(d, kIv), referenceSaveText(lumi::GameDataToJson(d), kIv));
  }
}

// A headless run of the store with a data directory of its own.
class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumi_save_text_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    eng::Application::configurePaths(dir_);
    engine_ = std::make_unique<eng::Engine>();
    eng::Prefs::instance().open(eng::Application::prefsFile());
  }
  void TearDown() override {
    engine_.reset();
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::unique_ptr<eng::Engine> engine_;
};

// Saves of records large and small in any order each write the text of the record saved, under
// the IV stored with it: nothing of an earlier save is left in a later one. (A save after a large
// one writes the preferences beside building the text.) Each save writes the preferences with
// that IV to storage first, then the save file, and nothing else.
TEST_F(SaveFileTest, EverySaveWritesExactlyTheTextOfItsRecord) {
  DataController& store = DataController::Instance();
  const GameData large = largestCloset(), small = escapedRecord(), fresh;
  store.gameData() = fresh;
  std::vector<fs::path> written;
  eng::files::setWriteListener([&](const fs::path& p) { written.push_back(p); });
  for (const GameData* d : {&large, &small, &fresh, &large, &large, &fresh, &small}) {
    store.gameData() = *d;
    written.clear();
    ASSERT_TRUE(store.SaveGameData());
    EXPECT_EQ(written,
              (std::vector<fs::path>{eng::Application::prefsFile(), store.saveFilePath()}));
    const auto prefs = eng::files::read(eng::Application::prefsFile());
    ASSERT_TRUE(prefs);
    const std::string iv = nlohmann::json::parse(*prefs).at("IVstr").get<std::string>();
    EXPECT_EQ(iv, eng::Prefs::instance().getString("IVstr"));
    const auto file = eng::files::read(store.saveFilePath());
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, referenceSaveText(lumi::GameDataToJson(*d), iv))
        << "after a save of " << file->size() << " bytes";
  }
  eng::files::setWriteListener(nullptr);
}

}  // namespace
