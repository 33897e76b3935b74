#pragma once
#include <memory>

namespace eng {

class AudioClip;

// A sound device behind the audio layer. There is none in headless runs or when the system
// has no sound: then clips play silently and their playing follows the clip length in game
// time.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts the clip once at volume 0..1; the channel, or -1 when it did not start.
  virtual int play(const AudioClip& clip, float volume) = 0;
  // Whether the channel is still playing that clip.
  virtual bool playing(int channel, const AudioClip& clip) = 0;
  virtual void stop(int channel) = 0;
  // Frees the device's copy of a clip that is going away.
  virtual void release(const AudioClip& clip) = 0;
  // The listener (master) volume 0..1.
  virtual void setMasterVolume(float volume) = 0;

  // The installed device, or null.
  static AudioDevice* current();
  static void install(AudioDevice* device);
};

}  // namespace eng
