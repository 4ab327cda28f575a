// The frame: a backend's time as fixed steps, and the phases of one step in
// the order engine.h lists them; focus and the paused sign.
#include "platform/engine.h"

#include <algorithm>
#include <optional>

namespace platform {

namespace {
struct HitKey {
  int order;
  float depth;
  long serial;
};
// True when a is drawn above b.
bool above(const HitKey& a, const HitKey& b) {
  if (a.order != b.order) return a.order > b.order;
  if (a.depth != b.depth) return a.depth < b.depth;
  return a.serial > b.serial;
}

// The topmost active object whose box (`boxOf`: none when it takes no
// touch) holds a screen point; drawn order decides.
template <class BoxOf>
GameObject* topmostAt(const Engine& e, Vec2 screen, BoxOf boxOf) {
  Vec3 w = e.camera.screenToWorld({screen.x, screen.y, 0});
  GameObject* best = nullptr;
  HitKey bestKey{};
  e.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    std::optional<Bounds> b = boxOf(o);
    if (!b) return;
    Vec3 s = b->size();
    if (s.x <= 0 || s.y <= 0 || !b->contains(w.x, w.y)) return;
    auto* r = o.get<SpriteRenderer>();
    HitKey k{r ? r->order() : 0, o.position().z, o.serial()};
    if (!best || above(k, bestKey)) best = &o, bestKey = k;
  });
  return best;
}
}  // namespace

std::optional<Bounds> Engine::touchBox(const GameObject& o) {
  if (auto* c = o.get<BoxCollider>(); c && c->enabled()) return c->bounds();
  if (o.get<Button>())
    if (auto* r = o.get<SpriteRenderer>()) return r->bounds();
  return std::nullopt;
}

GameObject* Engine::hitTest(Vec2 screen) const { return topmostAt(*this, screen, touchBox); }

PictureReply* Engine::pictureAt(Vec2 screen) const {
  GameObject* o = topmostAt(*this, screen, [](const GameObject& o) -> std::optional<Bounds> {
    auto* p = o.get<PictureReply>();
    if (!p || !p->enabled()) return std::nullopt;
    return p->box();
  });
  return o ? o->get<PictureReply>() : nullptr;
}

namespace {
// Whether a touch on `o` does anything: a button, or a behaviour of the game
// other than a picture's reply. A bare collider does nothing with it.
bool answersTouch(const GameObject& o) {
  for (auto& c : o.components())
    if (!c->removed() && c->enabled() &&
        (c->kind() == ComponentKind::Button ||
         (c->kind() == ComponentKind::Behaviour && !dynamic_cast<const PictureReply*>(c.get()))))
      return true;
  return false;
}
}  // namespace

void Engine::runPointer() {
  if (!injected_.empty()) {
    std::swap(injected_, injectedRunning_);
    for (auto& fn : injectedRunning_) fn();
    injectedRunning_.clear();
  }
  if (input.captured()) return;
  // The handlers of the components the object has now; one that a handler
  // removes gets no call after that.
  auto call = [this](const std::shared_ptr<GameObject>& o, void (Component::*fn)()) {
    if (!o || o->destroyed()) return;
    handlers_.clear();
    for (auto& c : o->components())
      if (!c->removed() && c->enabled()) handlers_.push_back(c);
    for (auto& c : handlers_)
      if (!c->removed()) ((*c).*fn)();
    handlers_.clear();
  };
  if (input.pointerDown()) {
    GameObject* hit = hitTest(input.pointerPosition());
    bool answered = hit && answersTouch(*hit);
    pressed_ = hit ? hit->shared_from_this() : nullptr;
    call(pressed_, &Component::onPointerDown);
    if (PictureReply* p = answered ? nullptr : pictureAt(input.pointerPosition())) p->touched();
  } else if (input.pointerHeld()) {
    call(pressed_, &Component::onPointerDrag);
  }
  if (input.pointerUp()) {
    auto p = std::move(pressed_);
    pressed_.reset();
    call(p, input.pointerCancelled() ? &Component::onPointerCancel : &Component::onPointerUp);
  }
}

void Engine::startComponents() {
  // New components added by a start() start in the same phase. Only a
  // change to the scene can make a component startable, so a steady frame
  // skips the walk.
  for (int pass = 0; pass < 8 && startsPending_; ++pass) {
    startsPending_ = false;
    starting_.clear();
    forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      for (auto& c : o.components())
        if (!c->started_ && !c->removed() && c->enabled()) starting_.push_back(c);
    });
    for (size_t i = 0; i < starting_.size(); ++i) {
      Component& c = *starting_[i];
      if (c.started_ || c.removed()) continue;
      c.started_ = true;
      c.start();
    }
    starting_.clear();
  }
}

