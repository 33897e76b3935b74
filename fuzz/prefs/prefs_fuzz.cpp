// Opens a preferences file holding arbitrary bytes, reads and writes it back.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

namespace fs = std::filesystem;

namespace {
// The run's scratch folder, removed again when the fuzzer exits.
struct ScratchDir {
  fs::path path;
  ScratchDir() : path(fs::temp_directory_path() / ("lumi_fuzz_prefs_" + std::to_string(::getpid()))) {
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchDir scratch = [] {
    eng::Log::setStderr(false);
    return ScratchDir();
  }();
  const fs::path& dir = scratch.path;
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path file = dir / "prefs.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  eng::Prefs prefs;
  prefs.open(file);
  (void)prefs.getInt("GameSound", 1);
  (void)prefs.getString("IVstr");
  prefs.setInt("GameSound", 0);
  if (!prefs.save()) __builtin_trap();  // a store that was opened can always be written back
  eng::Prefs again;
  again.open(file);
  if (again.getInt("GameSound", 7) != 0) __builtin_trap();
  return 0;
}
