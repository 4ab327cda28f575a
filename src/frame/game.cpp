/*
 * Reaches scene objects by name and acts on one of their components. The typed lookups share one
 * template, and the play, stop, set and enable helpers are built on them. No pointer is kept
 * between calls, so a scene change leaves nothing stale here.
 */
#include "frame/game.h"

namespace game {

namespace {
// Null covers two cases, no object of that name and an object without a T, so callers need a
// single check.
template <class T>
T* component(const std::string& name) {
  GameObject* o = find(name);
  return o ? o->get<T>() : nullptr;
}
}  // namespace

platform::AudioSource* audio(const std::string& n) { return component<platform::AudioSource>(n); }
platform::ParticleSystem* particles(const std::string& n) { return component<platform::ParticleSystem>(n); }
platform::SpriteAnimator* animator(const std::string& n) { return component<platform::SpriteAnimator>(n); }
platform::Button* button(const std::string& n) { return component<platform::Button>(n); }
platform::KeyframeAnimation* keyframes(const std::string& n) {
  return component<platform::KeyframeAnimation>(n);
}
platform::SpriteRenderer* sprite(const std::string& n) { return component<platform::SpriteRenderer>(n); }

// A key set to an empty text looks the same to the caller as one not set.
std::string config(const std::string& key) {
  auto& c = engine().config;
  auto it = c.find(key);
  return it == c.end() ? std::string() : it->second;
}

void playAudio(const std::string& n) {
  if (auto* a = audio(n)) a->play();
}
void playParticles(const std::string& n) {
  if (auto* p = particles(n)) p->play();
}
void stopParticles(const std::string& n) {
  if (auto* p = particles(n)) p->stop();
}
// The two halves are independent: an object with only one of the components still plays that one.
void playEffect(const std::string& n) {
  playParticles(n);
  playAudio(n);
}
void setSprite(const std::string& o, const std::string& s) {
  if (auto* r = sprite(o)) r->setSprite(s);
}
void setButtonEnabled(const std::string& n, bool on) {
  if (auto* b = button(n)) b->interactable = on;
}
void setKeyframesEnabled(const std::string& n, bool on) {
  if (auto* k = keyframes(n)) k->setEnabled(on);
}
void destroy(const std::string& n, float delay) {
  if (GameObject* o = find(n)) engine().destroy(o, delay);
}
platform::Tween scaleNow(GameObject* o, Vec3 s, float delay) {
  return tweens().scale(o, s, 0).delay(delay);
}

}  // namespace game
