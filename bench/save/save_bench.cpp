// Saving and loading a full closet (40 saved slots with custom colours, each with 20 stickers,
// or with 500, the largest closet a player builds by hand), beside its floors in the same run.
//   SaveText / BareEncrypt: the price of a save beyond the cipher (no files).
//   SaveGameData: a real save, both flushed writes (the preferences with the new IV, then the
//   save file), counted through the write listener: the run fails when a save writes any other
//   number of files. FileWrite: one flushed file write alone.
//   SaveOverTwoWrites: a save beside its floor, the same two files written whole again with the
//   bytes the save just wrote, with the same flushes (each file, then its folder).
//   DecodeRecord / BareDecrypt, LoadGameData: the same for loading; LoadOverBareFloor puts a
//   whole load beside its floor (Base64 decoding and decryption of the same file) in one run.
#include <benchmark/benchmark.h>
#include <lumidoll/settings.h>
#include <unistd.h>

#include <chrono>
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
#include "game/Scripts/System/vectorJson.h"

namespace sc = lumi::savecipher;
using lumi::DataController;
using lumi::GameData;

namespace {

const std::string kIv = "k3v9q0m2x7c1z8b4";
// Files each save writes whole and flushes: the preferences (the new IV) and the save file.
constexpr int kWritesPerSave = 2;
bool gWrongWriteCount = false;

// Every slot saved with custom colours and `stickers` stickers spread over the picture, their
// positions in the text the game writes for them.
GameData fullCloset(int stickers) {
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
    d.StickerChildcount[s] = stickers;
    for (int k = 0; k < stickers; ++k) {
      eng::Vec3 at{-4.5f + float(k % 25) * 0.375f, -3.0f + float(k / 25) * 0.45f - 0.01f * float(s),
                   0};
      d.stickerpositionAt(s).push_back(JsonUtilityHelper::Vector3ToJson(at));
      d.stickerimgintAt(s).push_back(k % 12);
    }
  }
  d.colorPaletteRecovery = 1;
  return d;
}

const GameData& closet(const benchmark::State& state) {
  static const GameData small = fullCloset(20), large = fullCloset(500);
  return state.range(0) == 500 ? large : small;
}

