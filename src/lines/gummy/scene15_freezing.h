#pragma once
#include "frame/scene_controller.h"

namespace lines::gummy {

// Scene 15, gummy: freezing. The freezer jumps in and the chosen mold
// grows in with its gummies; the drop into the freezer is the drag
// script's (scene15_freezing.cpp, after the controller).
class GummyFreezingScene : public frame::SceneController<GummyFreezingScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<GummyFreezingScene>& t);
  void begin();
  // The mold goes into the freezer: its grow stops where it is, so that the
  // drop's own move and squash are the only animations on it.
  void takeOverMold();

 private:
  // Sets the liquid gummies in the mold to the chosen shape and colour.
  void showChosenGummies();

  platform::Tween grow_;
};

}  // namespace lines::gummy
