#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

// The master volume of everything the current engine plays, 0..1 (0 silences the game).
class AudioListener {
 public:
  static float volume();
  static void setVolume(float v);
};

// Plays clips from an object. isPlaying() is true while any clip it started is still
// sounding; without a sound device that is for the clip's length in game time.
class AudioSource : public Component {
  ENG_COMPONENT(AudioSource)
 public:
  AudioSource() = default;
  // A copy starts silent: what the original is playing stays the original's.
  AudioSource(const AudioSource& other)
      : Component(other),
        clip(other.clip),
        volume(other.volume),
        mute(other.mute),
        playOnAwake(other.playOnAwake) {}

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool mute = false;
  bool playOnAwake = false;

  // Plays the clip once more, over whatever this source is already playing.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Plays the source's own clip from the start, stopping what it played before.
  void Play();
  void Stop();
  bool isPlaying() const;

  void Awake() override;
  void OnDisable() override;
  void dump(nlohmann::json& out) const override;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    int channel = -1;
    double endsAt = 0;  // game time
  };
  void start(const std::shared_ptr<AudioClip>& c, float vol);
  void prune() const;
  mutable std::vector<Voice> voices_;
};

}  // namespace eng