void Engine::setFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  carry_ = 0;  // the time away is not played
  // The game may be closed while away: save what a failed write left.
  if (!focused) store_->flush();
  inputFeed.setPaused(!focused);
  // Both ways: what was set while away is dropped too.
  input.letGo();
  // The release a held button gets on return is no tap: the child did not
  // lift the finger on it, the window went away.
  if (Button* b = pressed_ && !focused ? pressed_->get<Button>() : nullptr) b->cancel();
  showPaused(!focused);
}

// While away the view says so, whatever backend draws it: an object kept
// across loads, above everything, made the first time (a build without its
// art shows nothing).
void Engine::showPaused(bool on) {
  GameObject* o = findAny(kPausedObject);
  if (!o) {
    if (!on || !sprites.has(kPausedVeil) || !sprites.has(kPausedBadge)) return;
    o = create(kPausedObject);
    keepAcrossLoads(o);
    GameObject* veil = create(std::string(kPausedObject) + "Veil", o);
    const SpriteInfo* v = sprites.find(kPausedVeil);
    veil->setLocalScale({(camera.worldWidth() + 0.5f) / v->size.x, (camera.worldHeight + 0.5f) / v->size.y, 1});
    GameObject* badge = create(std::string(kPausedObject) + "Badge", o);
    badge->setLocalPosition({0, 0.3f, 0});
    int order = kPausedOrder;
    for (auto [part, sprite] : {std::pair{veil, kPausedVeil}, std::pair{badge, kPausedBadge}}) {
      auto* r = part->addComponent<SpriteRenderer>();
      r->setSprite(sprite);
      r->setOrder(order++);
    }
  }
  o->setPosition({camera.center.x, camera.center.y, 0});
  o->setActive(on);
}

int Engine::advance(double seconds) {
  if (!focused_) return 0;
  carry_ += seconds;
  int steps = 0;
  for (; carry_ + kStepSlack >= kStepSeconds && steps < kMaxStepsPerAdvance; ++steps) {
    if (system.quitRequested() || (holdAt_ && frames_ >= *holdAt_)) break;
    frame();
    carry_ -= kStepSeconds;
  }
  if (steps == kMaxStepsPerAdvance) carry_ = std::min(carry_, kStepSeconds);
  return steps;
}

void Engine::frame(float dt) {
  if (!focused_) return;
  dt_ = dt;
  inputFeed.apply(input);
  input.beginFrame();
  runPointer();
  startComponents();

  refreshTyped();
  frozen_ = true;
  long loads = loads_;
  // Engine components do nothing in update(); only the game's are called.
  updating_.clear();
  for (Component* c : behaviours_)
    if (c->started_ && c->gameObject()->activeInHierarchy()) updating_.push_back(c->shared_from_this());
  for (auto& c : updating_)
    if (!c->removed() && c->enabled()) c->update();
  updating_.clear();

  tweens.update(dt);
  if (loads == loads_) advanceEngineComponents(dt, loads);
  frozen_ = false;

  time_ += dt;
  ++frames_;
  endOfFrame();
}

// The lists stay as they were when the update began; the components in
// them live at least until the end of the frame, unless game code loads a
// scene at once (loads_ moves on), which ends the walk.
void Engine::advanceEngineComponents(float dt, long loads) {
  auto driven = [](const Component& c) {
    return c.started_ && !c.removed() && c.gameObject()->activeInHierarchy();
  };
  auto& animators = std::get<std::vector<SpriteAnimator*>>(typed_);
  for (size_t i = 0; i < animators.size() && loads == loads_; ++i)
    if (SpriteAnimator* a = animators[i]; driven(*a) && a->enabled()) a->advance(dt);

  auto& keyframes = std::get<std::vector<KeyframeAnimation*>>(typed_);
  for (size_t i = 0; i < keyframes.size() && loads == loads_; ++i) {
    KeyframeAnimation* k = keyframes[i];
    if (!driven(*k) || !k->enabled()) continue;
    GameObject* self = k->gameObject();
    k->advance(dt, frames_, [this, self](const OpCall& call) { invoke(call, self); });
  }

  // Sound and particles keep time also when switched off. A silent source
  // and an idle, empty particle system have nothing to do, so they are
  // spared the lookup by name (most of a busy scene's frame otherwise).
  for (AudioSource* a : std::get<std::vector<AudioSource*>>(typed_)) {
    if (loads != loads_) return;
    if (!a->isPlaying() || !driven(*a)) continue;
    auto it = soundLengths.find(a->sound);
    a->advance(dt, it == soundLengths.end() ? 0.f : it->second);
  }
  for (ParticleSystem* p : std::get<std::vector<ParticleSystem*>>(typed_)) {
    if (loads != loads_) return;
    if ((!p->isPlaying() && p->particles().empty()) || !driven(*p)) continue;
    if (auto it = particlePresets.find(p->preset); it != particlePresets.end())
      p->simulate(dt, it->second, particleRng_);
  }
}

void Engine::endOfFrame() {
  applyDestroys();
  if (pendingLoad_) {
    int index = *pendingLoad_;
    pendingLoad_.reset();
    loadScene(index);
  }
}

}  // namespace platform
