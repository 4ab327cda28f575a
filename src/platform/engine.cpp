#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/data_files.h"
#include "platform/scene_data.h"

namespace platform {

namespace {
Engine* g_current = nullptr;
}  // namespace

// --- input and camera -----------------------------------------------------------

void Input::setKey(int code, bool held) {
  if (held)
    rawKeys_.insert(code);
  else
    rawKeys_.erase(code);
}

void Input::beginFrame() {
  bool was = held_;
  held_ = rawPressed_;
  down_ = held_ && !was;
  up_ = !held_ && was;
  pos_ = rawPos_;
  keysPressed_.clear();
  for (int k : rawKeys_)
    if (!keysHeld_.count(k)) keysPressed_.insert(k);
  keysHeld_ = rawKeys_;
}

Vec3 Camera::screenToWorld(Vec3 s) const {
  float ppu = pixelsPerUnit();
  return {center.x + (s.x - screenSize.x / 2) / ppu, center.y + (s.y - screenSize.y / 2) / ppu, s.z};
}

Vec2 Camera::worldToScreen(Vec3 w) const {
  float ppu = pixelsPerUnit();
  return {(w.x - center.x) * ppu + screenSize.x / 2, (w.y - center.y) * ppu + screenSize.y / 2};
}

Bounds Camera::visible() const {
  Vec3 half{worldWidth() / 2, worldHeight / 2, 0};
  Vec3 c{center.x, center.y, 0};
  return {c - half, c + half};
}

Bounds drawnBounds(const GameObject& o) {
  if (auto* r = o.get<SpriteRenderer>(); r && !r->sprite().empty()) return r->bounds();
  Vec3 p = o.position();
  return {p, p};
}

namespace {
// Cuts [lo, hi] to the view's [viewLo, viewHi] along one axis; false when
// nothing is left. A box that only grazes the edge shows nothing, while a
// bare point may lie on it.
bool clipToView(float& lo, float& hi, float viewLo, float viewHi) {
  bool point = lo == hi;
  lo = std::max(lo, viewLo), hi = std::min(hi, viewHi);
  return point ? lo <= hi : lo < hi;
}
}  // namespace

std::optional<Vec3> fingerPoint(const Camera& cam, const GameObject& o) {
  Bounds b = drawnBounds(o), v = cam.visible();
  if (!clipToView(b.min.x, b.max.x, v.min.x, v.max.x) || !clipToView(b.min.y, b.max.y, v.min.y, v.max.y))
    return std::nullopt;
  Vec3 c = b.center();
  return Vec3{c.x, c.y, 0};
}

// --- engine -----------------------------------------------------------------------

Engine::Engine(std::string dataDir, std::string generatedDir)
    : dataDir_(std::move(dataDir)), generatedDir_(std::move(generatedDir)),
      store_(std::make_unique<KvStore>()) {
  g_current = this;
  system.setLog(&log);
}

Engine::~Engine() {
  for (auto* list : {&roots_, &kept_}) {
    auto objects = std::move(*list);
    list->clear();
    for (auto& o : objects) destroyNow(o.get());
  }
  roots_.clear();
  kept_.clear();
  tweens.clear();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() { return *g_current; }
Engine* Engine::currentOrNull() { return g_current; }

float Engine::random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return float(rng_ & 0xFFFFFF) / float(0x1000000);
}

std::string Engine::loadCatalogues() {
  // Sprites first: the presets and the scenes name them.
  std::string err = loadSpriteCatalogue(generatedDir_ + "/sprites.json", sprites);
  if (err.empty())
    err = loadSceneCatalogue(dataDir_ + "/scenes/catalogue.json", "assets/scenes/catalogue.json",
                             dataDir_ + "/scenes", catalogue_);
  if (err.empty())
    err = loadParticlePresets(dataDir_ + "/particles.json", "assets/particles.json", sprites, particlePresets);
  if (err.empty()) err = loadSoundCatalogue(generatedDir_ + "/sounds.json", soundLengths, soundFiles);
  if (err.empty()) err = loadConfig(dataDir_ + "/config.json", "assets/config.json", config);
  // Each scene reads the library beside it; this reports its faults up front.
  if (err.empty()) loadSceneLibrary(dataDir_ + "/scenes/library.json", "assets/scenes/library.json", err);
  return err;
}

std::shared_ptr<SceneDef> Engine::readScene(int index, std::string& error) {
  if (auto it = sceneDefs_.find(index); it != sceneDefs_.end()) return it->second;
  const SceneEntry* entry = nullptr;
  for (auto& e : catalogue_)
    if (e.index == index) entry = &e;
  if (!entry) {
    error = "no scene with index " + std::to_string(index) + " in the scene catalogue";
    return nullptr;
  }
  CheckContext ctx;
  ctx.sprites = &sprites;
  ctx.particles = &particlePresets;
  ctx.sounds = &soundLengths;
  auto external = [&](GameObject& o) { ctx.externalObjects.push_back(o.name()); };
  walk(kept_, true, external);
  auto def = loadSceneFile(dataDir_ + "/scenes/" + entry->file, "assets/scenes/" + entry->file, ctx, error);
  if (def && sceneCheck) {
    error = sceneCheck(index, *def);
    if (!error.empty()) return nullptr;
  }
  if (def) sceneDefs_[index] = def;
  return def;
}

std::string Engine::loadScene(int index) {
  std::string error;
  auto def = readScene(index, error);
  if (!def) {
    log.error("Scene " + std::to_string(index) + " not loaded: " + error);
    return error;
  }
  unloadScene();
  scene_ = index;
  sprites.setScope(def->spriteScope);
  std::string err = instantiateScene(*def);
  // A scene is first drawn right after the frame that loaded it, or before
  // any frame: it starts now, so that the first picture shows what its
  // start sets at once and not what it destroys. Tweens it starts still
  // take their first step in the next frame.
  startComponents();
  applyDestroys();
  return err;
}

void Engine::unloadScene() {
  ++loads_;
  // Taken out of the list first: each root would otherwise be searched for
  // in it, which made unloading quadratic in the scene's roots.
  auto roots = std::move(roots_);
  roots_.clear();
  for (auto& o : roots) destroyNow(o.get());
  roots_.clear();
  pressed_.reset();
  toDestroy_.clear();
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const Delayed& d) { return d.object.expired() || d.object.lock()->destroyed(); }),
                 delayed_.end());
  tweens.dropDestroyed();
}

