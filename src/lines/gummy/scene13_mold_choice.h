#pragma once
#include <vector>

#include "frame/scene_controller.h"

namespace lines::gummy {

// Scene 13, gummy: mold choice. Four molds on a swipe strip; molds 2 and 4
// unlock through a rewarded video.
class GummyMoldChoiceScene : public frame::SceneController<GummyMoldChoiceScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<GummyMoldChoiceScene>& t);
  void begin();
  void choose(int mold);  // a mold's button, 1 to 4

  std::vector<platform::ObjectRef> locks;  // lock icons over molds 2 and 4

 private:
  void wakeStrip();
  void refreshLocks();
  void showVideo(int mold);
  // A video unlocks the mold it was started for, whatever was tapped while
  // it played, and chooses it.
  void videoEnded(int mold, int result);
  void select(int mold);
  void moldLanded();

  bool chosen_ = false;
};

}  // namespace lines::gummy
