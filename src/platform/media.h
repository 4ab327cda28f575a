#pragma once
// Sound sources, particle systems and keyframe animations. In the headless
// engine they are models that keep time and record what was asked of them;
// a window backend reads the same state to make sound and pixels.
#include <functional>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/sprite.h"

namespace platform {

// The player's sound settings, as factors over every source's own volume:
// music is the sources marked as music, effects all the others.
struct SoundLevels {
  float music = 1, effects = 1;
};

class AudioSource final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::AudioSource;
  AudioSource() : Component(kKind) {}
  const char* typeName() const override { return "AudioSource"; }
  std::string sound;  // name in the sound catalogue
  bool loop = false;
  float volume = 1;
  bool playOnStart = false;
  bool music = false;  // heard at the music level, else at the effects level

  // What a backend plays: volume times the engine's level for this source.
  float heardVolume() const;
  void play();
  void pause();
  void resume();
  void stop();
  bool isPlaying() const { return playing_; }
  bool paused() const { return paused_; }
  float time() const { return time_; }
  int playCount() const { return plays_; }
  void start() override;
  // Engine: advance playback; a one-shot stops at the end of its sound.
  void advance(float dt, float soundLength);
  // Bumped on every play so a backend can restart the voice.
  int generation() const { return plays_; }

 private:
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  int plays_ = 0;
};

struct Particle {
  Vec3 pos, vel;
  float age = 0, life = 1, size = 0.1f, spin = 0, angle = 0;
  Color color;
  float alpha0 = 1;  // the preset colour's own alpha, faded out over the life
};

struct ParticlePreset {
  std::string name;
  std::string sprite;  // drawn per particle
  int burst = 20;      // particles emitted on play
  float rate = 0;      // per second while playing (0 = burst only)
  float duration = 1;  // emission time for rate-based presets
  float life = 1, lifeJitter = 0.3f;
  float speed = 2, speedJitter = 0.5f;
  float angle = 90, spread = 360;  // degrees, direction of emission
  float gravity = 0;
  float size = 0.15f, sizeEnd = 0.05f;
  std::vector<Color> colors{{1, 1, 1, 1}};
  Vec2 area{0, 0};  // emission box half-size
  bool loop = false;
};

class ParticleSystem final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::ParticleSystem;
  ParticleSystem() : Component(kKind) {}
  const char* typeName() const override { return "ParticleSystem"; }
  std::string preset;
  bool playOnStart = false;
  // Where its particles may be (world points): one anywhere else goes at
  // once, as a grain that falls off a sweet. None: anywhere.
  std::function<bool(Vec3)> keepWhere;
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  int playCount() const { return plays_; }
  const std::vector<Particle>& particles() const { return particles_; }
  void start() override;
  // Engine: emit and move particles; deterministic for a given seed.
  void simulate(float dt, const ParticlePreset& p, unsigned& rng);

 private:
  bool playing_ = false;
  int plays_ = 0;
  float emitTime_ = 0, emitCarry_ = 0;
  bool burstPending_ = false;
  std::vector<Particle> particles_;
};

struct Key {
  float time;
  Vec3 value;
};

struct ClipEvent {
  float time;
  OpCall call;
};

struct KeyClip {
  std::string name;
  float length = 1;
  bool loop = true;
  // Absolute local values; only the channels that have keys are written, so
  // a wobble of the rotation leaves a drag of the position alone.
  std::vector<Key> position, rotation, scale;
  std::vector<ClipEvent> events;
};

// Keyframe animation: plays a clip of local transform keys while enabled and
// calls named operations at event times. Switched off, the object keeps the
// pose it had.
class KeyframeAnimation final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::KeyframeAnimation;
  KeyframeAnimation() : Component(kKind) {}
  const char* typeName() const override { return "KeyframeAnimation"; }
  std::vector<KeyClip> clips;
  std::string clip;  // the clip that plays when enabled
  // Engine: advance and apply. Events fire through `fire`. A clip that was
  // not running in the previous frame (just switched on) starts over.
  void advance(float dt, long frame, const std::function<void(const OpCall&)>& fire);
  float time() const { return time_; }
  void restart() { time_ = 0; }
  const KeyClip* current() const;

 private:
  float time_ = 0;
  long lastFrame_ = -10;
  bool finished_ = false;
};

}  // namespace platform
