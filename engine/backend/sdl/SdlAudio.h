#pragma once
#include <map>
#include <memory>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace eng {

struct Mixer;

// The sound device on SDL_mixer, which is loaded by the first open(). open() returns null
// (with an info line, or an error when the library is missing) when there is no device; the
// audio layer then plays silently.
class SdlAudioDevice final : public AudioDevice {
 public:
  static std::unique_ptr<SdlAudioDevice> open();
  ~SdlAudioDevice() override;

  int play(const AudioClip& clip, float volume) override;
  bool playing(int channel, const AudioClip& clip) override;
  void stop(int channel) override;
  void release(const AudioClip& clip) override;
  void setMasterVolume(float volume) override;

 private:
  explicit SdlAudioDevice(const Mixer& mix) : mix_(mix) {}
  Mix_Chunk* chunk(const AudioClip& clip);
  const Mixer& mix_;
  std::map<int, Mix_Chunk*> chunks_;
  int master_ = -1;
};

}  // namespace eng
