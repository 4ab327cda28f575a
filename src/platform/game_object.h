#pragma once
// Scene objects, their transforms and the component base class.
//
// Ownership: a scene owns its root objects through shared pointers, objects own
// their children and components the same way. A component keeps its object
// alive, so a callback that captured a removed component (a drop step removes
// the drag component, whose animation callbacks still run) never dangles; the
// cycle object -> component -> object is broken when the object is destroyed.
// Whatever only refers to an object (a tween's target) holds an ObjectHandle,
// which tells whether the object is still there without touching it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math.h"

namespace platform {

class Component;
class Engine;
class GameObject;
struct ObjectDef;

namespace detail {
struct HandleSlot {
  GameObject* object;
  uint32_t generation;
};
extern HandleSlot* g_handleSlots;  // the process-wide table, see game_object.cpp
}  // namespace detail

// A weak reference to a scene object by its slot in a process-wide table and
// the slot's generation. The generation moves on when the object is destroyed
// (or freed without being destroyed), so a handle never reads freed memory to
// find out. Objects also live outside an engine (tools, tests), hence one
// table for the process; everything runs on the main thread.
class ObjectHandle {
 public:
  ObjectHandle() = default;
  // The object, or null once it has been destroyed.
  GameObject* get() const {
    const detail::HandleSlot& s = detail::g_handleSlots[index_];
    return s.generation == generation_ ? s.object : nullptr;
  }
  bool alive() const { return get() != nullptr; }
  friend bool operator==(ObjectHandle, ObjectHandle) = default;

 private:
  friend class GameObject;
  uint32_t index_ = 0, generation_ = 0;  // slot 0 is never handed out
};

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  // A rename is seen by the engine's lookups at once.
  void setName(std::string n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  // Active in the hierarchy: own flag and every ancestor's.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool on);
  bool destroyed() const { return destroyed_; }
  // Engine side of destroy(): from now on the object is gone for the game,
  // and every handle to it is dead.
  void markDestroyed();
  // Empty once the object has been destroyed.
  ObjectHandle handle() const { return handle_; }

  // --- transform -----------------------------------------------------------
  Vec3 localPosition() const { return localPos_; }
  Vec3 localEuler() const { return localEuler_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  // setLocalPosition with only x (or y) changed: what a move along one
  // axis writes, touching nothing else of the object.
  void setLocalX(float x);
  void setLocalY(float y);
  void setLocalEuler(Vec3 degrees);
  void setLocalScale(Vec3 s);

  Vec3 position() const;  // world
  void setPosition(Vec3 world);
  Quat worldRotation() const;
  Vec3 euler() const;  // world, each angle in [0, 360)
  void setEuler(Vec3 worldDegrees);
  Vec3 lossyScale() const;  // world scale, ignoring rotation shear
  // Maps a point of this object's local space into world space.
  Vec3 localToWorld(Vec3 p) const;
  Vec3 worldToLocal(Vec3 p) const;

  // Raised by a visible change of position, rotation or scale (also of an
  // ancestor); lowered only by game code.
  bool hasChanged() const { return changed_; }
  void setHasChanged(bool c) { changed_ = c; }

  GameObject* parent() const { return parent_; }
  // Re-parents keeping the world position, rotation and scale.
  void setParent(GameObject* newParent, bool keepWorld = true);
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  GameObject* child(int i) const;
  GameObject* findChild(std::string_view name) const;  // direct children only

  // --- components ----------------------------------------------------------
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  void attach(std::shared_ptr<Component> c);

  // First live (not removed) component of type T, or null. The engine's own
  // component types are told by their kind byte, without a cast.
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!componentRemoved(*c))
        if (auto* t = as<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!componentRemoved(*c))
        if (auto* t = as<T>(c.get())) out.push_back(t);
    return out;
  }
  // First live component whose registered type name is `type`, or null: for
  // what names a component as text (scene rows, script calls).
  Component* getNamed(std::string_view type) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Removal takes effect at the end of the frame; the component stops getting
  // engine calls at once. Removing twice is harmless.
  template <class T>
  void removeComponent() {
    if (auto* t = get<T>()) removeComponent(t);
  }
  void removeComponent(Component* c);

