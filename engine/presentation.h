#pragma once
#include <memory>

namespace eng {

class Engine;
class SdlPlatform;

// Installs the presentation layers (rendering, UI events, audio, the text-entry keyboard,
// capture and their script commands) into the engine for the life of this object.
class Presentation {
 public:
  Presentation(Engine& engine, SdlPlatform& platform);
  ~Presentation();
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
