// Clips and sources without a sound device: playing follows the clip length in game time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/render/Assets.h"
#include "tests/support/HeadlessApp.h"

namespace eng::test {
namespace {

// A PCM WAV file of the given length.
std::vector<uint8_t> wav(double seconds, int rate = 8000, int channels = 1, int bits = 16) {
  // Bytes per second over all channels: 44100 Hz, 2 channels and 16 bits give 176400, so 0.25 s
  // needs 44100 bytes of samples.
  uint32_t byteRate = rate * channels * bits / 8;
  uint32_t data = uint32_t(seconds * byteRate);
  std::vector<uint8_t> b;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
  };
  // WAV numbers are little-endian, so the lowest byte goes first whatever the host's own byte
  // order.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  tag("RIFF");
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of
  // the data chunk's header, then the samples.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(uint16_t(channels));
  u32(rate);
  u32(byteRate);
  u16(uint16_t(channels * bits / 8));
  u16(uint16_t(bits));
  tag("data");
  u32(data);
  // Zero samples are silence at 16 bits; only their number matters to the length.
  b.resize(b.size() + data, 0);
  return b;
}

TEST(AudioClip, LengthFromTheWavHeaderAndRejectsOtherBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool ok;
    double length;
  } cases[] = {
      {wav(0.5), true, 0.5},
      {wav(0.25, 44100, 2, 16), true, 0.25},
      {std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, false, 0},
      {std::vector<uint8_t>(100, 7), false, 0},
      {{}, false, 0},
  };
  for (auto& c : cases) {
    auto clip = AudioClip::fromWav("c", c.bytes);
    ASSERT_EQ(clip != nullptr, c.ok);
    // The rejected cases get here with a null clip, which has no length to check.
    if (clip) {
      EXPECT_NEAR(clip->length(), c.length, 1e-3);
    }
  }
}

TEST(AudioSource, IsPlayingFollowsTheClipLengthInGameTimeWithoutADevice) {
  HeadlessApp app;
  auto clip = AudioClip::fromWav("half", wav(0.5));
  auto& src = app.create("Speaker").addComponent<AudioSource>();
  app.frames(1);
  EXPECT_FALSE(src.isPlaying());
  src.PlayOneShot(clip);
  EXPECT_TRUE(src.isPlaying());
  // Copied while the original is sounding, so a play state carried over would show.
  auto& copy = GameObject::Instantiate(src.gameObject());
  EXPECT_FALSE(copy.getComponent<AudioSource>()->isPlaying()) << "a copy starts silent";
  app.seconds(0.3);
  EXPECT_TRUE(src.isPlaying());
  src.PlayOneShot(clip);  // overlaps: now until 0.8 s after the first
  // Now about 0.6 s in, past the first shot's end at 0.5 s.
  app.seconds(0.3);
  EXPECT_TRUE(src.isPlaying()) << "the second shot still plays";
  // About 0.85 s in, past the second shot's end too.
  app.seconds(0.25);
  EXPECT_FALSE(src.isPlaying());

  // Silence by the listener changes nothing about the timing; Stop ends it at once.
  AudioListener::setVolume(0);
  src.PlayOneShot(clip);
  EXPECT_TRUE(src.isPlaying());
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  // The volume is static, shared by every source, so it is put back for tests that run later in
  // this process.
  AudioListener::setVolume(1);
}

TEST(AudioClip, TheBuildsClickSoundLoads) {
  HeadlessApp app;
  if (!std::filesystem::exists(Assets::path("click.wav"))) GTEST_SKIP() << "no generated art";
  auto clip = AudioClip::load(Assets::path("click.wav"));
  ASSERT_TRUE(clip);
  EXPECT_GT(clip->length(), 0.01);
  EXPECT_EQ(clip->name(), "click");
}

}  // namespace
}  // namespace eng::test
