#pragma once
// Component types by name: how scene data creates them, which data fields
// they take and which named operations (for buttons, clip events and
// playthrough scripts) they offer. The names are the data's own, spelt as
// the scene files spell them; the C++ names say what things do:
//
//   class GummyMixingScene : public frame::SceneController<GummyMixingScene> {
//    public:
//     SUGARPLUM_TYPE()
//     static void describe(platform::TypeBuilder<GummyMixingScene>& t) {
//       t.field("speed", &GummyMixingScene::speed);
//       t.op("bottlebahir", &GummyMixingScene::bottleLeaves);
//     }
//   };
//   SUGARPLUM_COMPONENT(GummyMixingScene, "GummyMixing")   // in the .cpp
//
// describe() is left out by a type with no fields and no ops. Only names
// that something outside the C++ gives are registered (see NamedBy); code
// calls the method itself.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/game_object.h"

namespace platform {

struct ObjectDef;

// A reference to a scene object filled from the scene data. Holds no
// ownership: a destroyed object reads as null.
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(const std::shared_ptr<GameObject>& o) : p_(o) {}
  GameObject* get() const {
    auto s = p_.lock();
    return s && !s->destroyed() ? s.get() : nullptr;
  }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::weak_ptr<GameObject> p_;
};

// A template of the scene file (or any object definition) to copy from.
using TemplateRef = const ObjectDef*;

enum class FieldKind { Bool, Int, Float, String, Vec3, Object, ObjectList, TemplateList };
const char* fieldKindName(FieldKind k);

// What a field setter needs to resolve names while a scene loads.
struct LoadContext {
  std::function<std::shared_ptr<GameObject>(const std::string&)> object;
  std::function<TemplateRef(const std::string&)> templ;
};

struct FieldInfo {
  std::string name;
  FieldKind kind;
  // Throws std::runtime_error with a short reason on bad data.
  std::function<void(Component&, const nlohmann::json&, const LoadContext&)> set;
};

// Who names an op. C++ code calls a method itself, so an op is registered
// only for a name that something outside the C++ gives.
enum class NamedBy {
  Scenes,   // a scene file: a button's onClick or pressDown, a clip event
  Scripts,  // only playthrough scripts (`call NAME OP`)
  Code,     // only a binding the code makes at run time (Button::setPressDownOp)
};

// A named operation.
struct OpInfo {
  std::string name;
  bool takesInt = false;
  std::function<void(Component&, std::optional<int>)> call;
  NamedBy namedBy = NamedBy::Scenes;
  // Set for an op that leaves the game (a link, the store): the op of the
  // same type that asks a grown-up first. Scene data binds that one.
  std::string gate = {};
};

struct TypeInfo {
  std::string name;
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // Objects the type's code finds by name and cannot move its scene on
  // without: a scene that carries the type and lacks one is refused.
  std::vector<std::string> needs;
  const FieldInfo* field(const std::string& n) const;
  const OpInfo* op(const std::string& n) const;
};

