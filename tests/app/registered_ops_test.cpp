// Every registered op is one that something outside the C++ can call by
// name, and its registration says what: `op` for an op a shipped scene
// file names (a button, a clip event, with the library's pieces laid in),
// `scriptOp` for one only playthrough scripts name (`call NAME OP`),
// `opBoundByCode` for one only a binding made at run time names, and
// `opLeavingGame` for one run only through its gate. A method that only
// code calls is not registered at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "app/playthrough.h"
#include "platform/data_files.h"
#include "platform/registry.h"
#include "platform/scene_data.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::NamedBy;
using platform::ObjectDef;
using platform::OpCall;
using TypeOp = std::pair<std::string, std::string>;

struct Named {
  std::set<TypeOp> byScenes, byScripts;
};

// Where calls land: every object of the shipped scenes by name (templates
// too), for calls to an object another scene keeps.
class ShippedCalls {
 public:
  ShippedCalls() {
    const std::string dir = std::string(SUGARPLUM_SOURCE_ASSETS) + "/scenes/";
    std::vector<platform::SceneEntry> scenes;
    error_ = platform::loadSceneCatalogue(dir + "catalogue.json", "catalogue.json", dir, scenes);
    if (!error_.empty()) return;
    library_ = platform::loadSceneLibrary(dir + "library.json", "library.json", error_);
    if (!library_) return;
    ctx_.library = library_.get();
    for (auto& s : scenes) {
      auto def = platform::loadSceneFile(dir + s.file, s.file, ctx_, error_);
      if (!def) return;
      defs_.push_back(def);
    }
    for (auto& def : defs_) {
      each(*def, [this](const ObjectDef& o) { everywhere_.emplace(o.name, &o); });
      std::map<std::string, const ObjectDef*> here;
      each(*def, [&](const ObjectDef& o) { here.emplace(o.name, &o); });
      each(*def, [&](const ObjectDef& o) {
        auto land = [&](const OpCall& c) {
          if (c.op.empty()) return;
          auto it = here.find(c.target);
          const ObjectDef* target = c.target.empty() ? &o : it != here.end() ? it->second : nullptr;
          markOn(target ? std::vector{target} : objectsNamed(c.target), c.op, named_.byScenes);
        };
        if (o.button) land(o.button->onClick), land(o.button->pressDown);
        if (o.keyframes)
          for (auto& clip : o.keyframes->clips)
            for (auto& e : clip.events) land(e.call);
      });
    }
    const fs::path scripts = fs::path(SUGARPLUM_SOURCE_ASSETS).parent_path() / "tests" / "playthroughs";
    for (auto& f : fs::recursive_directory_iterator(scripts)) {
      if (f.path().extension() != ".play") continue;
      Script s;
      if (!readScript(f.path().string(), s, error_)) return;
      for (auto& c : s.commands)
        if (c.words[0] == "call") markScriptCall(c.args.text("NAME"), c.args.text("OP"));
    }
  }

  const std::string& error() const { return error_; }
  const Named& named() const { return named_; }

 private:
  static void each(const platform::SceneDef& def, const std::function<void(const ObjectDef&)>& fn) {
    std::function<void(const ObjectDef&)> walk = [&](const ObjectDef& o) {
      fn(o);
      for (auto& child : o.children) walk(child);
    };
    for (auto& o : def.objects) walk(o);
    for (auto& [_, t] : def.templates) walk(t);
  }
  std::vector<const ObjectDef*> objectsNamed(const std::string& name) const {
    std::vector<const ObjectDef*> out;
    for (auto [it, end] = everywhere_.equal_range(name); it != end; ++it) out.push_back(it->second);
    return out;
  }
  // As the engine calls it: the first component of the object that offers it.
  static void markOn(const std::vector<const ObjectDef*>& targets, const std::string& op, std::set<TypeOp>& into) {
    for (const ObjectDef* o : targets)
      for (auto& c : o->components)
        if (const platform::TypeInfo* t = platform::Registry::global().find(c.type); t && t->op(op)) {
          into.insert({c.type, op});
          break;
        }
  }
  // A script names an object, or else a component type.
  void markScriptCall(const std::string& name, const std::string& op) {
    std::vector<const ObjectDef*> objects = objectsNamed(name);
    if (!objects.empty()) return markOn(objects, op, named_.byScripts);
    if (const platform::TypeInfo* t = platform::Registry::global().find(name); t && t->op(op))
      named_.byScripts.insert({name, op});
  }

  std::string error_;
  std::shared_ptr<const platform::SceneLibrary> library_;
  platform::CheckContext ctx_;
  std::vector<std::shared_ptr<platform::SceneDef>> defs_;
  std::multimap<std::string, const ObjectDef*> everywhere_;
  Named named_;
};

TEST(RegisteredOps, EachIsNamedByAShippedSceneOrScriptAsItsRegistrationSays) {
  ShippedCalls shipped;
  ASSERT_EQ(shipped.error(), "");
  const Named& named = shipped.named();
  std::vector<std::string> wrong;
  for (const std::string& type : platform::Registry::global().names())
    for (const platform::OpInfo& op : platform::Registry::global().find(type)->ops) {
      TypeOp key{type, op.name};
      bool byScene = named.byScenes.count(key) > 0, byScript = named.byScripts.count(key) > 0;
      std::string what = type + "." + op.name + ": ";
      if (!op.gate.empty()) {
        if (!platform::Registry::global().find(type)->op(op.gate)) wrong.push_back(what + "its gate is no op");
      } else if (byScene) {
        if (op.namedBy != NamedBy::Scenes) wrong.push_back(what + "a scene names it; register it with op");
      } else if (byScript) {
        if (op.namedBy != NamedBy::Scripts) wrong.push_back(what + "only scripts name it; register it with scriptOp");
      } else if (op.namedBy != NamedBy::Code) {
        wrong.push_back(what + "nothing names it; call the method, do not register it");
      }
    }
  std::string all;
  for (auto& w : wrong) all += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << all;
}

}  // namespace
}  // namespace app
