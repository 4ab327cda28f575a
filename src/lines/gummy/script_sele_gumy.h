#pragma once
#include <vector>

#include "frame/scene_controller.h"

namespace lines::gummy {

// Scene 13, gummy: mold choice. Four molds on a swipe strip; molds 2 and 4
// unlock through a rewarded video.
class ScriptSeleGumy : public frame::SceneController<ScriptSeleGumy> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<ScriptSeleGumy>& t);

  std::vector<platform::ObjectRef> iconss;  // lock icons over molds 2 and 4

  void begin();
  void Aeneable();
  void RemoveIcons();
  void MoldSelect(int Select);
  void PartPlay();
  // Shows the video for the locked mold last tapped.
  void ShowRewardedVideo();
  // The result of the video for the locked mold last tapped.
  void HandleShowResult(int result);

 private:
  // A video unlocks the mold it was started for, whatever was tapped while
  // it played; the player then taps the mold to choose it.
  void rewardFor(int mold, int result);
  void select(int m);

  bool chosen_ = false;
  int videoFor_ = 0;
};

}  // namespace lines::gummy
