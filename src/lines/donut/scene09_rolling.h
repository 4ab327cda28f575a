#pragma once
#include <cstddef>

#include "frame/scene_controller.h"

namespace lines::donut {

// Scene 9, donut: rolling and cutting. The rolling pin "Bailna" rolls the
// dough out (rub to progress), the cutter is dragged onto the dough, then
// each press of the cutter's button cuts one of four donuts and the cut
// donuts pop. The drag script rolls and settles the cutter; the controller
// runs the cuts.
class RollingScene : public frame::SceneController<RollingScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<RollingScene>& t);
  void begin();

  // One per press of the cutter; each binds the next one to the button.
  void firstCut();
  void secondCut();
  void thirdCut();
  void lastCut();

 private:
  void cut(size_t i);
  void cutterReady();
  void allCut();
  void playPop();
};

}  // namespace lines::donut
