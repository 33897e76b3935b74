// lumi_artgen: draws every sprite of the game and writes the asset folder:
// atlas pages, manifest.json, the fonts, the button click and the window icon; with
// --icons, the desktop's icons too, and with --web-icons the web app's.
//
//   lumi_artgen OUTPUT_DIR [--fonts FONT_DIR] [--threads N] [--icons DIR --icon-name NAME]
//               [--web-icons DIR]
#include <lumidoll/art/ui_sprites.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "atlas.h"
#include "icon.h"
#include "registry.h"
#include "sound.h"

namespace fs = std::filesystem;
using namespace artgen;

// Turns the registered drawings into the asset folder in one pass. The add functions fill a
// Registry with named draw jobs, a pool of threads runs them into one result slot per job, and the
// finished sprites are packed into pages and written along with the fonts, click sound and icons.
// Each stage needs the one before it complete: jobs are fixed before the threads start, and
// packing waits until they have joined. A failed job or an exception caught in main ends the run
// with exit code 1.
static void copyFonts(const fs::path& fontDir, const fs::path& out) {
  const std::pair<const char*, const char*> fonts[] = {
      {"NanumGothic.ttf", "font.ttf"},
      {"NanumGothicBold.ttf", "font_bold.ttf"},
      {"NanumSquareRoundB.ttf", "font_round.ttf"},
  };
  for (auto [from, to] : fonts)
    fs::copy_file(fontDir / from, out / to, fs::copy_options::overwrite_existing);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [--fonts DIR] [--threads N]\n", argv[0]);
    return 2;
  }
  fs::path out = argv[1];
  fs::path fontDir = "/usr/share/fonts/truetype/nanum";
  fs::path iconDir, webIconDir;
  std::string iconName = "lumidoll";
  // hardware_concurrency may return 0 when the count is unknown, hence the lower bound: 0 gives 1
  // thread, 6 gives 6, 16 gives 8. The cap of 8 applies to this default, not to --threads.
  unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  // Options are read as flag and value pairs, so the bound i + 1 < argc keeps argv[i + 1] a real
  // argument.
  for (int i = 2; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--fonts")) fontDir = argv[i + 1];
    else if (!std::strcmp(argv[i], "--icons")) iconDir = argv[i + 1];
    else if (!std::strcmp(argv[i], "--icon-name")) iconName = argv[i + 1];
    else if (!std::strcmp(argv[i], "--web-icons")) webIconDir = argv[i + 1];
    else if (!std::strcmp(argv[i], "--threads")) threads = std::max(1, std::atoi(argv[i + 1]));
  }
  auto start = std::chrono::steady_clock::now();
  try {
    fs::create_directories(out);
    Registry reg;
    addFigureBody(reg);
    addFace(reg);
    addHair(reg);
    addClothes(reg);
    addAccessories(reg);
    addDecorations(reg);
    addChristmas(reg);
    addInterface(reg);
    // Stays after the figure layers: it looks up their art and catalogues by name, and
    // dereferences the head and body art without a null check.
    addListIcons(reg);

    const auto& jobs = reg.jobs();
    std::vector<Placed> placed(jobs.size());
    std::atomic<size_t> next{0};
    std::vector<std::string> errors(jobs.size());
    auto worker = [&] {
      // The atomic next++ hands each index to one worker, so the slots placed[i] and errors[i]
      // need no lock.
      for (size_t i; (i = next++) < jobs.size();) {
        try {
          placed[i].name = jobs[i].name;
          placed[i].drawn = jobs[i].draw();
          if (placed[i].drawn.trim) trimTransparent(placed[i].drawn);
        } catch (const std::exception& e) {
          // Kept for the main thread to print, since an exception leaving a thread's function
          // would terminate the program.
          errors[i] = jobs[i].name + ": " + e.what();
        }
      }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    int failed = 0;
    for (auto& e : errors)
      if (!e.empty()) std::fprintf(stderr, "lumi_artgen: %s\n", e.c_str()), ++failed;
    // Every failed job has been printed by now, and no atlas is written from a partial set.
    if (failed) return 1;

    const std::set<std::string> first(lumi::art::ui::kFirstScreens.begin(),
                                      lumi::art::ui::kFirstScreens.end());
    for (const std::string& name : first)
      if (std::none_of(placed.begin(), placed.end(),
                       [&](const Placed& p) { return p.name == name; }))
        throw std::runtime_error("a sprite of the first screens is not drawn: " + name);
    Pages pages = pack(placed, first);
    long long bytes = writeAtlas(out, placed, pages, reg.catalogues(), threads);
    copyFonts(fontDir, out);
    writeClickWav(out / "click.wav");
    writeWindowIcon(reg, out);
    if (!iconDir.empty()) writeIcons(reg, iconDir, iconName);
    if (!webIconDir.empty()) writeWebIcons(reg, webIconDir);
    double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "lumi_artgen: %zu sprites on %zu pages (%d for the first screens), %.1f MB of RGBA "
        "texture, %.1f s\n",
        placed.size(), pages.sizes.size(), pages.startPages, bytes / 1048576.0, secs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumi_artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
