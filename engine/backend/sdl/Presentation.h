#pragma once
#include <filesystem>
#include <memory>

namespace eng {

class Engine;
class SdlPlatform;

struct PresentationOptions {
  // The art folder; empty: the first one Assets::locate finds.
  std::filesystem::path assetDir;
  // Open the sound device (never in headless runs, which play silently).
  bool audio = true;
};

// Installs the presentation layers (rendering, UI events, audio, the text-entry keyboard,
// capture and their script commands) into the engine for the life of this object.
class Presentation {
 public:
  Presentation(Engine& engine, SdlPlatform& platform, PresentationOptions options = {});
  ~Presentation();
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