  // Where this object came from in the scene data (for copies), may be null.
  const ObjectDef* def() const { return def_; }
  void setDef(const ObjectDef* d) { def_ = d; }
  Engine* engine() const { return engine_; }

  // Scene order: the creation index, the last tie-break when drawing.
  long serial() const { return serial_; }

 private:
  friend class Engine;
  static bool componentRemoved(const Component& c);
  template <class T>
  static T* as(Component* c);
  void markChanged();
  void releaseHandle();
  void detachFromParent();

  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool destroyed_ = false;
  bool changed_ = false;
  bool keep_ = false;  // kept across scene loads
  ObjectHandle handle_;  // next to destroyed_: a tween start reads only this line
  Vec3 localPos_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  const ObjectDef* def_ = nullptr;
  Engine* engine_ = nullptr;
  long serial_ = 0;
};

// What the engine drives a component as. Game components are all Behaviour;
// each engine component type (final) names its own kind, so the frame and
// get<T>() tell them apart without a dynamic_cast.
enum class ComponentKind : uint8_t {
  Behaviour,
  SpriteRenderer,
  BoxCollider,
  Button,
  SpriteAnimator,
  KeyframeAnimation,
  AudioSource,
  ParticleSystem,
};

// Base of every behaviour the engine drives. Game components override the
// hooks they need; engine components (sprites, audio, ...) use the same base.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component() = default;

  GameObject* gameObject() const { return owner_.get(); }
  std::shared_ptr<GameObject> gameObjectShared() const { return owner_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool removed() const { return removed_; }
  ComponentKind kind() const { return kind_; }
  // The type name the scene data knows this component by ("Drag", "Sprite").
  virtual const char* typeName() const = 0;

  // Hooks, called by the engine on active objects and enabled components.
  virtual void start() {}
  virtual void update() {}
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}
  // The system took the finger back, or the window went away while it was
  // down: by default a release. A component whose release does what the
  // child asked for (a tap, a drop) abandons it here instead.
  virtual void onPointerCancel() { onPointerUp(); }
  virtual void onDestroy() {}

  // A callback that calls fn on this component, for animation and clip
  // completions it schedules. It keeps the component alive and runs even
  // after the component was removed from its object (a drop step removes
  // the drag component, whose animations still call back), but does nothing
  // once the object has been destroyed. Small enough for Callback's inline
  // room; converts to std::function as well.
  template <class T, class... Args>
  struct Bound {
    std::shared_ptr<T> self;
    void (T::*fn)(Args...);
    void operator()(Args... args) const {
      const GameObject* o = self->gameObject();
      if (o && o->destroyed()) return;
      ((*self).*fn)(std::forward<Args>(args)...);
    }
  };
  template <class T, class... Args>
  Bound<T, Args...> bind(void (T::*fn)(Args...)) {
    return {std::static_pointer_cast<T>(shared_from_this()), fn};
  }

 protected:
  explicit Component(ComponentKind k) : kind_(k) {}

 private:
  friend class GameObject;
  friend class Engine;
  std::shared_ptr<GameObject> owner_;
  bool enabled_ = true;
  bool started_ = false;
  bool removed_ = false;
  ComponentKind kind_ = ComponentKind::Behaviour;
};

template <class T>
T* GameObject::as(Component* c) {
  if constexpr (requires { T::kKind; }) {
    static_assert(std::is_final_v<T>, "a kind names exactly one class");
    return c->kind() == T::kKind ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace platform

// Inside the class body of a component type registered with
// SUGARPLUM_COMPONENT (registry.h): the name the scene data knows it by is
// the one its registration gives.
#define SUGARPLUM_TYPE() const char* typeName() const override;
