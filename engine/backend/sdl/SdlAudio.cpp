#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {
// Handles stay unique for the whole process, so a clip that outlived one device is never
// mistaken for another clip on the next.
int g_nextChunkId = 1;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::info(std::string("no sound: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::info(std::string("no sound: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(16);
  auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
  device->setMasterVolume(AudioListener::volume());
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& [id, c] : chunks_) Mix_FreeChunk(c);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::chunk(const AudioClip& clip) {
  auto it = chunks_.find(clip.deviceId());
  if (it != chunks_.end()) return it->second;
  const auto& wav = clip.wav();
  Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
  if (!c) {
    Log::error("the sound " + clip.name() + " could not be decoded: " + Mix_GetError());
    return nullptr;
  }
  int id = g_nextChunkId++;
  chunks_[id] = c;
  clip.setDeviceId(id);
  return c;
}

int SdlAudioDevice::play(const AudioClip& clip, float volume) {
  setMasterVolume(AudioListener::volume());
  Mix_Chunk* c = chunk(clip);
  if (!c) return -1;
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) return -1;
  Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  return Mix_PlayChannel(channel, c, 0);
}

bool SdlAudioDevice::playing(int channel, const AudioClip& clip) {
  auto it = chunks_.find(clip.deviceId());
  return it != chunks_.end() && Mix_Playing(channel) && Mix_GetChunk(channel) == it->second;
}

void SdlAudioDevice::stop(int channel) {
  Mix_HaltChannel(channel);
}

void SdlAudioDevice::release(const AudioClip& clip) {
  auto it = chunks_.find(clip.deviceId());
  if (it == chunks_.end()) return;
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
    if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
  Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

void SdlAudioDevice::setMasterVolume(float volume) {
  int v = int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  if (v == master_) return;
  master_ = v;
  Mix_MasterVolume(v);
}

}  // namespace eng
