#pragma once
#include <cstddef>
#include <vector>

#include "frame/scene_controller.h"

namespace lines::donut {

// Scene 11, donut: decorating, serving and eating. Candies and icing are
// thrown on by the decoration placer (on "Placer"); the controller runs the
// panels and the glitter choice with its locks, the drag script pours the
// chosen glitter from its bottle, and serving turns the donut into the
// eating view with the end screen.
class DecoratingScene : public frame::SceneController<DecoratingScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<DecoratingScene>& t);
  void begin();
  void update() override;

  void showCandyPanel();
  void showIcingPanel();
  void showGlitterPanel();
  void chooseGlitter(int glitter);  // 1 to 9
  void next();                      // serving

  std::vector<platform::ObjectRef> panels;        // candy, icing and glitter panels
  std::vector<platform::ObjectRef> glitterLocks;  // locks of glitters 1, 4, 7, 9

 private:
  void refreshGlitterLocks();
  void showVideo(int glitter);
  void showPanel(size_t shown);
  void applyGlitter(int glitter);
};

}  // namespace lines::donut
