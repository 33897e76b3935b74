/*
 * Plays clips through SDL_mixer, whose functions are reached through one table of pointers.
 * Opening fills the table, starts SDL's audio and opens the mixer; only then does a device exist,
 * and its destructor undoes those steps. A clip is decoded when first played and kept under a
 * number written back into the clip, by which later calls find its chunk.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace eng {

// The SDL_mixer functions the device calls, without their "Mix_".
// clang-format off
#define LUMI_MIX_FUNCTIONS(X)                                                                  \
  X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(LoadWAV_RW) X(FreeChunk) X(GroupAvailable) \
  X(Volume) X(PlayChannel) X(Playing) X(GetChunk) X(HaltChannel) X(MasterVolume)
// clang-format on

struct Mixer {
// The type comes from SDL_mixer's own declaration; decltype does not evaluate its operand, so this
// adds no link-time need for the library.
#define LUMI_MIX_POINTER(f) decltype(&::Mix_##f) f = nullptr;
  LUMI_MIX_FUNCTIONS(LUMI_MIX_POINTER)
#undef LUMI_MIX_POINTER
};

namespace {

// SDL_mixer, loaded when the device is first opened, after the first frame; null (with an
// error logged once) when it is missing, and the game is silent. The browser build links it.
const Mixer* mixer() {
  // Static because each device keeps a reference to this table for as long as it lives.
  static Mixer table;
#ifdef __EMSCRIPTEN__
#define LUMI_MIX_DIRECT(f) table.f = &::Mix_##f;
  LUMI_MIX_FUNCTIONS(LUMI_MIX_DIRECT)
#undef LUMI_MIX_DIRECT
  return &table;
#else
  static SharedLibrary library("libSDL2_mixer-2.0.so.0", "sound");
  bool ready = library.load([](SharedLibrary& lib) {
#define LUMI_MIX_FIND(f) lib.find(table.f, "Mix_" #f);
    LUMI_MIX_FUNCTIONS(LUMI_MIX_FIND)
#undef LUMI_MIX_FIND
  });
  return ready ? &table : nullptr;
#endif
}

// Handles stay unique for the whole process, so a clip that outlived one device is never
// mistaken for another clip on the next.
int g_nextChunkId = 1;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
  const Mixer* mix = mixer();
  if (!mix) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::info(std::string("no sound: ") + SDL_GetError());
    return nullptr;
  }
  if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::info(std::string("no sound: ") + SDL_GetError());
    // No device exists yet whose destructor would balance the SDL_InitSubSystem above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mix->AllocateChannels(16);
  auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(*mix));
  device->setMasterVolume(AudioListener::volume());
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  // The order matters: channels stop before the chunks they play are freed, and the chunks go
  // before the mixer is closed.
  mix_.HaltChannel(-1);
  for (auto& [id, c] : chunks_) mix_.FreeChunk(c);
  chunks_.clear();
  mix_.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::chunk(const AudioClip& clip) {
  auto it = chunks_.find(clip.deviceId());
  if (it != chunks_.end()) return it->second;
  const auto& wav = clip.wav();
  // The final 1 has SDL_mixer close the stream, also on failure. Decoding converts to the format
  // the mixer was opened with, so chunks belong to this device.
  Mix_Chunk* c = mix_.LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
  if (!c) {
    Log::error("the sound " + clip.name() + " could not be decoded: " + SDL_GetError());
    return nullptr;
  }
  // An id left by an earlier device is not in this map, so such a clip is decoded again here and
  // its id replaced.
  int id = g_nextChunkId++;
  chunks_[id] = c;
  clip.setDeviceId(id);
  return c;
}

int SdlAudioDevice::play(const AudioClip& clip, float volume) {
  setMasterVolume(AudioListener::volume());
  Mix_Chunk* c = chunk(clip);
  if (!c) return -1;
  // With all 16 channels busy this gives -1 and the new sound is dropped; none that is playing
  // gets cut off.
  int channel = mix_.GroupAvailable(-1);
  if (channel < 0) return -1;
  // Set before playing so the sound starts at its own loudness, and on every play because a
  // channel keeps its last volume. For example, 0.5 becomes 64 of 128.
  mix_.Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  return mix_.PlayChannel(channel, c, 0);
}

bool SdlAudioDevice::playing(int channel, const AudioClip& clip) {
  auto it = chunks_.find(clip.deviceId());
  // A channel still reports its last chunk after it ends and may since have been given to another
  // clip, so both checks are needed.
  return it != chunks_.end() && mix_.Playing(channel) && mix_.GetChunk(channel) == it->second;
}

void SdlAudioDevice::stop(int channel) {
  mix_.HaltChannel(channel);
}

void SdlAudioDevice::release(const AudioClip& clip) {
  auto it = chunks_.find(clip.deviceId());
  if (it == chunks_.end()) return;
  // Asking for -1 channels changes nothing and returns how many there are.
  for (int ch = 0; ch < mix_.AllocateChannels(-1); ++ch)
    if (mix_.GetChunk(ch) == it->second) mix_.HaltChannel(ch);
  mix_.FreeChunk(it->second);
  chunks_.erase(it);
}

void SdlAudioDevice::setMasterVolume(float volume) {
  int v = int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  // master_ starts at -1, outside the 0 to 128 range, so the first call always reaches the mixer;
  // after that, unchanged volumes cost nothing.
  if (v == master_) return;
  master_ = v;
  mix_.MasterVolume(v);
}

}  // namespace eng