namespace {
struct PendingFields {
  std::shared_ptr<Component> component;
  const ComponentDef* def;
  std::string object;
};
}  // namespace

// Builds an object and its children from a definition; fields that name
// other objects are filled once the whole batch exists.
static GameObject* buildObject(Engine& e, const ObjectDef& d, GameObject* parent,
                               std::vector<PendingFields>& pending) {
  GameObject* o = e.create(d.name, parent);
  o->setDef(&d);
  o->setTag(d.tag);
  o->setLocalPosition(d.position);
  o->setLocalEuler(d.rotation);
  o->setLocalScale(d.scale);
  o->setActive(d.active);
  if (d.sprite || d.hasAnimator) {
    auto* r = o->addComponent<SpriteRenderer>();
    if (d.sprite) r->setSprite(*d.sprite);
    r->setOrder(d.order);
    r->setColor(d.color);
    r->flipX = d.flipX;
    r->cutsFrom = d.cutsFrom;
  }
  if (d.collider) {
    auto* c = o->addComponent<BoxCollider>();
    c->size = d.collider->size;
    c->offset = d.collider->offset;
    c->setEnabled(d.collider->enabled);
  }
  if (d.button) {
    auto* b = o->addComponent<Button>();
    b->interactable = d.button->interactable;
    b->onClick = d.button->onClick;
    b->pressDown = d.button->pressDown;
  }
  if (d.hasAnimator) {
    auto* a = o->addComponent<SpriteAnimator>();
    for (auto& c : d.animatorClips) a->addClip(c);
    if (d.animatorDefault) a->setDefaultClip(*d.animatorDefault);
  }
  if (d.keyframes) {
    auto* k = o->addComponent<KeyframeAnimation>();
    k->clips = d.keyframes->clips;
    k->clip = d.keyframes->clip;
    k->setEnabled(d.keyframesEnabled);
  }
  if (d.audio) {
    auto* a = o->addComponent<AudioSource>();
    a->sound = d.audio->sound;
    a->loop = d.audio->loop;
    a->volume = d.audio->volume;
    a->playOnStart = d.audio->playOnStart;
  }
  if (d.particles) {
    auto* p = o->addComponent<ParticleSystem>();
    p->preset = d.particles->preset;
    p->playOnStart = d.particles->playOnStart;
  }
  for (auto& cd : d.components) {
    const TypeInfo* t = Registry::global().find(cd.type);
    auto c = t->create();
    c->setEnabled(cd.enabled);
    o->attach(c);
    pending.push_back({c, &cd, d.name});
  }
  for (auto& child : d.children) buildObject(e, child, o, pending);
  return o;
}

