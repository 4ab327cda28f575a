#pragma once
#include "frame/scene_controller.h"

namespace frame {

// Scene 0, the main menu.
class Script0 : public SceneController<Script0> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Script0>& t);
  void begin();

  void P();           // the privacy-policy page
  void M();           // the maker's other games in the store
  void gateP();       // P behind the parents' gate: the button's binding
  void gateM();       // M behind the parents' gate
  void MusicGummy();  // the click of "Dip"
  void MusicSwitch();  // music on / off
  void SoundSwitch();  // sound effects on / off

 private:
  void showSwitches();
};

}  // namespace frame
