#pragma once
#include <string>

#include "frame/scene_controller.h"

namespace lines::gummy {

// Scene 16, gummy: sugar coating, serving and eating. The sugar pack's pour
// and the gummies' way onto the tray are the drag script's; the spoon, the
// dips and the presentation are the controller's (all in
// scene16_sugar_coating.cpp, in the order of play).
class SugarCoatingScene : public frame::SceneController<SugarCoatingScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<SugarCoatingScene>& t);
  void begin();

  void spreadSugar();  // the sugar spoon's button
  // Gummy k's button dips it once; its dip clip's end calls dipEnded.
  void dip(int k);
  template <int K>
  void dip() { dip(K); }
  void dipEnded(int k);
  template <int K>
  void dipEnded() { dipEnded(K); }
  void straightenTray();  // the tray clip's end
  void next();             // the presentation

 private:
  void spoonLeaves();
  void sugared(int k);
  void slideIn(int k);
  void trayLeaves();
  void cheer();
  void gummySettles();
  void allSettled();
  void showNext();
};

}  // namespace lines::gummy