static std::string fillFields(std::vector<PendingFields>& pending, const LoadContext& ctx,
                              const std::string& file) {
  for (auto& p : pending) {
    const TypeInfo* t = Registry::global().find(p.def->type);
    for (auto& [k, v] : p.def->fields.items()) {
      try {
        t->field(k)->set(*p.component, v, ctx);
      } catch (const std::exception& ex) {
        return file + ": object \"" + p.object + "\": field \"" + p.def->type + "." + k + "\": " + ex.what();
      }
    }
  }
  return {};
}

std::string Engine::instantiateScene(const SceneDef& def) {
  std::vector<PendingFields> pending;
  std::vector<GameObject*> made;
  for (auto& od : def.objects) {
    if (od.unique) {
      bool already = false;
      for (auto& k : kept_) already = already || (k->name() == od.name && !k->destroyed());
      if (already) continue;
    }
    made.push_back(buildObject(*this, od, nullptr, pending));
  }
  const SceneDef* d = &def;
  LoadContext ctx{[this](const std::string& n) -> std::shared_ptr<GameObject> {
                    GameObject* o = findAny(n);
                    return o ? o->shared_from_this() : nullptr;
                  },
                  [d](const std::string& n) -> TemplateRef {
                    auto it = d->templates.find(n);
                    return it == d->templates.end() ? nullptr : &it->second;
                  }};
  std::string err = fillFields(pending, ctx, def.file);
  if (!err.empty()) log.error(err);
  return err;
}

GameObject* Engine::create(const std::string& name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(name);
  o->engine_ = this;
  o->serial_ = nextSerial_++;
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  return o.get();
}

GameObject* Engine::instantiate(const ObjectDef& def, Vec3 position, GameObject* parent) {
  std::vector<PendingFields> pending;
  GameObject* o = buildObject(*this, def, parent, pending);
  o->setPosition(position);
  o->setEuler({0, 0, 0});
  LoadContext ctx{[this](const std::string& n) -> std::shared_ptr<GameObject> {
                    GameObject* f = findAny(n);
                    return f ? f->shared_from_this() : nullptr;
                  },
                  [this](const std::string& n) -> TemplateRef {
                    for (auto& [_, s] : sceneDefs_)
                      if (auto it = s->templates.find(n); it != s->templates.end()) return &it->second;
                    return nullptr;
                  }};
  if (auto err = fillFields(pending, ctx, "copy of \"" + def.name + "\""); !err.empty()) log.error(err);
  return o;
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, GameObject* parent) {
  if (!original.def()) {
    GameObject* o = create(original.name(), parent);
    o->setPosition(position);
    return o;
  }
  GameObject* o = instantiate(*original.def(), position, parent);
  o->setLocalScale(original.localScale());
  if (auto* src = original.get<SpriteRenderer>())
    if (auto* dst = o->get<SpriteRenderer>()) {
      if (!src->sprite().empty()) dst->setSprite(src->sprite());
      dst->setColor(src->color());
      dst->setOrder(src->order());
    }
  return o;
}

