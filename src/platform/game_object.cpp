#include "platform/game_object.h"

#include "platform/engine.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Changes smaller than these cannot be seen (well under a pixel at the
// game's 96 px per unit), so they do not count as a change of the transform.
// Without the floor an animation that converges (a spoon easing upright)
// would count as moving for seconds after the player stopped.
constexpr float kPosEpsilon = 1e-3f;
constexpr float kRotEpsilon = 0.05f;
constexpr float kScaleEpsilon = 1e-3f;

bool differs(Vec3 a, Vec3 b, float eps) {
  return std::fabs(a.x - b.x) > eps || std::fabs(a.y - b.y) > eps || std::fabs(a.z - b.z) > eps;
}
bool anglesDiffer(Vec3 a, Vec3 b) {
  return std::fabs(deltaDegrees(a.x, b.x)) > kRotEpsilon ||
         std::fabs(deltaDegrees(a.y, b.y)) > kRotEpsilon ||
         std::fabs(deltaDegrees(a.z, b.z)) > kRotEpsilon;
}
}  // namespace

// --- handles -------------------------------------------------------------------

namespace detail {
namespace {
HandleSlot g_emptySlot{nullptr, 0};
}
HandleSlot* g_handleSlots = &g_emptySlot;
}  // namespace detail

namespace {
// Never freed: objects destroyed during static teardown still find it.
struct HandleTable {
  std::vector<detail::HandleSlot> slots{{nullptr, 0}};
  std::vector<uint32_t> free;
};
HandleTable& handleTable() {
  static HandleTable* t = new HandleTable;
  return *t;
}
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  HandleTable& t = handleTable();
  uint32_t index;
  if (t.free.empty()) {
    index = uint32_t(t.slots.size());
    t.slots.push_back({nullptr, 1});
    detail::g_handleSlots = t.slots.data();
  } else {
    index = t.free.back();
    t.free.pop_back();
  }
  t.slots[index].object = this;
  handle_.index_ = index;
  handle_.generation_ = t.slots[index].generation;
}

GameObject::~GameObject() { releaseHandle(); }

void GameObject::releaseHandle() {
  if (!handle_.index_) return;
  HandleTable& t = handleTable();
  detail::HandleSlot& s = t.slots[handle_.index_];
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;  // 0 is the empty handle's
  t.free.push_back(handle_.index_);
  handle_ = {};
}

void GameObject::setName(std::string n) {
  if (n == name_) return;
  std::string old = std::move(name_);
  name_ = std::move(n);
  if (engine_ && !destroyed_) engine_->renamed(this, old);
}

void GameObject::markDestroyed() {
  destroyed_ = true;
  releaseHandle();
}

// --- hierarchy and transform ------------------------------------------------------

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

void GameObject::setActive(bool on) {
  if (on && !active_ && engine_) engine_->noteStartsPending();
  active_ = on;
}

void GameObject::markChanged() {
  changed_ = true;
  for (auto& c : children_) c->markChanged();
}

void GameObject::setLocalPosition(Vec3 p) {
  if (differs(p, localPos_, kPosEpsilon)) markChanged();
  localPos_ = p;
}
void GameObject::setLocalX(float x) {
  if (std::fabs(x - localPos_.x) > kPosEpsilon) markChanged();
  localPos_.x = x;
}
void GameObject::setLocalY(float y) {
  if (std::fabs(y - localPos_.y) > kPosEpsilon) markChanged();
  localPos_.y = y;
}
void GameObject::setLocalEuler(Vec3 d) {
  if (anglesDiffer(d, localEuler_)) markChanged();
  localEuler_ = d;
}
void GameObject::setLocalScale(Vec3 s) {
  if (differs(s, localScale_, kScaleEpsilon)) markChanged();
  localScale_ = s;
}

Vec3 GameObject::localToWorld(Vec3 p) const {
  for (const GameObject* o = this; o; o = o->parent_)
    p = Quat::fromEuler(o->localEuler_).rotate(p * o->localScale_) + o->localPos_;
  return p;
}

Vec3 GameObject::worldToLocal(Vec3 p) const {
  // Undo the chain from the root down to this object (recursion instead of a
  // list: this runs for every move of a child object, every frame).
  if (parent_) p = parent_->worldToLocal(p);
  p = Quat::fromEuler(localEuler_).conjugate().rotate(p - localPos_);
  Vec3 s = localScale_;
  return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

Vec3 GameObject::position() const {
  return parent_ ? parent_->localToWorld(localPos_) : localPos_;
}

void GameObject::setPosition(Vec3 world) {
  setLocalPosition(parent_ ? parent_->worldToLocal(world) : world);
}

Quat GameObject::worldRotation() const {
  Quat q = Quat::fromEuler(localEuler_);
  for (const GameObject* o = parent_; o; o = o->parent_) q = Quat::fromEuler(o->localEuler_) * q;
  return q;
}

Vec3 GameObject::euler() const {
  if (!parent_ || parent_->worldRotation().w > 0.999999f) {
    // The common case (no rotated parent): report the stored angles as they
    // are, so a z rotation keeps its exact value.
    Vec3 e = localEuler_;
    return {normalizeDegrees(e.x), normalizeDegrees(e.y), normalizeDegrees(e.z)};
  }
  return worldRotation().toEuler();
}

void GameObject::setEuler(Vec3 world) {
  if (!parent_) return setLocalEuler(world);
  Quat pr = parent_->worldRotation();
  if (pr.w > 0.999999f) return setLocalEuler(world);
  setLocalEuler((pr.conjugate() * Quat::fromEuler(world)).toEuler());
}

Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* o = parent_; o; o = o->parent_) s = s * o->localScale_;
  return s;
}

void GameObject::detachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
  if (it != sib.end()) sib.erase(it);
  parent_ = nullptr;
}

GameObject* GameObject::child(int i) const {
  return i >= 0 && i < int(children_.size()) ? children_[size_t(i)].get() : nullptr;
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

void GameObject::attach(std::shared_ptr<Component> c) {
  c->owner_ = shared_from_this();
  components_.push_back(std::move(c));
  if (engine_) engine_->noteComponentsChanged();
}

void Component::setEnabled(bool on) {
  if (on && !enabled_)
    if (Engine* e = owner_ ? owner_->engine() : nullptr) e->noteStartsPending();
  enabled_ = on;
}

bool GameObject::componentRemoved(const Component& c) { return c.removed_; }

Component* GameObject::getNamed(std::string_view type) const {
  for (auto& c : components_)
    if (!c->removed_ && type == c->typeName()) return c.get();
  return nullptr;
}

void GameObject::removeComponent(Component* c) {
  if (!c || c->removed_ || c->gameObject() != this) return;
  c->removed_ = true;
  if (engine_) engine_->noteComponentRemoved(), engine_->noteComponentsChanged();
  // The engine takes it out of the list at the end of the frame; callbacks
  // that hold it keep it (and this object) alive until they are done.
}

}  // namespace platform
