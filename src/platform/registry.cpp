/*
 * Keeps the table of component types by name, and the setters that turn JSON values into typed
 * fields. Types enter through Registry::add, called by the static Registrar objects that
 * SUGARPLUM_COMPONENT defines, and are looked up later by find, field and op, which give null for
 * an unknown name. The setters in detail check the JSON kind before converting, and report bad
 * data by throwing a runtime_error that quotes the value or the name that was not found.
 */
#include "platform/registry.h"

#include <stdexcept>

namespace platform {

const char* fieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a text";
    case FieldKind::Vec3: return "an [x, y, z] array";
    case FieldKind::Object: return "an object name";
    case FieldKind::ObjectList: return "an array of object names";
    case FieldKind::TemplateList: return "an array of template names (null for unused slots)";
  }
  return "?";
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(const std::string& n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

Registry& Registry::global() {
  // Built on the first call, so static registrars in other .cpp files can use it during start-up
  // in whatever order they run.
  static Registry r;
  return r;
}

TypeInfo& Registry::add(const std::string& name) {
  // A known name gives back its existing entry. std::map keeps this reference valid while other
  // types are added.
  TypeInfo& t = types_[name];
  t.name = name;
  return t;
}

const TypeInfo* Registry::find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : types_) out.push_back(n);
  return out;
}

namespace detail {
using nlohmann::json;
namespace {
[[noreturn]] void bad(const char* expected, const json& j) {
  throw std::runtime_error(std::string("expected ") + expected + ", got " + j.dump());
}
}  // namespace

void setBool(bool& out, const json& j) {
  if (!j.is_boolean()) bad("true or false", j);
  out = j.get<bool>();
}
void setInt(int& out, const json& j) {
  // A float such as 2.0 is refused, not rounded. The range is not tested here; the scene parser
  // does that before it tries the setter.
  if (!j.is_number_integer()) bad("an integer", j);
  out = j.get<int>();
}
void setFloat(float& out, const json& j) {
  if (!j.is_number()) bad("a number", j);
  out = j.get<float>();
}
void setString(std::string& out, const json& j) {
  if (!j.is_string()) bad("a text", j);
  out = j.get<std::string>();
}
void setVec3(Vec3& out, const json& j) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) bad("[x, y] or [x, y, z]", j);
  for (auto& v : j)
    if (!v.is_number()) bad("numbers", j);
  // Two numbers leave z at 0: [3, 4] becomes (3, 4, 0).
  out = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.f};
}
void setObject(ObjectRef& out, const json& j, const LoadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) bad("an object name", j);
  auto o = ctx.object(j.get<std::string>());
  if (!o) throw std::runtime_error("no object named \"" + j.get<std::string>() + "\"");
  out = ObjectRef(o);
}
void setObjectList(std::vector<ObjectRef>& out, const json& j, const LoadContext& ctx) {
  if (!j.is_array()) bad("an array of object names", j);
  out.clear();
  // A null entry becomes an empty reference, so the other entries keep their positions.
  for (auto& v : j) {
    ObjectRef r;
    setObject(r, v, ctx);
    out.push_back(r);
  }
}
void setTemplateList(std::vector<TemplateRef>& out, const json& j, const LoadContext& ctx) {
  if (!j.is_array()) bad("an array of template names", j);
  out.clear();
  for (auto& v : j) {
    if (v.is_null()) {
      out.push_back(nullptr);
      continue;
    }
    if (!v.is_string()) bad("a template name or null", v);
    TemplateRef t = ctx.templ(v.get<std::string>());
    if (!t) throw std::runtime_error("no template named \"" + v.get<std::string>() + "\"");
    out.push_back(t);
  }
}
}  // namespace detail

}  // namespace platform