Component* Engine::addComponent(GameObject* o, const std::string& type) {
  const TypeInfo* t = Registry::global().find(type);
  if (!t || !o) {
    log.error("Cannot add component \"" + type + "\"");
    return nullptr;
  }
  auto c = t->create();
  o->attach(c);
  return c.get();
}

void Engine::destroy(GameObject* o, float delay) {
  if (!o || o->destroyed()) return;
  if (delay > 0)
    delayed_.push_back({o->weak_from_this(), time_ + delay});
  else
    toDestroy_.push_back(o->weak_from_this());
}

void Engine::destroyNow(GameObject* o) { destroyTree(o, nullptr); }

// The children of a dying object are not searched for in its list of
// children one by one (quadratic in them): the list goes as a whole.
void Engine::destroyTree(GameObject* o, GameObject* dyingParent) {
  if (!o || o->destroyed()) return;
  auto keep = o->shared_from_this();
  for (auto& c : std::vector<std::shared_ptr<GameObject>>(o->children_)) destroyTree(c.get(), o);
  for (auto& c : o->components_) c->onDestroy();
  o->markDestroyed();
  if (o->parent_ && o->parent_ == dyingParent) {
    o->parent_ = nullptr;
  } else if (o->parent_) {
    o->detachFromParent();
  } else {
    for (auto* list : {&roots_, &kept_})
      list->erase(std::remove_if(list->begin(), list->end(), [o](auto& r) { return r.get() == o; }), list->end());
  }
  o->children_.clear();
  // Breaks the object <-> component cycle; components that callbacks still
  // hold keep the object's memory until they are released.
  for (auto& c : o->components_) c->removed_ = true;
  o->components_.clear();
  typedStale_ = true;
  if (pressed_.get() == o) pressed_.reset();
}

void Engine::keepAcrossLoads(GameObject* o) {
  if (!o || o->destroyed()) return;
  if (o->parent_) o->setParent(nullptr);
  auto it = std::find_if(roots_.begin(), roots_.end(), [o](auto& r) { return r.get() == o; });
  if (it == roots_.end()) return;  // already kept
  kept_.push_back(*it);
  roots_.erase(it);
  o->keep_ = true;
  noteComponentsChanged();  // the kept objects come last in scene order
}

namespace {
// Depth-first, stopping at the first match; inactive subtrees are skipped.
GameObject* findActive(const std::vector<std::shared_ptr<GameObject>>& list, const std::string& name) {
  for (auto& o : list) {
    if (o->destroyed() || !o->activeSelf()) continue;
    if (o->name() == name) return o.get();
    if (GameObject* f = findActive(o->children(), name)) return f;
  }
  return nullptr;
}
}  // namespace

GameObject* Engine::find(const std::string& name) const {
  if (GameObject* f = findActive(roots_, name)) return f;
  return findActive(kept_, name);
}

GameObject* Engine::findAny(const std::string& name) const {
  GameObject* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!found && o.name() == name) found = &o;
  }, true);
  return found;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!found && o.tag() == tag) found = &o;
  });
  return found;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  forEachObject([&](GameObject& o) {
    if (o.tag() == tag) out.push_back(&o);
  });
  return out;
}

bool Engine::invoke(GameObject* target, const std::string& op, std::optional<int> arg) {
  if (!target || target->destroyed()) {
    log.error("No object to call \"" + op + "\" on");
    return false;
  }
  for (auto& c : std::vector<std::shared_ptr<Component>>(target->components())) {
    if (c->removed()) continue;
    const TypeInfo* t = Registry::global().find(c->typeName());
    if (const OpInfo* info = t ? t->op(op) : nullptr) {
      info->call(*c, arg);
      return true;
    }
  }
  log.error("No operation \"" + op + "\" on \"" + target->name() + "\"");
  return false;
}

