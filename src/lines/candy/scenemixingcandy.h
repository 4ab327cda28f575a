#pragma once
#include <vector>

#include "frame/scene_controller.h"

namespace lines::candy {

// Scene 2, candy: syrup mixing. The stove jumps in and its knob lights the
// flame; the rest is driven by Drag50 on the ingredients. The apple flavour
// is a rewarded unlock, offered here.
class Scenemixingcandy : public frame::SceneController<Scenemixingcandy> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Scenemixingcandy>& t);
  void begin();

  void Indi();         // the knob's hint, then the knob wakes up
  void btnena();
  void StoveOn();      // the knob's click
  void rotcomplete();  // the knob has turned: flame, then the ingredients
  void removeIcon();
  // The choose pattern for the locked apple bottle.
  void unlockApple();
  void ShowRewardedVideo();
  void HandleShowResult(int result);

  std::vector<platform::ObjectRef> Icons;  // the apple bottle's lock

 private:
  void pointAtWater();
};

}  // namespace lines::candy
