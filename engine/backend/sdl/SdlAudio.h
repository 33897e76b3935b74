#pragma once
#include <map>
#include <memory>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace eng {

// The sound device on SDL_mixer. open() returns null (with an info line) when there is no
// device; the audio layer then plays silently.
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
  SdlAudioDevice() = default;
  Mix_Chunk* chunk(const AudioClip& clip);
  std::map<int, Mix_Chunk*> chunks_;
  int master_ = -1;
};

}  // namespace eng