class Registry {
 public:
  static Registry& global();
  TypeInfo& add(const std::string& name);
  const TypeInfo* find(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, TypeInfo> types_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  // An op that scene data names: a button's onClick or pressDown, a clip
  // event. The method may take the call's int argument.
  template <class Fn>
  TypeBuilder& op(const std::string& name, Fn fn) {
    add(name, fn);
    return *this;
  }
  // An op that only playthrough scripts name, to reach a step no touch
  // gives them.
  template <class Fn>
  TypeBuilder& scriptOp(const std::string& name, Fn fn) {
    add(name, fn).namedBy = NamedBy::Scripts;
    return *this;
  }
  // An op whose name only the code binds, at run time (a button's next
  // press, set with Button::setPressDownOp).
  template <class Fn>
  TypeBuilder& opBoundByCode(const std::string& name, Fn fn) {
    add(name, fn).namedBy = NamedBy::Code;
    return *this;
  }
  // An op that leaves the game, run only through `gate` (another op of the
  // type); scene data cannot bind it, and the checker names the gate.
  TypeBuilder& opLeavingGame(const std::string& name, void (T::*fn)(), const std::string& gate) {
    add(name, fn).gate = gate;
    return *this;
  }
  template <class V>
  TypeBuilder& field(const std::string& name, V T::*member);
  TypeBuilder& needs(std::initializer_list<const char*> objects) {
    info_.needs.insert(info_.needs.end(), objects.begin(), objects.end());
    return *this;
  }

 private:
  OpInfo& add(const std::string& name, void (T::*fn)()) {
    return info_.ops.emplace_back(OpInfo{.name = name, .call = [fn](Component& c, std::optional<int>) {
      (static_cast<T&>(c).*fn)();
    }});
  }
  OpInfo& add(const std::string& name, void (T::*fn)(int)) {
    return info_.ops.emplace_back(OpInfo{.name = name, .takesInt = true, .call = [fn](Component& c, std::optional<int> a) {
      (static_cast<T&>(c).*fn)(a.value_or(0));
    }});
  }
  TypeInfo& info_;
};

namespace detail {
void setBool(bool& out, const nlohmann::json& j);
void setInt(int& out, const nlohmann::json& j);
void setFloat(float& out, const nlohmann::json& j);
void setString(std::string& out, const nlohmann::json& j);
void setVec3(Vec3& out, const nlohmann::json& j);
void setObject(ObjectRef& out, const nlohmann::json& j, const LoadContext& ctx);
void setObjectList(std::vector<ObjectRef>& out, const nlohmann::json& j, const LoadContext& ctx);
void setTemplateList(std::vector<TemplateRef>& out, const nlohmann::json& j, const LoadContext& ctx);
template <class V> struct KindOf;
template <> struct KindOf<bool> { static constexpr FieldKind k = FieldKind::Bool; };
template <> struct KindOf<int> { static constexpr FieldKind k = FieldKind::Int; };
template <> struct KindOf<float> { static constexpr FieldKind k = FieldKind::Float; };
template <> struct KindOf<std::string> { static constexpr FieldKind k = FieldKind::String; };
template <> struct KindOf<Vec3> { static constexpr FieldKind k = FieldKind::Vec3; };
template <> struct KindOf<ObjectRef> { static constexpr FieldKind k = FieldKind::Object; };
template <> struct KindOf<std::vector<ObjectRef>> { static constexpr FieldKind k = FieldKind::ObjectList; };
template <> struct KindOf<std::vector<TemplateRef>> { static constexpr FieldKind k = FieldKind::TemplateList; };
inline void assign(bool& o, const nlohmann::json& j, const LoadContext&) { setBool(o, j); }
inline void assign(int& o, const nlohmann::json& j, const LoadContext&) { setInt(o, j); }
inline void assign(float& o, const nlohmann::json& j, const LoadContext&) { setFloat(o, j); }
inline void assign(std::string& o, const nlohmann::json& j, const LoadContext&) { setString(o, j); }
inline void assign(Vec3& o, const nlohmann::json& j, const LoadContext&) { setVec3(o, j); }
inline void assign(ObjectRef& o, const nlohmann::json& j, const LoadContext& c) { setObject(o, j, c); }
inline void assign(std::vector<ObjectRef>& o, const nlohmann::json& j, const LoadContext& c) { setObjectList(o, j, c); }
inline void assign(std::vector<TemplateRef>& o, const nlohmann::json& j, const LoadContext& c) { setTemplateList(o, j, c); }
}  // namespace detail

template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::field(const std::string& name, V T::*member) {
  info_.fields.push_back({name, detail::KindOf<V>::k,
                          [member](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
                            detail::assign(static_cast<T&>(c).*member, j, ctx);
                          }});
  return *this;
}

template <class T>
struct Registrar {
  explicit Registrar(const char* name) {
    TypeInfo& info = Registry::global().add(name);
    info.create = [] { return std::make_shared<T>(); };
    // A type with no fields and no ops needs no describe(). One it inherits
    // is still called, so a mismatched one fails to compile.
    if constexpr (requires { &T::describe; }) {
      TypeBuilder<T> b(info);
      T::describe(b);
    }
  }
};

}  // namespace platform

// Registers component type T, whose class body says SUGARPLUM_TYPE(), under
// NAME: the name scene files and playthroughs use, the data's own spelling,
// which the C++ name need not follow. Put it in T's .cpp, in T's namespace.
#define SUGARPLUM_COMPONENT(T, NAME)                \
  const char* T::typeName() const { return NAME; } \
  static const ::platform::Registrar<T> sugarplum_registrar_##T{NAME};
