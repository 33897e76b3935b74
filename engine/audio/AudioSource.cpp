/*
 * Keeps one voice for each clip started and answers isPlaying from that list. start adds voices,
 * Stop clears them, and prune drops the finished ones, asking the device where it gave a channel
 * and otherwise comparing game time with the voice's end.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/time/Time.h"

namespace eng {

void AudioSource::start(const std::shared_ptr<AudioClip>& c, float vol) {
  if (!c) return;
  prune();
  Voice v;
  v.clip = c;
  v.endsAt = Time::timeExact() + c->length();
  // A muted source still starts its voice, at volume 0, so its timing is unchanged. Volume 0.5
  // with a scale of 3 gives 1.5, clamped to 1.
  if (AudioDevice* d = AudioDevice::current())
    v.channel = d->play(*c, mute ? 0.0f : std::clamp(vol, 0.0f, 1.0f));
  voices_.push_back(std::move(v));
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  start(oneShot, volume * volumeScale);
}

void AudioSource::Play() {
  Stop();
  start(clip, volume);
}

void AudioSource::Stop() {
  if (AudioDevice* d = AudioDevice::current())
    for (auto& v : voices_)
      if (v.channel >= 0 && d->playing(v.channel, *v.clip)) d->stop(v.channel);
  voices_.clear();
}

void AudioSource::prune() const {
  AudioDevice* d = AudioDevice::current();
  double now = Time::timeExact();
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.channel >= 0 && d) return !d->playing(v.channel, *v.clip);
    return now >= v.endsAt;
  });
}

bool AudioSource::isPlaying() const {
  prune();
  return !voices_.empty();
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::dump(nlohmann::json& out) const {
  out["clip"] = clip ? nlohmann::json(clip->name()) : nlohmann::json(nullptr);
  out["isPlaying"] = isPlaying();
}

}  // namespace eng
