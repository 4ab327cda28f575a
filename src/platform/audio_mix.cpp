/*
 * Mirrors the state of the scene's audio sources onto backend channels, one voice per source. Once
 * a frame sync() walks the objects, finds or makes the voice of each source and lets update()
 * compare the two. Stops and pauses go out at once, while starts and resumes are queued for mix(),
 * which first turns down what already plays. owners_ records which voice holds each channel, so
 * that a voice does not stop one that has passed to another. Without a device the constructor
 * leaves owners_ empty and sync() does nothing.
 */
#include "platform/audio_mix.h"

#include <algorithm>
#include <cmath>

#include "platform/read_file.h"
#include "platform/wav.h"

namespace platform {

namespace {

// Source indices count up from 0, so no real key equals this one.
const AudioMix::Key kNobody{-1, -1};

}  // namespace

AudioMix::AudioMix(Engine& engine, SoundBackend& backend) : engine_(engine), backend_(backend) {
  if (!backend_.available()) return;
  owners_.assign(size_t(backend_.channels()), kNobody);
  mixedAt_ = engine_.frameCount();
}

AudioMix::~AudioMix() {
  if (!backend_.available()) return;
  // Channels stop before the sounds are closed, so none of them still plays a sound that is going
  // away.
  for (size_t ch = 0; ch < owners_.size(); ++ch)
    if (owners_[ch] != kNobody) backend_.stop(int(ch));
  for (auto& [_, s] : sounds_)
    if (s.backend) backend_.closeSound(s.backend);
}

const AudioMix::Sound* AudioMix::sound(const std::string& name) {
  if (auto it = sounds_.find(name); it != sounds_.end()) return it->second.backend ? &it->second : nullptr;
  // Leaves before an entry is made: an empty entry would read as a sound that failed.
  if (asMade_) return nullptr;  // not made yet
  // The entry goes in before the file is tried, so a failure is remembered and warned about once.
  // Voices keep pointers to these entries, which a std::map does not move.
  Sound& s = sounds_[name];
  auto file = engine_.soundFiles.find(name);
  if (file == engine_.soundFiles.end()) {
    engine_.log.warning("Sound \"" + name + "\" is not in the sound catalogue");
    return nullptr;
  }
  std::string path = engine_.generatedDir() + "/" + file->second, bytes, error;
  if (readFile(path, kMaxSoundFileBytes, bytes, error) == FileRead::Ok) s.backend = backend_.openSound(bytes, error);
  if (!s.backend) {
    engine_.log.warning("Sound \"" + name + "\" cannot be read: " + path + ": " + error);
    return nullptr;
  }
  Wav w;
  std::string notPcm;
  // A file the backend opens but readWav cannot parse keeps peak 1, the cautious guess: it is
  // mixed as if it reached full scale.
  if (readWav(bytes, w, notPcm)) s.peak = peakOf(w);
  return &s;
}

void AudioMix::soundMade(const std::string& name, BackendSound* s, float peak) {
  if (!backend_.available()) return;
  Sound& known = sounds_[name];
  if (known.backend) backend_.closeSound(known.backend);
  known = {s, peak};
}

void AudioMix::halt(Voice& v, const Key& key) {
  if (v.channel >= 0 && owners_[size_t(v.channel)] == key) {
    backend_.stop(v.channel);
    owners_[size_t(v.channel)] = kNobody;
  }
  v.channel = -1;
  v.paused = false;
  v.pending = false;
  v.sound = nullptr;
}

void AudioMix::start(Voice& v, const Key& key) {
  int ch = backend_.play(v.sound->backend, v.source->loop, v.volume * gain_);
  if (ch < 0 || ch >= int(owners_.size())) {  // every channel busy: this one goes unheard
    // Without its sound the voice no longer counts towards the sum in mix(), and it stays silent
    // until its source's generation changes.
    v.sound = nullptr;
    return;
  }
  // A channel whose one-shot has ended may be handed out again; its old
  // voice lets go of it.
  if (Key prev = owners_[size_t(ch)]; prev != kNobody && prev != key)
    if (auto it = voices_.find(prev); it != voices_.end()) it->second.channel = -1, it->second.sound = nullptr;
  owners_[size_t(ch)] = key;
  v.channel = ch;
  if (v.paused || suspended_) backend_.pause(ch);
}

// Stops and pauses at once; starts and resumes wait for mix().
void AudioMix::update(Voice& v, const Key& key, const AudioSource& a, bool audible) {
  v.volume = a.heardVolume();
  const bool wanted = audible && (a.isPlaying() || a.paused());
  if (a.generation() != v.generation) {
    v.generation = a.generation();
    halt(v, key);
    v.pending = wanted;
  }
  if (v.pending) {
    if (wanted && (v.sound = sound(a.sound))) {
      v.pending = false;
      v.paused = a.paused();
      starts_.push_back(key);
    } else {
      // Only a loop goes on waiting for a sound still being made; a one-shot would come late, so
      // it is dropped.
      v.pending = wanted && asMade_ && a.loop;
    }
    return;
  }
  if (v.channel < 0) return;
  if (!wanted) return halt(v, key);
  if (a.paused() != v.paused) {
    v.paused = a.paused();
    if (v.paused)
      backend_.pause(v.channel);
    else if (!suspended_)
      resumes_.push_back(key);
  }
}

// Turns everything down together before anything new is heard, so that no
// moment sums past the ceiling.
void AudioMix::mix() {
  float loudest = 0;
  for (auto& [_, v] : voices_)
    if (v.sound && !v.paused) loudest += v.volume * v.sound->peak;
  const float room = loudest > kCeiling ? kCeiling / loudest : 1;
  const long now = engine_.frameCount();
  // Falls at once but climbs by at most 4.7% a frame. Two sounds at volume 1 and peak 1 sum to 2,
  // so the gain drops to 0.89 / 2 = 0.445; when both end it needs 18 frames to reach 1.
  gain_ = std::min(room, gain_ * std::pow(kRecoveryPerStep, float(std::max(0L, now - mixedAt_))));
  mixedAt_ = now;
  for (auto& [_, v] : voices_)
    if (v.channel >= 0) backend_.setVolume(v.channel, v.volume * gain_);
  for (const Key& k : resumes_) backend_.resume(voices_[k].channel);
  for (const Key& k : starts_) start(voices_[k], k);
  starts_.clear();
  resumes_.clear();
}

void AudioMix::sync() {
  if (!backend_.available()) return;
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
    // The source may be gone by now, so halt() works from the voice and key alone.
    halt(it->second, it->first);
    it = voices_.erase(it);
  }
  mix();
}

void AudioMix::suspend(bool on) {
  if (!backend_.available() || on == suspended_) return;
  suspended_ = on;
  if (on) {
    for (int ch = 0; ch < backend_.channels(); ++ch)
      if (backend_.playing(ch)) backend_.pause(ch);
    return;
  }
  for (auto& [key, v] : voices_)
    if (v.channel >= 0 && !v.paused) backend_.resume(v.channel);
}

int AudioMix::channelOf(const AudioSource& source) const {
  for (auto& [_, v] : voices_)
    if (v.source == &source) return v.channel;
  return -1;
}

}  // namespace platform
