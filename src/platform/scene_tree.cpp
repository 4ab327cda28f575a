// The scene tree: the loaded scene's roots and the objects kept across
// loads, lookups by name and tag, destroys and re-parenting, and the lists of
// components by type kept from it.
#include "platform/engine.h"

#include <algorithm>

namespace platform {

// The shared pointer in the parent's children or in roots_ owns the object. byName_ holds plain
// pointers, so an object must be taken out of it with unindex before its memory goes.
GameObject* Engine::create(const std::string& name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(name);
  o->engine_ = this;
  o->serial_ = nextSerial_++;
  byName_[name].push_back(o.get());
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  return o.get();
}

GameObject* Engine::createSprite(const std::string& name, GameObject* parent, const std::string& sprite, int order,
                                 Vec3 local, Vec3 scale) {
  GameObject* o = create(name, parent);
  o->setLocalPosition(local);
  o->setLocalScale(scale);
  auto* r = o->addComponent<SpriteRenderer>();
  r->setSprite(sprite);
  r->setOrder(order);
  return o;
}

// Only queues the object; applyDestroys does the work. With a delay of 0.5 at time 2 it falls due
// at 2.5. The queues hold weak pointers, so an object that goes earlier, or is queued twice, does
// no harm.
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
  // Leaving its list below may release the last owner, yet the object is still used after that.
  auto keep = o->shared_from_this();
  // A copy is walked because onDestroy callbacks may change the list. Children go first, so a
  // parent's onDestroy runs after theirs.
  for (auto& c : std::vector<std::shared_ptr<GameObject>>(o->children_)) destroyTree(c.get(), o);
  // Called before the object is marked and unindexed, so that callbacks still see it with its
  // parent, name and components.
  for (auto& c : o->components_) c->onDestroy();
  o->markDestroyed();
  unindex(o, o->name());
  // The parent is compared rather than assumed: a child that a callback has moved elsewhere is
  // detached from its new parent in the usual way.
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

// Moves the object, with all its children, from roots_ to kept_, which unloadScene does not
// destroy. A child is made a root first. If it had been kept before, setParent has already put it
// back in kept_, and the search in roots_ finds nothing.
void Engine::keepAcrossLoads(GameObject* o) {
  if (!o || o->destroyed()) return;
  if (o->parent_) o->setParent(nullptr);
  auto it = std::find_if(roots_.begin(), roots_.end(), [o](auto& r) { return r.get() == o; });
  if (it == roots_.end()) return;  // already kept
  // Copied before the erase, which would otherwise drop the owner and leave the iterator invalid.
  kept_.push_back(*it);
  roots_.erase(it);
  o->keep_ = true;
  noteComponentsChanged();  // the kept objects come last in scene order
}

// Call it once the object carries its new name; the old one is needed to find its former index
// entry.
void Engine::renamed(GameObject* o, const std::string& old) {
  unindex(o, old);
  byName_[o->name()].push_back(o);
}

// Entries left empty are removed, so the index does not grow with names no longer in use. An
// unknown name changes nothing.
void Engine::unindex(GameObject* o, const std::string& name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return;
  std::erase(it->second, o);
  if (it->second.empty()) byName_.erase(it);
}

// Climbs to the topmost ancestor and looks for it in the two root lists. While unloadScene
// destroys the old roots they are in neither, so lookups by name no longer find their objects.
bool Engine::inScene(const GameObject* o) const {
  while (o->parent_) o = o->parent_;
  for (auto* list : {&roots_, &kept_})
    for (auto& r : *list)
      if (r.get() == o) return true;
  return false;
}

// Scene order is parents before their children, siblings as listed, and kept roots after the
// scene's own. The deeper object is lifted to the other's level, then both climb until they share
// a parent and their ranks there decide. With depths 3 and 1, the first climbs two steps. An
// object does not come before itself.
bool Engine::comesFirst(const GameObject* a, const GameObject* b) const {
  auto depth = [](const GameObject* o) {
    int d = 0;
    for (; o->parent_; o = o->parent_) ++d;
    return d;
  };
  const int da = depth(a), db = depth(b);
  for (int d = da; d > db; --d) a = a->parent_;
  for (int d = db; d > da; --d) b = b->parent_;
  if (a == b) return da < db;  // an ancestor comes before what lies inside it
  while (a->parent_ != b->parent_) a = a->parent_, b = b->parent_;
  auto rank = [](const std::vector<std::shared_ptr<GameObject>>& list, const GameObject* x) {
    return size_t(std::find_if(list.begin(), list.end(), [x](auto& p) { return p.get() == x; }) - list.begin());
  };
  if (const GameObject* p = a->parent_) return rank(p->children_, a) < rank(p->children_, b);
  // Kept roots are counted on from the scene's roots: with four of those, the first kept one ranks
  // 4.
  auto top = [&](const GameObject* r) { return r->keep_ ? roots_.size() + rank(kept_, r) : rank(roots_, r); };
  return top(a) < top(b);
}

// The index lists objects in the order they were created or renamed, which need not be scene
// order, so objects sharing a name are compared with comesFirst.
GameObject* Engine::lookUp(const std::string& name, bool includeInactive) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  GameObject* best = nullptr;
  for (GameObject* o : it->second) {
    if (o->destroyed() || !(includeInactive || o->activeInHierarchy()) || !inScene(o)) continue;
    if (!best || comesFirst(o, best)) best = o;
  }
  return best;
}