bool Engine::invoke(const OpCall& call, GameObject* self) {
  GameObject* target = call.target.empty() ? self : findAny(call.target);
  if (!target) {
    log.error("No object \"" + call.target + "\" to call \"" + call.op + "\" on");
    return false;
  }
  return invoke(target, call.op, call.arg);
}

bool Engine::invokeOnType(const std::string& type, const std::string& op, std::optional<int> arg) {
  GameObject* target = nullptr;
  forEachObject([&](GameObject& o) {
    if (!target && o.getNamed(type)) target = &o;
  }, true);
  if (!target) {
    log.error("No component \"" + type + "\" to call \"" + op + "\" on");
    return false;
  }
  for (auto& c : std::vector<std::shared_ptr<Component>>(target->components())) {
    if (c->removed() || type != c->typeName()) continue;
    const TypeInfo* t = Registry::global().find(type);
    if (const OpInfo* info = t ? t->op(op) : nullptr) {
      info->call(*c, arg);
      return true;
    }
  }
  log.error("No operation \"" + op + "\" on component \"" + type + "\"");
  return false;
}

// --- the frame --------------------------------------------------------------------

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
}  // namespace

GameObject* Engine::hitTest(Vec2 screen) const {
  Vec3 w = camera.screenToWorld({screen.x, screen.y, 0});
  GameObject* best = nullptr;
  HitKey bestKey{};
  forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    Bounds b;
    bool hittable = false;
    if (auto* c = o.get<BoxCollider>(); c && c->enabled()) {
      b = c->bounds();
      hittable = true;
    } else if (o.get<Button>()) {
      if (auto* r = o.get<SpriteRenderer>()) b = r->bounds(), hittable = true;
    }
    if (!hittable) return;
    Vec3 s = b.size();
    if (s.x <= 0 || s.y <= 0 || !b.contains(w.x, w.y)) return;
    auto* r = o.get<SpriteRenderer>();
    HitKey k{r ? r->order() : 0, o.position().z, o.serial()};
    if (!best || above(k, bestKey)) best = &o, bestKey = k;
  });
  return best;
}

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
    pressed_ = hit ? hit->shared_from_this() : nullptr;
    call(pressed_, &Component::onPointerDown);
  } else if (input.pointerHeld()) {
    call(pressed_, &Component::onPointerDrag);
  }
  if (input.pointerUp()) {
    auto p = std::move(pressed_);
    pressed_.reset();
    call(p, &Component::onPointerUp);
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

namespace {
template <class T, class Lists>
void put(Lists& lists, Component* c) {
  std::get<std::vector<T*>>(lists).push_back(static_cast<T*>(c));
}
}  // namespace

void Engine::refreshTyped() const {
  if (!typedStale_ || frozen_) return;
  typedStale_ = false;
  std::apply([](auto&... lists) { (lists.clear(), ...); }, typed_);
  behaviours_.clear();
  auto sort = [this](GameObject& o) {
    for (auto& c : o.components()) {
      if (c->removed()) continue;
      Component* p = c.get();
      switch (p->kind()) {
        case ComponentKind::Behaviour: behaviours_.push_back(p); break;
        case ComponentKind::SpriteRenderer: put<SpriteRenderer>(typed_, p); break;
        case ComponentKind::BoxCollider: put<BoxCollider>(typed_, p); break;
        case ComponentKind::Button: put<Button>(typed_, p); break;
        case ComponentKind::SpriteAnimator: put<SpriteAnimator>(typed_, p); break;
        case ComponentKind::KeyframeAnimation: put<KeyframeAnimation>(typed_, p); break;
        case ComponentKind::AudioSource: put<AudioSource>(typed_, p); break;
        case ComponentKind::ParticleSystem: put<ParticleSystem>(typed_, p); break;
      }
    }
  };
  forEachObject(sort, true);
}

void Engine::endOfFrame() {
  applyDestroys();
  if (pendingLoad_) {
    int index = *pendingLoad_;
    pendingLoad_.reset();
    loadScene(index);
  }
}

void Engine::applyDestroys() {
  for (auto& d : delayed_)
    if (auto o = d.object.lock(); o && d.at <= time_ + 1e-6) toDestroy_.push_back(d.object);
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [this](const Delayed& d) { return d.object.expired() || d.at <= time_ + 1e-6; }),
                 delayed_.end());
  auto doomed = std::move(toDestroy_);
  toDestroy_.clear();
  for (auto& w : doomed)
    if (auto o = w.lock()) destroyNow(o.get());
  // Removed components leave their objects now.
  if (componentsRemoved_) {
    componentsRemoved_ = false;
    forEachObject([](GameObject& o) {
      auto& list = o.components_;
      list.erase(std::remove_if(list.begin(), list.end(), [](auto& c) { return c->removed(); }), list.end());
    }, true);
  }
  tweens.dropDestroyed();
}

