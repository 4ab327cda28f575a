// Reading a scene file (checked once, then kept) and building its objects,
// or copies of one of them.
#include "platform/engine.h"

#include <algorithm>
#include <functional>
#include <set>

#include "platform/scene_data.h"

namespace platform {

// Each scene is read and checked once, then served from sceneDefs_. Only a definition that also
// passed sceneCheck is stored, so a scene that failed is read again on the next request. Null
// means failure.
std::shared_ptr<SceneDef> Engine::readScene(int index, std::string& error) {
  if (auto it = sceneDefs_.find(index); it != sceneDefs_.end()) return it->second;
  const SceneEntry* entry = nullptr;
  // The loop has no early exit, so of two rows with the same index the later one is used.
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
  ctx.library = library_.get();
  // A scene's fields may name objects that live on from an earlier scene, so the names of the kept
  // objects are given to the check as well as those in the file.
  auto external = [&](GameObject& o) { ctx.externalObjects.push_back(o.name()); };
  walk(kept_, true, external);
  auto def = loadSceneFile(dataDir_ + "/scenes/" + entry->file, "assets/scenes/" + entry->file, ctx, error);
  // The check is optional. Any text it returns rejects the scene before it reaches the cache.
  if (def && sceneCheck) {
    error = sceneCheck(index, *def);
    if (!error.empty()) return nullptr;
  }
  // Objects built from the definition are given the addresses of its ObjectDefs, and template
  // references point into its map, so the entry has to outlive them.
  if (def) sceneDefs_[index] = def;
  return def;
}

// The definition is read before anything is unloaded, so a scene that cannot be read leaves the
// running one untouched. An error from filling fields is returned too, but by then the new scene
// is already in place. An empty string means success.
std::string Engine::loadScene(int index) {
  std::string error;
  auto def = readScene(index, error);
  if (!def) {
    log.error("Scene " + std::to_string(index) + " not loaded: " + error);
    return error;
  }
  // The old scene has to go before the new one is built: fields are resolved by name, and an old
  // object of the same name could be found instead.
  unloadScene();
  scene_ = index;
  upcoming_.clear();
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

// Works from the definition alone, without building objects or changing the current sprite scope.
// Each path is listed once, in the order it is first met. A scene that cannot be read gives an
// empty list, and its error text is dropped.
std::vector<std::string> Engine::scenePictures(int index) {
  std::string error;
  auto def = readScene(index, error);
  if (!def) return {};
  std::set<std::string> seen;
  std::vector<std::string> out;
  auto want = [&](const std::string& name) {
    // Names that are no sprite are passed over, which is what lets every string of a component be
    // tried. Sprites that share an image add its path once.
    if (const SpriteInfo* info = sprites.find(name, def->spriteScope))
      if (std::string path = generatedDir_ + "/" + info->image; seen.insert(path).second) out.push_back(path);
  };
  // A component's fields name sprites as plain strings (a placer's
  // pictures, a pager's pages): any string that is a sprite's name counts.
  std::function<void(const nlohmann::json&)> strings = [&](const nlohmann::json& j) {
    // Arrays and objects are searched to any depth by their values; keys are not tried, and
    // numbers, booleans and nulls end the search.
    if (j.is_string())
      want(j.get_ref<const std::string&>());
    else if (j.is_structured())
      for (auto& v : j) strings(v);
  };
  std::function<void(const ObjectDef&)> visit = [&](const ObjectDef& o) {
    if (o.sprite) want(*o.sprite);
    for (auto& clip : o.animatorClips)
      for (auto& f : clip.frames) want(f);
    if (o.particles)
      if (auto it = particlePresets.find(o.particles->preset); it != particlePresets.end()) want(it->second.sprite);
    for (auto& c : o.components) strings(c.fields);
    for (auto& child : o.children) visit(child);
  };
  for (auto& o : def->objects) visit(o);
  // Templates are not in the scene at its start, but copies of them may appear while it runs.
  for (auto& [_, t] : def->templates) visit(t);
  return out;
}

void Engine::unloadScene() {
  ++loads_;
  // Taken out of the list first: each root would otherwise be searched for
  // in it, which made unloading quadratic in the scene's roots.
  auto roots = std::move(roots_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  roots_.clear();
  for (auto& o : roots) destroyNow(o.get());
  roots_.clear();
  pressed_.reset();
  toDestroy_.clear();
  // Delayed destroys of kept objects stay in force. A destroyed object may still be held by a
  // callback, so expired() alone would not find it.
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const Delayed& d) { return d.object.expired() || d.object.lock()->destroyed(); }),
                 delayed_.end());
  tweens.dropDestroyed();
}

namespace {
// A component whose fields are still to be set. The definition must stay where it is until
// fillFields has run; the object's name serves only the error message.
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
  // Remembered so that instantiate can later build a copy of this object from the same definition.
  o->setDef(&d);
  o->setTag(d.tag);
  o->setLocalPosition(d.position);
  o->setLocalEuler(d.rotation);
  o->setLocalScale(d.scale);
  o->setActive(d.active);
  // An object with an animator gets a renderer even when it names no sprite of its own; its sprite
  // is then left unset here.
  if (d.sprite || d.hasAnimator) {
    auto* r = o->addComponent<SpriteRenderer>();
    if (d.sprite) r->setSprite(*d.sprite);
    r->setOrder(d.order);
    r->setColor(d.color);
    r->flipX = d.flipX;
    r->cutsFrom = d.cutsFrom;
    r->onlyOver = d.onlyOver;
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
  // Children come after their parent's own components, so fillFields also sets the parent's fields
  // first.
  for (auto& child : d.children) buildObject(e, child, o, pending);
  return o;
}

// Stops at the first field that fails: those set before it keep their values, and the rest of the
// batch stays as created. The message names the place, as in: copy of "Coin": object "Coin": field
// "Mover.speed": and the reason.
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
    // A unique object that is still alive among the kept ones is not built again, nor are its
    // children. The match is by name, and the kept object goes on with its present state.
    if (od.unique) {
      bool already = false;
      for (auto& k : kept_) already = already || (k->name() == od.name && !k->destroyed());
      if (already) continue;
    }
    made.push_back(buildObject(*this, od, nullptr, pending));
  }
  const SceneDef* d = &def;
  // Inactive and kept objects can be named too. Where several share a name, the first in scene
  // order is taken.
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

// The given world position and a zero rotation replace those of the definition, while its scale
// stays. If a field cannot be filled, the error is logged and the copy is still returned.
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
                    // The definition does not say which scene it came from, so the templates of
                    // all scenes read so far are searched and the first match is taken.
                    for (auto& [_, s] : sceneDefs_)
                      if (auto it = s->templates.find(n); it != s->templates.end()) return &it->second;
                    return nullptr;
                  }};
  if (auto err = fillFields(pending, ctx, "copy of \"" + def.name + "\""); !err.empty()) log.error(err);
  return o;
}

// The copy is built from the definition, not from the live object: only the scale, sprite, colour
// and order of the original itself are carried over, and children come out as defined. An object
// without a definition yields a bare object with its name and no components.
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
      // An original with no sprite at the moment leaves the copy with the one from its definition.
      if (!src->sprite().empty()) dst->setSprite(src->sprite());
      dst->setColor(src->color());
      dst->setOrder(src->order());
    }
  return o;
}

// The component keeps the values it was created with, since no fields are filled here. The
// returned pointer does not own it; an unknown type or a null object is logged and gives null.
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

}  // namespace platform
