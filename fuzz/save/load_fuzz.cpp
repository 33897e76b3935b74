// Any bytes in the save file and in the "IVstr" preference: the load must end with a record
// (read, or the defaults) in the shape the closet relies on, without crashing or hanging.
//
// Input: byte 0 is the length of the IVstr text (255: no entry), then that many bytes of it,
// then the file's content. Seeds are in fuzz/save/corpus.
//   fuzz_save_load -max_total_time=60 fuzz/save/corpus
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/System/GameData.h"

namespace fs = std::filesystem;

namespace {
fs::path dataDir() {
  // tmpfs where there is one: every load and save writes whole files with a flush.
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("lumi_save_fuzz_" + std::to_string(::getpid()));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setStderr(false);
  std::atexit([] { fs::remove_all(dataDir()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t ivLength = static_cast<std::uint8_t>(input[0]);
  bool hasIv = ivLength != 255;
  if (!hasIv) ivLength = 0;
  if (1 + ivLength > input.size()) return 0;
  std::string iv = input.substr(1, ivLength);
  std::string file = input.substr(1 + ivLength);

  fs::remove_all(dataDir());
  eng::Application::configurePaths(dataDir());
  eng::Engine engine;
  eng::Prefs& prefs = eng::Prefs::instance();
  prefs.open("");  // in memory
  if (hasIv) prefs.setString("IVstr", iv);

  lumi::DataController& store = lumi::DataController::Instance();
  if (!eng::files::writeWhole(store.saveFilePath(), file)) std::abort();
  lumi::GameData& record = store.gameData();
  if (!lumi::NormalizeSlotArrays(record).empty())
    std::abort();  // a loaded record is always in shape
  return 0;
}
