// Saving and loading a full closet (40 saved slots, each with 20 stickers and custom colours),
// beside the bare AES-256-CBC work on the same plaintext in the same run.
//   SaveText / BareEncrypt: the price of a save beyond the cipher (no files).
//   SaveGameData: a real save, both flushed writes (the preferences with the new IV, then the
//   save file); FileWrite: one flushed file write alone.
//   DecodeRecord / BareDecrypt, LoadGameData: the same for loading; LoadOverBareFloor puts a
//   whole load beside its floor (Base64 decoding and decryption of the same file) in one run.
#include <chrono>
#include <benchmark/benchmark.h>
#include <lumidoll/settings.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/System/GameData.h"
#include "game/Scripts/System/SaveCipher.h"

namespace sc = lumi::savecipher;
using lumi::DataController;
using lumi::GameData;

namespace {

const std::string kIv = "k3v9q0m2x7c1z8b4";

GameData fullCloset() {
  GameData d;
  for (int s = 0; s < GameData::kSlotCount; ++s) {
    d.closetSlotSaved[s] = true;
    d.closetSaveDate[s] = "26/12/23";
    for (auto* v : {&d.hairFint, &d.dressint, &d.shirtint, &d.skirtint, &d.hatint, &d.glassesint})
      (*v)[s] = 10 + s;
    for (auto* v : {&d.hairColorint, &d.shirtColorint, &d.skirtColorint, &d.outerColorint,
                    &d.eyesColorint, &d.hairAccColorint, &d.backgroundColorint, &d.shoesExColorint})
      (*v)[s] = -1;
    for (auto* v : {&d.hairColorString, &d.shirtColorString, &d.skirtColorString,
                    &d.eyesColorString, &d.outerColorString, &d.hairAccColorString,
                    &d.backgroundColorString, &d.shoesExColorString})
      (*v)[s] = "0.502,0.125,0.998";
    d.SkirtSortingOrderint[s] = 35;
    d.StickerChildcount[s] = 20;
    for (int k = 0; k < 20; ++k) {
      char pos[64];
      std::snprintf(pos, sizeof pos, R"({"x":%.4f,"y":%.4f})", -2.5 + 0.137 * k, 4.25 - 0.311 * s);
      d.stickerpositionAt(s).push_back(pos);
      d.stickerimgintAt(s).push_back(k % 12);
    }
  }
  d.colorPaletteRecovery = 1;
  return d;
}

// A headless engine and a data directory of its own, with the log kept quiet.
struct Rig {
  Rig() {
    eng::Log::setStderr(false);
    eng::Application::configurePaths(dir);
    eng::Prefs::instance().open(eng::Application::prefsFile());  // on disk, as in the game
    DataController::ResetIvForTests();
  }
  ~Rig() {
    eng::Log::setStderr(true);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lumi_save_bench_" + std::to_string(::getpid()));
  eng::Engine engine;
};

void BM_BareEncrypt(benchmark::State& state) {
  const std::string json = lumi::GameDataToJson(fullCloset());
  for (auto _ : state)
    benchmark::DoNotOptimize(sc::encryptCbc(json, lumi::settings::kSaveKey, kIv));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
  state.counters["plaintext_bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_BareEncrypt);

void BM_SaveText(benchmark::State& state) {
  const GameData d = fullCloset();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        DataController::SaveText(d, sc::randomText(16, DataController::kIvAlphabet)));
}
BENCHMARK(BM_SaveText);

// The two steps of a save beside the cipher.
void BM_RecordToJson(benchmark::State& state) {
  const GameData d = fullCloset();
  for (auto _ : state) benchmark::DoNotOptimize(lumi::GameDataToJson(d));
}
BENCHMARK(BM_RecordToJson);

void BM_Base64Encode(benchmark::State& state) {
  const std::string cipher =
      sc::encryptCbc(lumi::GameDataToJson(fullCloset()), lumi::settings::kSaveKey, kIv);
  for (auto _ : state) benchmark::DoNotOptimize(sc::base64Encode(cipher));
}
BENCHMARK(BM_Base64Encode);

void BM_SaveGameData(benchmark::State& state) {
  Rig rig;
  DataController& store = DataController::Instance();
  store.gameData() = fullCloset();
  for (auto _ : state) store.SaveGameData();
  state.counters["flushed_writes"] = 2;  // preferences and save file, each fsynced and renamed
}
BENCHMARK(BM_SaveGameData);

void BM_FileWrite(benchmark::State& state) {
  Rig rig;
  const std::string text = DataController::SaveText(fullCloset(), kIv);
  const auto path = rig.dir / "write_only";
  for (auto _ : state) eng::files::writeWhole(path, text);
  state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_FileWrite);

void BM_BareDecrypt(benchmark::State& state) {
  const std::string cipher =
      sc::encryptCbc(lumi::GameDataToJson(fullCloset()), lumi::settings::kSaveKey, kIv);
  for (auto _ : state)
    benchmark::DoNotOptimize(sc::decryptCbc(cipher, lumi::settings::kSaveKey, kIv));
}
BENCHMARK(BM_BareDecrypt);

// Base64 decoding, decryption and reading of the record, as a load does it (no files).
void BM_DecodeRecord(benchmark::State& state) {
  const std::string text = DataController::SaveText(fullCloset(), kIv);
  for (auto _ : state) {
    auto bytes = sc::base64Decode(text);
    GameData d = lumi::GameDataFromJson(sc::decryptCbc(*bytes, lumi::settings::kSaveKey, kIv));
    benchmark::DoNotOptimize(lumi::NormalizeSlotArrays(d));
  }
}
BENCHMARK(BM_DecodeRecord);

void BM_LoadGameData(benchmark::State& state) {
  Rig rig;
  DataController& store = DataController::Instance();
  store.gameData() = fullCloset();
  store.SaveGameData();
  for (auto _ : state) store.LoadGameData();
}
BENCHMARK(BM_LoadGameData);

void BM_LoadOverBareFloor(benchmark::State& state) {
  Rig rig;
  DataController& store = DataController::Instance();
  store.gameData() = fullCloset();
  store.SaveGameData();
  const std::string iv = eng::Prefs::instance().getString("IVstr");
  const std::string text = *eng::files::read(store.saveFilePath());
  using clock = std::chrono::steady_clock;
  double load = 0, floor = 0;
  long n = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    store.LoadGameData();
    auto t1 = clock::now();
    // The floor: the same file's text (read beforehand) decoded and decrypted, nothing more.
    benchmark::DoNotOptimize(sc::decryptCbc(*sc::base64Decode(text), lumi::settings::kSaveKey, iv));
    auto t2 = clock::now();
    load += std::chrono::duration<double>(t1 - t0).count();
    floor += std::chrono::duration<double>(t2 - t1).count();
    ++n;
  }
  state.counters["load_us"] = load * 1e6 / double(std::max(1L, n));
  state.counters["floor_us"] = floor * 1e6 / double(std::max(1L, n));
  state.counters["ratio"] = floor > 0 ? load / floor : 0;
}
BENCHMARK(BM_LoadOverBareFloor);

}  // namespace

BENCHMARK_MAIN();
