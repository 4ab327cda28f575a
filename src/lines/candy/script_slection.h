#pragma once
#include <vector>

#include "frame/scene_controller.h"

namespace lines::candy {

// Scene 3, candy: mold choice. Molds 1 and 2 open through a rewarded video;
// the pot of syrup from scene 2 comes in once an open mold is chosen, and
// Drag50 on the pot pours it.
class ScriptSlection : public frame::SceneController<ScriptSlection> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<ScriptSlection>& t);
  void begin();

  void Selection(int select);  // the mold buttons, 1 to 3
  void removeIcon();
  void ShowRewardedVideo();
  void HandleShowResult(int result);
  void TPart();

  std::vector<platform::ObjectRef> Icons;  // locks over molds 1 and 2

  // The mold chosen in this visit, or 0 while none is: a locked mold tapped,
  // or opened by its video and not tapped again, is not chosen.
  int chosenMold() const { return chosen_; }

 private:
  void confirm(int mold);
  int chosen_ = 0;
};

// The mold chosen in the running scene 3, or 0.
int chosenMold();

}  // namespace lines::candy
