#include "platform/sdl/sdl_sound.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/log.h"

namespace platform::sdl {

namespace {

Mix_Chunk* chunk(BackendSound* s) { return reinterpret_cast<Mix_Chunk*>(s); }

}  // namespace

SdlSound::SdlSound(Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log.warning(std::string("No audio device, playing without sound: ") + SDL_GetError());
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
}

SdlSound::~SdlSound() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

BackendSound* SdlSound::openSound(const std::string& bytes, std::string& error) {
  // SDL takes no buffer of no bytes.
  if (bytes.empty()) return error = "no sound in an empty file", nullptr;
  Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (!c) error = Mix_GetError();
  return reinterpret_cast<BackendSound*>(c);
}

void SdlSound::closeSound(BackendSound* s) { Mix_FreeChunk(chunk(s)); }

// The channel is chosen here so that its volume is set before the mixer
// can hear it: one left at its last sound's volume would sound too loud for
// a block.
int SdlSound::play(BackendSound* s, bool loop, float volume) {
  for (int ch = 0; ch < kChannels; ++ch) {
    if (Mix_Playing(ch)) continue;
    setVolume(ch, volume);
    return Mix_PlayChannel(ch, chunk(s), loop ? -1 : 0);
  }
  return -1;
}

void SdlSound::stop(int channel) { Mix_HaltChannel(channel); }

void SdlSound::pause(int channel) {
  Mix_Pause(channel);
  // The mixer marks a pause with the tick count, and 0 means "not paused":
  // a pause made while the count reads 0 (the first millisecond of the
  // audio, and again each time the count wraps) does not take. Once the
  // count has moved it does.
  for (int tries = 0; tries < 4 && Mix_Playing(channel) && !Mix_Paused(channel); ++tries) {
    SDL_Delay(1);
    Mix_Pause(channel);
  }
}

void SdlSound::resume(int channel) { Mix_Resume(channel); }

void SdlSound::setVolume(int channel, float volume) {
  Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

bool SdlSound::playing(int channel) const { return Mix_Playing(channel) != 0; }

}  // namespace platform::sdl
