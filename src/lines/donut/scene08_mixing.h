#pragma once
#include "frame/scene_controller.h"

namespace lines::donut {

// Scene 8, donut: dough mixing. Three batches of ingredients poured into the
// bowl (milk, baking powder and flour; sugar, salt and butter; two eggs),
// then the spoon stirs the dough. The drag script on the ingredients drives
// the scene; the controller adds the idle hints.
class MixingScene : public frame::SceneController<MixingScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<MixingScene>& t);
  void begin();
};

}  // namespace lines::donut
