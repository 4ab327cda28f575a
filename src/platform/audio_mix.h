#pragma once
// Makes the engine's audio sources heard: each frame the sources' state
// (played again, paused, stopped, volume under the player's sound levels)
// is mirrored onto the channels of a SoundBackend. The engine keeps time on
// its own, in the window as in headless runs.
//
// The backends add their channels up, and every sound peaks near full
// scale: two at once would clip. So the mirror knows each sound's peak and
// turns every channel down alike, at once, as far as keeps the sum of what
// may sound together under kCeiling however the peaks fall; when sounds
// end it turns them up again gently. A sound alone is heard as it is.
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

  // Sounds handed over as they are made (the page's come from its worker)
  // instead of read from the generated folder when first heard. Until a
  // sound has come, what plays it is silent; a loop still playing when it
  // comes starts then.
  void takeSoundsAsMade() { asMade_ = true; }
  // `s` is the backend's, closed with the mirror; `peak` its loudest
  // sample, as a share of full scale.
  void soundMade(const std::string& name, BackendSound* s, float peak);

  void sync();
  // The window or app is away: everything pauses; on return, only what the
  // game has not paused itself plays on.
  void suspend(bool on);
  // The channel a source plays on, or -1 (for tests).
  int channelOf(const AudioSource& source) const;

  using Key = std::pair<long, int>;  // object serial, index among its sources

  // The most all channels together may reach: a decibel below full scale,
  // for the backends' rounding of volumes and resampling.
  static constexpr float kCeiling = 0.89f;
  // How fast the channels come back up once there is room: 24 dB a second.
  static constexpr float kRecoveryPerStep = 1.047f;
  // What all channels are turned down by now (1: not at all).
  float gain() const { return gain_; }

 private:
  struct Sound {
    BackendSound* backend = nullptr;  // null when it could not be read
    float peak = 1;                   // full scale when it cannot be told
  };
  struct Voice {
    const AudioSource* source = nullptr;
    int generation = 0;
    int channel = -1;
    bool paused = false;
    bool seen = false;
    bool pending = false;          // to start, when its sound is there
    float volume = 0;              // as heard under the player's levels
    const Sound* sound = nullptr;  // while it sounds or is about to
  };
  void update(Voice& v, const Key& key, const AudioSource& a, bool audible);
  void mix();
  void start(Voice& v, const Key& key);
  void halt(Voice& v, const Key& key);
  const Sound* sound(const std::string& name);

  Engine& engine_;
  SoundBackend& backend_;
  bool suspended_ = false;
  bool asMade_ = false;
  std::map<std::string, Sound> sounds_;
  std::map<Key, Voice> voices_;
  std::vector<Key> owners_;  // by channel
  // What this sync starts and resumes, once the others have made room.
  std::vector<Key> starts_, resumes_;
  float gain_ = 1;
  long mixedAt_ = 0;  // the engine's frame
};

}  // namespace platform
