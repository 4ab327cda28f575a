#pragma once
#include "frame/scene_controller.h"

namespace lines::donut {

// Scene 11, donut: decorating, serving and eating.
class Script5 : public frame::SceneController<Script5> {
 public:
  SUGARPLUM_TYPE(Script5)
  static void describe(platform::TypeBuilder<Script5>& t);
  void begin();
  // Serving: the end screen comes in.
  void next();
};

}  // namespace lines::donut