// A pressed button squashes what it draws, its children too, about its own
// position; only the drawing, so hit tests and scripts see the real object.
void Engine::squashPressed(const GameObject& o, Vec3 corners[4]) const {
  for (const GameObject* p = &o; p; p = p->parent()) {
    const Button* b = p->get<Button>();
    if (!b) continue;
    Vec2 k = b->squash(time_);
    if (k.x == 1 && k.y == 1) return;
    Vec3 c = p->position();
    for (int i = 0; i < 4; ++i)
      corners[i] = {c.x + (corners[i].x - c.x) * k.x, c.y + (corners[i].y - c.y) * k.y, corners[i].z};
    return;
  }
}

void Engine::drawList(std::vector<Drawable>& out, std::vector<ParticleDraw>* particles) const {
  out.clear();
  each<SpriteRenderer>([&](const SpriteRenderer& r) {
    if (r.sprite().empty() || r.color().a <= 0) return;
    const GameObject& o = *r.gameObject();
    Drawable d{&o, &r, {}, r.color(), r.order(), o.position().z};
    r.corners(d.corners);
    squashPressed(o, d.corners);
    Bounds b{d.corners[0], d.corners[0]};
    for (auto& p : d.corners) b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), 0},
                              b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), 0};
    if (b.max.x - b.min.x <= 1e-6f || b.max.y - b.min.y <= 1e-6f) return;
    out.push_back(d);
  });
  if (particles)
    each<ParticleSystem>([&](const ParticleSystem& p) {
      if (p.particles().empty()) return;
      if (auto it = particlePresets.find(p.preset); it != particlePresets.end())
        particles->push_back({&p, &it->second, 50});
    });
  std::stable_sort(out.begin(), out.end(), [](const Drawable& a, const Drawable& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.object->serial() < b.object->serial();
  });
}

// --- re-parenting lives here because it touches the engine's root lists --------

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parent_ || newParent == this) return;
  // Under one of its own descendants the object would be its own ancestor,
  // and every walk up the tree would never end.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      if (engine_) engine_->log.error("\"" + name() + "\" cannot be put under \"" + newParent->name() + "\", which is inside it");
      return;
    }
  Vec3 wp = position(), we = euler(), ws = lossyScale();
  auto self = shared_from_this();
  if (parent_) {
    detachFromParent();
  } else if (engine_) {
    for (auto* list : {&engine_->roots_, &engine_->kept_})
      list->erase(std::remove_if(list->begin(), list->end(), [this](auto& r) { return r.get() == this; }),
                  list->end());
  }
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(self);
  } else if (engine_) {
    (keep_ ? engine_->kept_ : engine_->roots_).push_back(self);
  }
  if (engine_) engine_->noteComponentsChanged();  // scene order and activity changed
  if (keepWorld) {
    setPosition(wp);
    setEuler(we);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    setLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
  }
}

}  // namespace platform
