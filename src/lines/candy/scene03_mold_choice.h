#pragma once
#include <vector>

#include "frame/scene_controller.h"

namespace lines::candy {

// Scene 3, candy: mold choice. Molds 1 and 2 open through a rewarded video;
// the pot of syrup from scene 2 comes in once an open mold is chosen, and
// PotDrag on the pot pours it.
class MoldChoiceScene : public frame::SceneController<MoldChoiceScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<MoldChoiceScene>& t);
  void begin();

  void choose(int mold);  // the mold buttons, 1 to 3
  void moldLanded();

  std::vector<platform::ObjectRef> locks;  // locks over molds 1 and 2

  // The mold chosen in this visit, or 0 while none is: a locked mold tapped
  // offline, or whose video was not watched to its end, is not chosen.
  int chosenMold() const { return chosen_; }

 private:
  void refreshLocks();
  void confirm(int mold);
  void showVideo();
  void videoEnded(int result);
  int chosen_ = 0;
};

// The mold chosen in the running scene 3, or 0.
int chosenMold();

}  // namespace lines::candy
