// The scenes whose kitchens are not built yet: a scene file and a row of the
// scene table. Their controllers all do only what every controller does
// (start-up, Back, Next), so one class serves them under each name. A scene
// that grows steps of its own leaves this list for a controller class of
// its own (see scene_controller.h).
#include "frame/scene_controller.h"

namespace frame {

namespace {

class PlainScene : public SceneController<PlainScene> {
 public:
  explicit PlainScene(const char* name) : name_(name) {}
  const char* typeName() const override { return name_; }
  static void describe(platform::TypeBuilder<PlainScene>& t) { describeController(t); }

 private:
  const char* name_;
};

constexpr const char* kPlain[] = {
    "GummyMixing", "ScriptSeleGumy", "ScriptAddGummy", "ScriptGummyFreezerrrr",
};

const bool kRegistered = [] {
  for (const char* name : kPlain) {
    platform::TypeInfo& info = platform::Registry::global().add(name);
    info.create = [name] { return std::make_shared<PlainScene>(name); };
    platform::TypeBuilder<PlainScene> b(info);
    PlainScene::describe(b);
  }
  return true;
}();

}  // namespace

}  // namespace frame
