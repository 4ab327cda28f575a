/*
 * Each sync() walks the engine's objects, keeps a voice for each audio source not removed, and has
 * update() bring that voice's mixer channel in line with the source. A changed generation makes
 * update() halt the old sound and start anew; otherwise it halts, pauses, resumes or sets the
 * volume. voices_ leads from a source to its channel and owners_ from a channel back to its voice,
 * so start() and halt() change both. Without a device open_ stays false, and sync() and suspend()
 * do nothing.
 */
#include "platform/sdl/audio_sync.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <SDL.h>
#include <SDL_mixer.h>
#include <nlohmann/json.hpp>

namespace platform::sdl {

namespace {

const AudioSync::Key kNobody{-1, -1};

void pauseChannel(int channel) {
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

}  // namespace

AudioSync::AudioSync(Engine& engine) : engine_(engine) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine_.log.warning(std::string("No audio device, playing without sound: ") + SDL_GetError());
    return;
  }
  // Set before the catalogue is read, so an unreadable catalogue costs the sounds but the
  // destructor still closes the device.
  open_ = true;
  Mix_AllocateChannels(kChannels);
  std::string catalogue = engine_.generatedDir() + "/sounds.json";
  try {
    std::ifstream in(catalogue);
    nlohmann::json j;
    in >> j;
    for (auto& [name, v] : j.at("sounds").items())
      files_[name] = engine_.generatedDir() + "/" + v.at("file").get<std::string>();
  } catch (const std::exception& e) {
    engine_.log.warning(catalogue + ": " + e.what());
  }
}

AudioSync::~AudioSync() {
  if (!open_) return;
  // No channel may still be playing a chunk when it is freed, so all of them stop first.
  Mix_HaltChannel(-1);
  for (auto& [_, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioSync::chunk(const std::string& sound) {
  if (auto it = chunks_.find(sound); it != chunks_.end()) return it->second;
  // The entry exists as null before anything can fail, so a missing or unreadable sound is warned
  // about once and later calls return null from the map.
  Mix_Chunk*& c = chunks_[sound];
  auto file = files_.find(sound);
  if (file == files_.end()) {
    engine_.log.warning("Sound \"" + sound + "\" is not in the sound catalogue");
    return nullptr;
  }
  c = Mix_LoadWAV(file->second.c_str());
  if (!c) engine_.log.warning("Sound \"" + sound + "\" cannot be read: " + Mix_GetError());
  return c;
}

void AudioSync::halt(Voice& v, const Key& key) {
  // Stops the channel only while it still belongs to this key; otherwise another voice's sound
  // would be cut off.
  if (v.channel >= 0 && owners_[size_t(v.channel)] == key) {
    Mix_HaltChannel(v.channel);
    owners_[size_t(v.channel)] = kNobody;
  }
  v.channel = -1;
  v.paused = false;
}

// When no chunk or channel is to be had, v.channel stays -1. update() has already recorded the
// generation, so nothing is tried again until it next changes.
void AudioSync::start(Voice& v, const Key& key, const AudioSource& a) {
  Mix_Chunk* c = chunk(a.sound);
  if (!c) return;
  int ch = Mix_PlayChannel(-1, c, a.loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return;  // every channel busy: this one goes unheard
  // A channel whose one-shot has ended may be handed out again; its old
  // voice lets go of it.
  if (Key prev = owners_[size_t(ch)]; prev != kNobody && prev != key)
    if (auto it = voices_.find(prev); it != voices_.end()) it->second.channel = -1;
  owners_[size_t(ch)] = key;
  v.channel = ch;
  v.paused = false;
  // v.paused stays false, which lets suspend(false) set this sound going.
  if (suspended_) pauseChannel(ch);
}

void AudioSync::update(Voice& v, const Key& key, const AudioSource& a, bool audible) {
  if (a.generation() != v.generation) {
    v.generation = a.generation();
    halt(v, key);
    if (audible && (a.isPlaying() || a.paused())) start(v, key, a);
  }
  if (v.channel < 0) return;
  if (!audible || (!a.isPlaying() && !a.paused())) return halt(v, key);
  // An unpause during suspension only clears the flag; suspend(false) then resumes the channel.
  if (a.paused() != v.paused) {
    v.paused = a.paused();
    if (v.paused) pauseChannel(v.channel);
    else if (!suspended_) Mix_Resume(v.channel);
  }
  // A volume of 0.5 becomes 64 of the mixer's 128.
  Mix_Volume(v.channel, int(std::lround(std::clamp(a.volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void AudioSync::sync() {
  if (!open_) return;
  for (auto& [_, v] : voices_) v.seen = false;
  engine_.forEachObject([&](GameObject& o) {
    int index = 0;
    for (auto& c : o.components()) {
      auto* a = dynamic_cast<const AudioSource*>(c.get());
      if (!a || c->removed()) continue;
      Key key{o.serial(), index++};
      Voice& v = voices_[key];
      if (v.source != a) v = Voice{a};  // another source took this place
      v.seen = true;
      update(v, key, *a, o.activeInHierarchy() && a->enabled());
    }
  }, true);
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    // The walk did not meet this source, so its sound stops before the voice that knows the
    // channel is erased.
    halt(it->second, it->first);
    it = voices_.erase(it);
  }
}

void AudioSync::suspend(bool on) {
  if (!open_ || on == suspended_) return;
  suspended_ = on;
  if (on) {
    // The voices' own paused flags are left alone, since they tell the return which channels to
    // resume.
    for (int ch = 0; ch < kChannels; ++ch)
      if (Mix_Playing(ch)) pauseChannel(ch);
    return;
  }
  for (auto& [key, v] : voices_)
    if (v.channel >= 0 && !v.paused) Mix_Resume(v.channel);
}

int AudioSync::channelOf(const AudioSource& source) const {
  for (auto& [_, v] : voices_)
    if (v.source == &source) return v.channel;
  return -1;
}

}  // namespace platform::sdl