// A headless engine and a data directory of its own, with the log kept quiet. Every flushed
// write and every flush is counted.
struct Rig {
  Rig() {
    eng::Log::setStderr(false);
    eng::Application::configurePaths(dir);
    eng::Prefs::instance().open(eng::Application::prefsFile());  // on disk, as in the game
    eng::files::setWriteListener([this](const std::filesystem::path&) { ++writes; });
    eng::files::setSyncForTests([this](int fd, const std::filesystem::path&) {
      ++flushes;
      return ::fsync(fd);
    });
  }
  ~Rig() {
    eng::files::setWriteListener(nullptr);
    eng::files::setSyncForTests(nullptr);
    eng::Log::setStderr(true);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lumi_save_bench_" + std::to_string(::getpid()));
  eng::Engine engine;
  long writes = 0, flushes = 0;
};

// The writes and flushes per save; a save that does not write exactly its two files fails the
// run.
void reportWrites(benchmark::State& state, const Rig& rig, long saves) {
  double writes = double(rig.writes) / double(std::max(1L, saves));
  state.counters["flushed_writes"] = writes;
  state.counters["fsyncs"] = double(rig.flushes) / double(std::max(1L, saves));
  if (rig.writes != kWritesPerSave * saves) {
    gWrongWriteCount = true;
    char why[96];
    std::snprintf(why, sizeof why, "a save wrote %.3g files, not %d", writes, kWritesPerSave);
    state.SkipWithError(why);
  }
}

void BM_BareEncrypt(benchmark::State& state) {
  const std::string json = lumi::GameDataToJson(closet(state));
  for (auto _ : state)
    benchmark::DoNotOptimize(sc::encryptCbc(json, lumi::settings::kSaveKey, kIv));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
  state.counters["plaintext_bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_BareEncrypt)->Arg(20)->Arg(500);

void BM_SaveText(benchmark::State& state) {
  const GameData& d = closet(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        DataController::SaveText(d, sc::randomText(16, DataController::kIvAlphabet)));
}
BENCHMARK(BM_SaveText)->Arg(20)->Arg(500);

// The same into the one buffer, as the store's saves do; the second argument 1: the cipher and
// the Base64 encoding on threads of their own, as for a large closet.
void BM_SaveTextInto(benchmark::State& state) {
  const GameData& d = closet(state);
  std::string text;
  for (auto _ : state) {
    DataController::SaveText(d, sc::randomText(16, DataController::kIvAlphabet), text,
                             state.range(1) == 1);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_SaveTextInto)->Args({20, 0})->Args({500, 0})->Args({500, 1});

// The two steps of a save beside the cipher.
void BM_RecordToJson(benchmark::State& state) {
  const GameData& d = closet(state);
  for (auto _ : state) benchmark::DoNotOptimize(lumi::GameDataToJson(d));
}
BENCHMARK(BM_RecordToJson)->Arg(20)->Arg(500);

// The JSON writer alone, in the pieces a save encrypts, with nothing done to them.
void BM_RecordToJsonPieces(benchmark::State& state) {
  const GameData& d = closet(state);
  for (auto _ : state)
    lumi::WriteGameDataJson(d, 16,
                            [](std::span<char> piece) { benchmark::DoNotOptimize(piece.data()); });
}
BENCHMARK(BM_RecordToJsonPieces)->Arg(20)->Arg(500);

void BM_Base64Encode(benchmark::State& state) {
  const std::string cipher =
      sc::encryptCbc(lumi::GameDataToJson(closet(state)), lumi::settings::kSaveKey, kIv);
  for (auto _ : state) benchmark::DoNotOptimize(sc::base64Encode(cipher));
}
BENCHMARK(BM_Base64Encode)->Arg(20)->Arg(500);

void BM_SaveGameData(benchmark::State& state) {
  Rig rig;
  DataController& store = DataController::Instance();
  store.gameData() = closet(state);
  rig.writes = rig.flushes = 0;  // the first access's load and save are no part of it
  long saves = 0;
  for (auto _ : state) {
    store.SaveGameData();
    ++saves;
  }
  reportWrites(state, rig, saves);
}
BENCHMARK(BM_SaveGameData)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_FileWrite(benchmark::State& state) {
  Rig rig;
  const std::string text = DataController::SaveText(closet(state), kIv);
  const auto path = rig.dir / "write_only";
  for (auto _ : state) eng::files::writeWhole(path, text);
  state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_FileWrite)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);

// A save beside the two whole-file writes it cannot do without, alternating in one run: the
// preferences and the save file written again, each to its own path, with the bytes the save
// has just written, through the same flushed write.
void BM_SaveOverTwoWrites(benchmark::State& state) {
  Rig rig;
  DataController& store = DataController::Instance();
  store.gameData() = closet(state);
  rig.writes = rig.flushes = 0;  // the first access's load and save are no part of it
  const auto prefsFile = eng::Application::prefsFile();
  const std::string savePath = store.saveFilePath();
  using clock = std::chrono::steady_clock;
  double save = 0, floor = 0;
  long saves = 0, floorWrites = 0, floorFlushes = 0;
  size_t fileBytes = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    store.SaveGameData();
    auto t1 = clock::now();
    state.PauseTiming();
    ++saves;
    const std::string prefsBytes = *eng::files::read(prefsFile);
    const std::string saveBytes = *eng::files::read(savePath);
    fileBytes = saveBytes.size();
    const long writesBefore = rig.writes, flushesBefore = rig.flushes;
    state.ResumeTiming();
    auto t2 = clock::now();
    eng::files::writeWhole(prefsFile, prefsBytes);
    eng::files::writeWhole(savePath, saveBytes);
    auto t3 = clock::now();
    state.PauseTiming();
    // Only the save's own writes and flushes are reported.
    floorWrites += rig.writes - writesBefore;
    floorFlushes += rig.flushes - flushesBefore;
    rig.writes = writesBefore;
    rig.flushes = flushesBefore;
    state.ResumeTiming();
    save += std::chrono::duration<double>(t1 - t0).count();
    floor += std::chrono::duration<double>(t3 - t2).count();
  }
  reportWrites(state, rig, saves);
  if (floorWrites != kWritesPerSave * saves) state.SkipWithError("the floor did not write twice");
  if (floorFlushes != rig.flushes) state.SkipWithError("the floor did not flush as the save did");
  const double n = double(std::max(1L, saves));
  state.counters["save_us"] = save * 1e6 / n;
  state.counters["floor_us"] = floor * 1e6 / n;
  state.counters["ratio"] = floor > 0 ? save / floor : 0;
  state.counters["file_bytes"] = double(fileBytes);
}
BENCHMARK(BM_SaveOverTwoWrites)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_BareDecrypt(benchmark::State& state) {
  const std::string cipher =
      sc::encryptCbc(lumi::GameDataToJson(closet(state)), lumi::settings::kSaveKey, kIv);
  for (auto _ : state)
    benchmark::DoNotOptimize(sc::decryptCbc(cipher, lumi::settings::kSaveKey, kIv));
}
BENCHMARK(BM_BareDecrypt)->Arg(20)->Arg(500);

// Base64 decoding, decryption and reading of the record, as a load does it (no files).
void BM_DecodeRecord(benchmark::State& state) {
  const std::string text = DataController::SaveText(closet(state), kIv);
  for (auto _ : state) {
    auto bytes = sc::base64Decode(text);
    GameData d = lumi::GameDataFromJson(sc::decryptCbc(*bytes, lumi::settings::kSaveKey, kIv));
    benchmark::DoNotOptimize(lumi::NormalizeSlotArrays(d));
  }
}
BENCHMARK(BM_DecodeRecord)->Arg(20)->Arg(500);

void BM_LoadGameData(benchmark::State& state) {
  Rig rig;
  DataController& store = DataController::Instance();
  store.gameData() = closet(state);
  store.SaveGameData();
  for (auto _ : state) store.LoadGameData();
}
BENCHMARK(BM_LoadGameData)->Arg(20)->Arg(500);

void BM_LoadOverBareFloor(benchmark::State& state) {
  Rig rig;
  DataController& store = DataController::Instance();
  store.gameData() = closet(state);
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
BENCHMARK(BM_LoadOverBareFloor)->Arg(20)->Arg(500);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gWrongWriteCount) {
    std::fprintf(stderr, "bench_save: a save did not write exactly %d files\n", kWritesPerSave);
    return 1;
  }
  return 0;
}
