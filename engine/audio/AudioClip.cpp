/*
 * Turns WAV bytes into clips that keep the whole file in memory beside the length, rate and
 * channel count read from its chunks. load reads a file and hands its bytes to fromWav, which does
 * the parsing. The installed device and the listener's volume sit in one Sound record fetched from
 * the current engine's services, so both follow whichever engine is current.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

// The current engine's sound: the device the presentation installed (it owns it) and the
// listener's volume.
struct Sound {
  AudioDevice* device = nullptr;
  float volume = 1.0f;
};
Sound& sound() {
  return Engine::current().services().get<Sound>();
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | b[at + 1] << 8);
}

}  // namespace

AudioDevice* AudioDevice::current() {
  return Engine::hasCurrent() ? sound().device : nullptr;
}
void AudioDevice::install(AudioDevice* device) {
  // Clearing the device while no engine is current does nothing, as there is no record to clear.
  if (device || Engine::hasCurrent()) sound().device = device;
}

float AudioListener::volume() {
  return sound().volume;
}
void AudioListener::setVolume(float v) {
  sound().volume = v;
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string name, std::vector<uint8_t> bytes) {
  auto tagAt = [&](size_t at, const char* tag) {
    return at + 4 <= bytes.size() && std::equal(tag, tag + 4, bytes.begin() + at);
  };
  if (bytes.size() < 12 || !tagAt(0, "RIFF") || !tagAt(8, "WAVE")) return nullptr;
  uint32_t byteRate = 0, dataSize = 0, frequency = 0;
  uint16_t channels = 0;
  bool haveFmt = false, haveData = false;
  // Chunks follow the header, each padded to an even size.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    // The loop condition guarantees the 8 header bytes read here, and also that body never passes
    // the end, so the subtraction for the data chunk cannot wrap.
    uint32_t size = le32(bytes, at + 4);
    size_t body = at + 8;
    if (tagAt(at, "fmt ") && size >= 16 && body + 16 <= bytes.size()) {
      channels = le16(bytes, body + 2);
      frequency = le32(bytes, body + 4);
      byteRate = le32(bytes, body + 8);
      haveFmt = true;
    } else if (tagAt(at, "data")) {
      // A truncated file plays what it has.
      dataSize = uint32_t(std::min<size_t>(size, bytes.size() - body));
      haveData = true;
    }
    // An odd chunk has a pad byte after it, so size 5 moves on by 6. A size reaching past the end
    // simply ends the loop.
    at = body + size + (size & 1);
  }
  if (!haveFmt || !haveData || byteRate == 0) return nullptr;
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  // Bytes over bytes per second: 352800 bytes at 176400 a second give 2.0 seconds.
  clip->length_ = double(dataSize) / byteRate;
  clip->frequency_ = int(frequency);
  clip->channels_ = channels;
  clip->wav_ = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& path) {
  std::string error;
  auto text = files::read(path, &error);
  if (!text) {
    Log::error("the sound " + path.string() + " could not be read: " + error);
    return nullptr;
  }
  auto clip = fromWav(path.stem().string(), std::vector<uint8_t>(text->begin(), text->end()));
  if (!clip) Log::error("the sound " + path.string() + " is not a WAV file");
  return clip;
}

AudioClip::~AudioClip() {
  // Handle 0 means no device holds a copy, so there is nothing to release.
  if (deviceId_ == 0) return;
  if (AudioDevice* device = AudioDevice::current()) device->release(*this);
}

}  // namespace eng
