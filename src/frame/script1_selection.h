#pragma once
#include <vector>

#include "frame/scene_controller.h"

namespace frame {

// Scene 1, the recipe choice: a strip of three recipe cards, paged with two
// arrows; the donut and gummy recipes unlock through a rewarded video.
class Script1Selection : public SceneController<Script1Selection> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Script1Selection>& t);
  void begin();

  void Selection(int Select);  // 1 candy, 2 donut, 3 gummy
  void F();                    // page forward
  void B();                    // page back
  void next();
  void Flavors();
  void removeicons();
  void ShowRewardedVideo();
  void HandleShowResult(int result);

  std::vector<platform::ObjectRef> Menus;  // lock icons: donut card, gummy card

 private:
  void confirm();
  void page(float wrapAt, float wrapTo, float step);
};

}  // namespace frame
