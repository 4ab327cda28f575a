#pragma once
#include "frame/scene_controller.h"

namespace lines::candy {

// Scene 7, candy: toppings, serving and eating.
class ScriptTopping : public frame::SceneController<ScriptTopping> {
 public:
  SUGARPLUM_TYPE(ScriptTopping)
  static void describe(platform::TypeBuilder<ScriptTopping>& t);
  void begin();
  // The player leaves this scene only through its end-screen buttons.
  void update() override {}
  // Serving: the end screen comes in.
  void next();
};

}  // namespace lines::candy
