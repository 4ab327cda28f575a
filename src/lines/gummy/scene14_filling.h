#pragma once
#include "frame/scene_controller.h"

namespace lines::gummy {

// Scene 14, gummy: filling the molds. The chosen mold drops in with the
// gummies of its cavities, the bowl of mixture jumps in beside it; the
// pours are the drag script's (scene14_filling.cpp, after the controller).
class GummyFillingScene : public frame::SceneController<GummyFillingScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<GummyFillingScene>& t);
  void begin();
};

}  // namespace lines::gummy
