#pragma once
// Short forms of the engine calls that every scene script makes. Objects are
// looked up by exact name at the moment of use, every time; a missing object
// is null and the helpers below then do nothing.
#include <optional>
#include <string>

#include "platform/engine.h"

namespace game {

using platform::Component;
using platform::Ease;
using platform::GameObject;
using platform::Vec3;

inline platform::Engine& engine() { return platform::Engine::current(); }
inline platform::Tweens& tweens() { return engine().tweens; }
inline GameObject* find(const std::string& name) { return engine().find(name); }
inline void logInfo(const std::string& m) { engine().log.info(m); }
inline void logWarning(const std::string& m) { engine().log.warning(m); }
inline void logError(const std::string& m) { engine().log.error(m); }
inline void loadScene(int index) { engine().requestLoad(index); }
inline int storedInt(const std::string& key) { return engine().store().getInt(key); }
inline void storeInt(const std::string& key, int v) { engine().store().setInt(key, v); }
inline bool online() { return engine().system.internetReachable(); }
inline void setCursorVisible(bool v) { engine().input.setCursorVisible(v); }
// A value of assets/config.json, empty when it is not set.
std::string config(const std::string& key);

// The audio source / particle system / sprite animator / button / keyframe
// animation of a named object, or null.
platform::AudioSource* audio(const std::string& name);
platform::ParticleSystem* particles(const std::string& name);
platform::SpriteAnimator* animator(const std::string& name);
platform::Button* button(const std::string& name);
platform::KeyframeAnimation* keyframes(const std::string& name);
platform::SpriteRenderer* sprite(const std::string& name);

void playAudio(const std::string& name);
void playParticles(const std::string& name);
// Ends the emission; what was emitted lives out its life.
void stopParticles(const std::string& name);
// Particles and sound of one object, as most effects are.
void playEffect(const std::string& name);
void setSprite(const std::string& object, const std::string& sprite);
void setButtonEnabled(const std::string& name, bool on);
void setKeyframesEnabled(const std::string& name, bool on);
// Destroys a named object at the end of the frame, if it exists.
void destroy(const std::string& name, float delay = 0);
// A zero-length scale change (how hint hands and flags are shown), after a delay.
platform::Tween scaleNow(GameObject* o, Vec3 s, float delay = 0);

}  // namespace game
