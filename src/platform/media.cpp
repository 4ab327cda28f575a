/*
 * Steps sounds, particles and keyframe clips by the dt passed in. For sounds and particles, play()
 * and stop() only set state that the next advance() or simulate() works from. Keyframe clips need
 * no such call: advance() tells from the frame number that a clip was just switched on, poses the
 * object, then fires the events whose time has come.
 */
#include "platform/media.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace platform {

// --- audio --------------------------------------------------------------------

void AudioSource::start() {
  if (playOnStart) play();
}

float AudioSource::heardVolume() const {
  const Engine* e = gameObject() ? gameObject()->engine() : nullptr;
  if (!e) return volume;
  return volume * (music ? e->soundLevels.music : e->soundLevels.effects);
}

void AudioSource::play() {
  playing_ = true;
  paused_ = false;
  time_ = 0;
  ++plays_;
}

void AudioSource::pause() {
  // Only a playing sound can be paused, so resume() never starts one that was stopped or has
  // ended.
  if (playing_) paused_ = true;
  playing_ = false;
}

void AudioSource::resume() {
  if (paused_) playing_ = true, paused_ = false;
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::advance(float dt, float soundLength) {
  if (!playing_) return;
  time_ += dt;
  // With no known length the time just runs on and the sound never ends by itself.
  if (soundLength <= 0) return;
  if (loop) {
    time_ = std::fmod(time_, soundLength);
  } else if (time_ >= soundLength) {
    playing_ = false;
    time_ = 0;
  }
}

// --- particles ----------------------------------------------------------------

void ParticleSystem::start() {
  if (playOnStart) play();
}

void ParticleSystem::play() {
  playing_ = true;
  ++plays_;
  emitTime_ = 0;
  emitCarry_ = 0;
  // The burst waits for simulate(), which is handed the preset and the generator.
  burstPending_ = true;
}

// Ends emission only; simulate() still moves and ages the particles already out.
void ParticleSystem::stop() { playing_ = false; }

namespace {
// Small deterministic generator (xorshift) so runs repeat exactly.
float rand01(unsigned& s) {
  // The state must not be 0: the shifts would leave it 0 for good.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return float(s & 0xFFFFFF) / float(0x1000000);
}
float jitter(unsigned& s, float base, float frac) { return base * (1 + frac * (rand01(s) * 2 - 1)); }
}  // namespace

void ParticleSystem::simulate(float dt, const ParticlePreset& p, unsigned& rng) {
  for (auto& q : particles_) {
    q.age += dt;
    q.vel.y -= p.gravity * dt;
    q.pos = q.pos + q.vel * dt;
    q.angle += q.spin * dt;
    float t = std::min(1.f, q.age / q.life);
    q.size = lerp(p.size, p.sizeEnd, t);
    // Full alpha for the first 70% of the life, then a straight fade: half at t = 0.85.
    q.color.a = q.alpha0 * (t < 0.7f ? 1.f : (1 - t) / 0.3f);
  }
  std::erase_if(particles_, [&](const Particle& q) { return q.age >= q.life || (keepWhere && !keepWhere(q.pos)); });
  if (!playing_) return;
  const GameObject* o = gameObject();
  Vec3 origin = o ? o->position() : Vec3{};
  auto emit = [&] {
    Particle q;
    q.pos = origin + Vec3{(rand01(rng) * 2 - 1) * p.area.x, (rand01(rng) * 2 - 1) * p.area.y, 0};
    float a = (p.angle + (rand01(rng) - 0.5f) * p.spread) * 3.14159265f / 180.f;
    float v = jitter(rng, p.speed, p.speedJitter);
    q.vel = {std::cos(a) * v, std::sin(a) * v, 0};
    // The floor keeps age / life above from dividing by zero.
    q.life = std::max(0.05f, jitter(rng, p.life, p.lifeJitter));
    q.size = p.size;
    q.spin = (rand01(rng) * 2 - 1) * 360.f;
    q.color = p.colors.empty() ? Color{} : p.colors[size_t(rand01(rng) * p.colors.size()) % p.colors.size()];
    q.alpha0 = q.color.a;
    particles_.push_back(q);
  };
  if (burstPending_) {
    for (int i = 0; i < p.burst; ++i) emit();
    burstPending_ = false;
  }
  if (p.rate > 0) {
    // The fraction is carried over: a rate of 10 with dt 0.25 owes 2.5, emits 2 and keeps 0.5.
    emitCarry_ += p.rate * dt;
    while (emitCarry_ >= 1) emit(), emitCarry_ -= 1;
  }
  emitTime_ += dt;
  if (!p.loop && emitTime_ >= p.duration) playing_ = false;
  // Nor is a grain born where it may not be shown.
  if (keepWhere) std::erase_if(particles_, [&](const Particle& q) { return !keepWhere(q.pos); });
}

// --- keyframe animation -------------------------------------------------------

const KeyClip* KeyframeAnimation::current() const {
  for (auto& c : clips)
    if (c.name == clip) return &c;
  return clips.empty() ? nullptr : &clips.front();
}

namespace {
// Needs at least one key, in rising time order. Outside the keys the nearest end value holds.
Vec3 sample(const std::vector<Key>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float u = span > 0 ? (t - keys[i - 1].time) / span : 1;
      // Smooth in and out of each key, like hand-made curves.
      u = u * u * (3 - 2 * u);
      return lerp(keys[i - 1].value, keys[i].value, u);
    }
  return keys.back().value;
}
}  // namespace

void KeyframeAnimation::advance(float dt, long frame, const std::function<void(const OpCall&)>& fire) {
  const KeyClip* c = current();
  GameObject* o = gameObject();
  // A clip goes on only if the last call was for the frame just before; any gap starts it over.
  bool fresh = lastFrame_ != frame - 1;
  lastFrame_ = frame;
  if (!c || !o) return;
  if (fresh) time_ = 0, finished_ = false;
  if (finished_) return;
  float before = time_;
  time_ += fresh ? 0 : dt;
  bool wrapped = false;
  if (time_ >= c->length) {
    if (c->loop && c->length > 0) {
      time_ = std::fmod(time_, c->length);
      wrapped = true;
    } else {
      time_ = c->length;
      finished_ = true;
    }
  }
  float t = time_;
  if (!c->position.empty()) o->setLocalPosition(sample(c->position, t));
  if (!c->rotation.empty()) o->setLocalEuler(sample(c->rotation, t));
  if (!c->scale.empty()) o->setLocalScale(sample(c->scale, t));
  // Events in (before, time], also across a wrap; copy the list first since
  // an event may change the clip.
  std::vector<ClipEvent> events = c->events;
  for (auto& ev : events) {
    // Going from 0.9 round to 0.1 in a clip of length 1 fires events at 0.95 and 0.05 but not at
    // 0.5.
    bool hit = wrapped ? (ev.time > before || ev.time <= t) : (ev.time > before && ev.time <= t);
    // On a fresh start before and t are both 0, so the interval is empty and would miss an event
    // at 0.
    if (fresh && ev.time == 0) hit = true;
    if (hit && fire) fire(ev.call);
  }
}

}  // namespace platform
