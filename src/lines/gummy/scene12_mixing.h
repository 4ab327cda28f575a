#pragma once
#include "frame/scene_controller.h"

namespace lines::gummy {

// Scene 12, gummy: mixing on the stove. The controller brings the stove in
// and turns it on; the water, the flavour and the stirring are the drag
// script's (scene12_mixing.cpp, after the controller).
class GummyMixingScene : public frame::SceneController<GummyMixingScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<GummyMixingScene>& t);
  void begin();
  void turnKnob();  // the knob's button

 private:
  void wakeKnob();
  void lightFlame();
};

}  // namespace lines::gummy
