/*
 * Sets up and tears down the engine's services, takes in the catalogues, and calls operations on
 * components by name. The named calls all end in the type registry: a target object is chosen
 * first, then the first of its live components whose type declares the operation runs it. Failures
 * are logged and returned as false.
 */
#include "platform/engine.h"

#include "platform/data_files.h"
#include "platform/scene_data.h"

namespace platform {

namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine(std::string dataDir, std::string generatedDir)
    : dataDir_(std::move(dataDir)), generatedDir_(std::move(generatedDir)),
      store_(std::make_unique<KvStore>()), album_(std::make_unique<PhotoAlbum>(&log)) {
  g_current = this;
  system.setLog(&log);
}

Engine::~Engine() {
  // Each list is emptied before its objects are destroyed, so code run by destroyNow can change it
  // without upsetting this loop; the clears below drop what was added meanwhile.
  for (auto* list : {&roots_, &kept_}) {
    auto objects = std::move(*list);
    list->clear();
    for (auto& o : objects) destroyNow(o.get());
  }
  roots_.clear();
  kept_.clear();
  tweens.clear();
  // An engine made later stays current when an older one goes.
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() { return *g_current; }

// A xorshift step; a state of 0 would stay 0 for good, which is why seed() turns 0 into 1. The low
// 24 bits fit a float exactly, so the result stays below 1.
float Engine::random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return float(rng_ & 0xFFFFFF) / float(0x1000000);
}

std::string Engine::loadCatalogues() {
  Catalogues c;
  std::string err = readCatalogues(dataDir_, generatedDir_, c);
  // On an error nothing is taken and the present catalogues stay.
  if (err.empty()) useCatalogues(std::move(c));
  return err;
}

void Engine::playOwnSound(const char* object, const char* sound) {
  GameObject* o = findAny(object);
  if (!o) {
    o = create(object);
    keepAcrossLoads(o);
    // Set only when the object is made: a later call with the same `object` plays this sound,
    // whatever `sound` it passes.
    o->addComponent<AudioSource>()->sound = sound;
  }
  if (auto* a = o->get<AudioSource>()) a->play();
}

void Engine::useCatalogues(Catalogues c) {
  sprites = std::move(c.sprites);
  catalogue_ = std::move(c.scenes);
  particlePresets = std::move(c.particlePresets);
  soundLengths = std::move(c.soundLengths);
  soundFiles = std::move(c.soundFiles);
  config = std::move(c.config);
  library_ = std::move(c.library);
}

// --- named operations ------------------------------------------------------------

bool Engine::invoke(GameObject* target, const std::string& op, std::optional<int> arg) {
  if (!target || target->destroyed()) {
    log.error("No object to call \"" + op + "\" on");
    return false;
  }
  // Walks a copy, as the operation may add or remove components; the shared pointers keep each one
  // alive through its call.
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
  // Settles on the first object with the type, inactive ones included; if the operation is missing
  // there, no other object is tried.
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

}  // namespace platform
