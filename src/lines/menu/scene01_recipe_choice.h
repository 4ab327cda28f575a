#pragma once
#include <vector>

#include "frame/scene_controller.h"

namespace lines::menu {

// Scene 1, the recipe choice: a strip of three recipe cards, paged with two
// arrows; the donut and gummy recipes unlock through a rewarded video.
class RecipeChoiceScene : public frame::SceneController<RecipeChoiceScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<RecipeChoiceScene>& t);
  void begin();

  void choose(int recipe);  // 1 candy, 2 donut, 3 gummy
  void pageForward();
  void pageBack();
  void next();

  std::vector<platform::ObjectRef> locks;  // lock icons: donut card, gummy card

 private:
  void wakeCards();
  void refreshLocks();
  void confirm();
  void showVideo();
  void videoEnded(int result);
  void page(float wrapAt, float wrapTo, float step);
};

}  // namespace lines::menu