GameObject* Engine::find(const std::string& name) const { return lookUp(name, false); }

GameObject* Engine::findAny(const std::string& name) const { return lookUp(name, true); }

GameObject* Engine::findWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  forEachObject([&](GameObject& o) {
    // The walk goes on after a match, so the first one must be guarded against later ones.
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

void Engine::applyDestroys() {
  // The small tolerance lets an entry go that misses its time only by rounding. The test below has
  // to be the same, or an entry would be dropped without being destroyed or be queued again.
  for (auto& d : delayed_)
    if (auto o = d.object.lock(); o && d.at <= time_ + 1e-6) toDestroy_.push_back(d.object);
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [this](const Delayed& d) { return d.object.expired() || d.at <= time_ + 1e-6; }),
                 delayed_.end());
  // Callbacks may call destroy while this list is walked. Their objects go into the emptied queue
  // and wait for the next call.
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

namespace {
// The cast is unchecked, so the caller must have matched kind() to T first.
template <class T, class Lists>
void put(Lists& lists, Component* c) {
  std::get<std::vector<T*>>(lists).push_back(static_cast<T*>(c));
}
}  // namespace

// Rebuilds the lists in one walk, and only when something has made them stale. While frozen_ is
// set they stay as they are and the stale mark remains, so the rebuild happens on a later call.
void Engine::refreshTyped() const {
  if (!typedStale_ || frozen_) return;
  typedStale_ = false;
  std::apply([](auto&... lists) { (lists.clear(), ...); }, typed_);
  behaviours_.clear();
  auto sort = [this](GameObject& o) {
    for (auto& c : o.components()) {
      // Removed components stay in their object's list until applyDestroys.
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

// Re-parenting moves an object between the engine's root lists.

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parent_ || newParent == this) return;
  // Under one of its own descendants the object would be its own ancestor,
  // and every walk up the tree would never end.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      if (engine_) engine_->log.error("\"" + name() + "\" cannot be put under \"" + newParent->name() + "\", which is inside it");
      return;
    }
  // Read before the move, because afterwards the same calls would answer relative to the new
  // parent.
  Vec3 wp = position(), we = euler(), ws = lossyScale();
  // Keeps the object alive between leaving one list and entering the next.
  auto self = shared_from_this();
  if (parent_) {
    detachFromParent();
  } else if (engine_) {
    for (auto* list : {&engine_->roots_, &engine_->kept_})
      list->erase(std::remove_if(list->begin(), list->end(), [this](auto& r) { return r.get() == this; }),
                  list->end());
  }
  // The object becomes the last child of its new parent. Without a parent, keep_ chooses the root
  // list, so a kept object that was under a parent returns to kept_.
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
    // The local scale is the old world scale divided by the parent's: 2 under a parent of 4
    // becomes 0.5. On an axis where the parent's scale is zero, the world scale is used undivided.
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    setLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
  }
}

}  // namespace platform
