#pragma once
#include "frame/scene_controller.h"

namespace lines::donut {

// Scene 8, donut: dough mixing. The scene is driven by the drag script on
// its ingredients; the controller adds only the shelf's way out.
class Script1 : public frame::SceneController<Script1> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Script1>& t);
  // Sends the shelf "A" out to the left; the scene data may call it.
  void begin();
  void movement();
};

}  // namespace lines::donut
