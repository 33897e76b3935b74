/*
 * Reads the command line from left to right in one pass into an Options value, and keeps the help
 * text beside it. A flag sets a bool, and an option with a value takes the argument after it. Only
 * the size and the seed are checked as numbers here; paths, scene names and addresses go on as
 * typed. The first argument that does not fit ends the pass with nullopt and one message in
 * *error.
 */
#include "Options.h"

#include <string_view>

#include "engine/core/NumberText.h"

namespace lumi {
namespace {
// Splits at the first x, so 540x960 gives 540 and 960. w can be written before h is refused, so
// the outputs mean nothing after false; the caller then drops the whole Options.
bool parseSize(std::string_view s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string_view::npos) return false;
  auto num = [](std::string_view t, int& out) {
    return eng::parseNumber(t, out) && out >= 64 && out <= 16384;
  };
  return num(s.substr(0, x), w) && num(s.substr(x + 1), h);
}
}  // namespace

std::string usage() {
  return "usage: lumidoll [options]\n"
         "  --headless         run without a display (fixed 1/60 s frames)\n"
         "  --data-dir DIR     keep all saved state under DIR\n"
         "  --log FILE         also write the log to FILE\n"
         "  --size WxH         window size in pixels (default 540x960)\n"
         "  --script FILE|-    run an automation script (- reads stdin)\n"
         "  --scene NAME       start in this scene\n"
         "  --seed N           fix the seed of the random looks (a whole number)\n"
         "  --look CODE|LINK    start in the dressing room and offer this look (a look code\n"
         "                     or a whole look link); a code that cannot be read exits with 2\n"
         "  --remote-settings URL  read the update check's settings from URL for this run\n"
         "                     (https:// or file://; http:// only to this machine)\n"
         "  --messaging URL    listen for push messages at URL for this run (same rules)\n"
         "  --version          print the version\n"
         "  --help             print this help\n";
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string* error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Moves the loop's own index on, so that the value is not read again as an option. Whatever
    // comes next is taken, even with a leading dash, which lets "--script -" name stdin.
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= argc) {
        *error = std::string(a) + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
    else if (a == "--log") { if (!value(o.logFile)) return std::nullopt; }
    else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
    else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
    else if (a == "--remote-settings") { if (!value(o.remoteSettings)) return std::nullopt; }
    else if (a == "--messaging") { if (!value(o.messaging)) return std::nullopt; }
    else if (a == "--look") { if (!value(o.look)) return std::nullopt; }
    else if (a == "--seed") {
      std::optional<std::string> s;
      if (!value(s)) return std::nullopt;
      // Zero is a seed like any other: o.seed is filled only after a good parse, so "--seed 0"
      // stays distinct from no seed at all.
      std::uint64_t n = 0;
      if (!eng::parseNumber(*s, n)) {
        *error = "--seed needs a whole number from 0 to 18446744073709551615, not '" + *s + "'";
        return std::nullopt;
      }
      o.seed = n;
    } else if (a == "--size") {
      std::optional<std::string> s;
      if (!value(s)) return std::nullopt;
      if (!parseSize(*s, o.width, o.height)) {
        *error = "--size needs WxH with numbers from 64 to 16384, not '" + *s + "'";
        return std::nullopt;
      }
    } else {
      *error = "unknown option '" + std::string(a) + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace lumi
