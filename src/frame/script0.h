#pragma once
#include "frame/scene_controller.h"

namespace frame {

// Scene 0, the main menu.
class Script0 : public SceneController<Script0> {
 public:
  SUGARPLUM_TYPE(Script0)
  static void describe(platform::TypeBuilder<Script0>& t);
  void begin();

  void P();           // the privacy-policy page
  void M();           // the maker's other games in the store
  void MusicGummy();  // the click of "Dip"
};

}  // namespace frame
