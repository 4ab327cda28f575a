#pragma once
// Makes the engine's audio sources heard: each frame the sources' state
// (played again, paused, stopped, volume under the player's sound levels)
// is mirrored onto the channels of a SoundBackend. The engine keeps time on
// its own, in the window as in headless runs.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/sound_backend.h"

namespace platform {

class AudioMix {
 public:
  // Plays the sounds of `engine`'s sound catalogue, each read when first
  // heard (when the backend has a device).
  AudioMix(Engine& engine, SoundBackend& backend);
  ~AudioMix();
  AudioMix(const AudioMix&) = delete;
  AudioMix& operator=(const AudioMix&) = delete;

  void sync();
  // The window or app is away: everything pauses; on return, only what the
  // game has not paused itself plays on.
  void suspend(bool on);
  // The channel a source plays on, or -1 (for tests).
  int channelOf(const AudioSource& source) const;

  using Key = std::pair<long, int>;  // object serial, index among its sources

 private:
  struct Voice {
    const AudioSource* source = nullptr;
    int generation = 0;
    int channel = -1;
    bool paused = false;
    bool seen = false;
  };
  void update(Voice& v, const Key& key, const AudioSource& a, bool audible);
  void start(Voice& v, const Key& key, const AudioSource& a);
  void halt(Voice& v, const Key& key);
  BackendSound* sound(const std::string& name);

  Engine& engine_;
  SoundBackend& backend_;
  bool suspended_ = false;
  std::map<std::string, BackendSound*> sounds_;   // null when it could not be read
  std::map<Key, Voice> voices_;
  std::vector<Key> owners_;  // by channel
};

}  // namespace platform
