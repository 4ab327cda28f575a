#pragma once
// Makes the engine's audio sources heard: each frame the sources' state
// (played again, paused, stopped, volume) is mirrored onto mixer channels.
// The engine keeps time on its own, in the window as in headless runs.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"

struct Mix_Chunk;

namespace platform::sdl {

class AudioSync {
 public:
  static constexpr int kChannels = 32;
  // Opens the audio device; without one the game carries on silently (one
  // warning in the log).
  explicit AudioSync(Engine& engine);
  ~AudioSync();
  AudioSync(const AudioSync&) = delete;
  AudioSync& operator=(const AudioSync&) = delete;

  bool hasDevice() const { return open_; }
  void sync();
  // The window lost focus: everything pauses; on return, only what the game
  // has not paused itself plays on.
  void suspend(bool on);
  // The mixer channel a source plays on, or -1 (for tests).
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
  Mix_Chunk* chunk(const std::string& sound);

  Engine& engine_;
  bool open_ = false;
  bool suspended_ = false;
  std::map<std::string, std::string> files_;  // sound name -> WAV path
  std::map<std::string, Mix_Chunk*> chunks_;  // null when it could not be read
  std::map<Key, Voice> voices_;
  std::vector<Key> owners_ = std::vector<Key>(kChannels, Key{-1, -1});
};

}  // namespace platform::sdl
