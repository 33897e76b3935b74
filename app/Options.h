#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace lumi {

struct Options {
  bool headless = false;
  std::optional<std::string> dataDir;
  std::optional<std::string> logFile;
  std::optional<std::string> script;
  std::optional<std::string> scene;
  std::optional<std::string> remoteSettings;  // an address for this run
  std::optional<std::string> messaging;
  // Fixes the seed of the game's random choices (the dice), for scripts and tests.
  std::optional<std::uint64_t> seed;
  // A look code, or a whole look link, to offer in the dressing room at start.
  std::optional<std::string> look;
  int width = 540;
  int height = 960;
  bool help = false;
  bool version = false;
};

// Parses the command line. On a bad option returns nullopt and puts a message in *error.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string* error);
std::string usage();

}  // namespace lumi
