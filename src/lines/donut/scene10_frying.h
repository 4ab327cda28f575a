#pragma once
#include "frame/scene_controller.h"

namespace lines::donut {

// Scene 10, donut: frying. Four donuts dropped into the oil, each fried by
// its own clip, then scooped out with the slotted spoon "Chamach" onto the
// tray. The drag script does the frying and scooping; the controller
// settles the tray and the stove when their entrance clips end (the last
// event of each clip calls it), and the tray's arrival shows the first hint
// unless the first donut is in already.
class FryingScene : public frame::SceneController<FryingScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<FryingScene>& t);
  void begin();
  void settleTray();
  void settleStove();

 private:
  void settle(const char* name, bool hint);
};

}  // namespace lines::donut
