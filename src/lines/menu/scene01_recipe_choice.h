#pragma once
#include <vector>

#include "platform/tween.h"

#include "frame/scene_controller.h"

namespace lines::menu {

// Scene 1, the recipe choice: a strip of three recipe cards, paged with two
// arrows; the donut and gummy recipes unlock through a rewarded video. The
// strip shows each card once as the scene opens, and takes taps meanwhile.
class RecipeChoiceScene : public frame::SceneController<RecipeChoiceScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<RecipeChoiceScene>& t);
  void begin();

  void choose(int recipe);  // 1 candy, 2 donut, 3 gummy
  void pageForward();
  void pageBack();
  void next();
  bool touring() const { return touring_; }  // the preview still runs

  std::vector<platform::ObjectRef> locks;  // lock icons: donut card, gummy card

 private:
  void wakeCards();
  void tourDone();
  void stopTour();
  void settle();
  void refreshLocks();
  void confirm();
  void showVideo();
  void videoEnded(int result);
  void page(float wrapAt, float wrapTo, float step);

  bool touring_ = false;
  std::vector<platform::Tween> tour_;  // the preview's moves, or the glide to a card tapped
};

}  // namespace lines::menu
