#pragma once
#include "frame/scene_controller.h"

namespace lines::gummy {

// Scene 15, gummy: freezing. The freezer jumps in and the chosen mold
// grows in with its gummies; the drop into the freezer is the drag script's.
class ScriptGummyFreezerrrr : public frame::SceneController<ScriptGummyFreezerrrr> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<ScriptGummyFreezerrrr>& t);
  void begin();
  // Sets the liquid gummies in the mold to the chosen shape and colour.
  void liqnaaaa();
  // The mold goes into the freezer: its grow stops where it is, so that the
  // drop's own move and squash are the only animations on it.
  void takeOverMold();

 private:
  platform::Tween grow_;
};

// The controller of the running scene 15, or null.
ScriptGummyFreezerrrr* freezingScene();

}  // namespace lines::gummy
