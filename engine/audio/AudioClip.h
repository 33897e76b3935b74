#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A sound loaded from a WAV file. Its length is known without a sound device, so that
// playing is timed the same with or without one.
class AudioClip {
 public:
  // Null, with an error line, when the file cannot be read or is not a PCM WAV file.
  static std::shared_ptr<AudioClip> load(const std::filesystem::path& path);
  // From WAV bytes; null when they are not a PCM WAV file.
  static std::shared_ptr<AudioClip> fromWav(std::string name, std::vector<uint8_t> bytes);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  double length() const { return length_; }  // seconds
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  const std::vector<uint8_t>& wav() const { return wav_; }
  // The sound device's handle for this clip; 0 until it was first played on a device.
  int deviceId() const { return deviceId_; }
  void setDeviceId(int id) const { deviceId_ = id; }

 private:
  AudioClip() = default;
  std::string name_;
  std::vector<uint8_t> wav_;
  double length_ = 0;
  int frequency_ = 0, channels_ = 0;
  mutable int deviceId_ = 0;
};

}  // namespace eng
