#pragma once
#include "frame/scene_controller.h"

namespace lines::gummy {

// Scene 16, gummy: sugar coating, serving and eating.
class ScriptGumyToping : public frame::SceneController<ScriptGumyToping> {
 public:
  SUGARPLUM_TYPE(ScriptGumyToping)
  static void describe(platform::TypeBuilder<ScriptGumyToping>& t);
  void begin();
  // Serving: the end screen comes in.
  void next();
};

}  // namespace lines::gummy
