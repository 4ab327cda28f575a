#pragma once
// The drag script of every draggable object of the donut scenes (8 to 11).
// It tells the objects apart by name (and the tray by its tag) and runs the
// branch of that name. Callbacks run on the Drag of the object that was
// dragged, also after a drop step has removed it.
//
// The table and dispatch are in drag.cpp; each scene's branches are in
// drag_sceneNN.cpp, in the order a player meets them.
#include "components/line_drag.h"
#include "frame/game_manager.h"

namespace lines::donut {

class Drag : public components::LineDrag<Drag> {
 public:
  SUGARPLUM_TYPE()
  static const components::LineTable<Drag>& table();

  // --- scene 8: dough mixing (drag_scene08.cpp) ----------------------------------
  void pour();
  void Dhoodh();
  void bake();
  void ATA();
  void sugarchen();
  void Namak();
  void butteer();
  void SoundButter();
  void Taskparticles();
  void eggie();
  void eggie1();
  void eggtask();
  void stir();
  void animation2Com(platform::SpriteAnimator&, const platform::AnimClip&);

  // --- scene 9: rolling and cutting (drag_scene09.cpp) -----------------------------
  void roll();
  void animation3Com(platform::SpriteAnimator&, const platform::AnimClip&);
  void placeCutter();
  void cut();

  // --- scene 10: frying (drag_scene10.cpp) -----------------------------------------
  // One step per donut, taking its number: musical(n) and DonutanimComp(n)
  // are musical1..4 and DonutanimComp1..4.
  void intoOil(int donut);
  void musical(int donut);
  void DonutanimComp(int donut, platform::SpriteAnimator&, const platform::AnimClip&);
  void scoop(int donut);
  void ontoTray();
  void SpoonDone();

  // --- scene 11: decorating (drag_scene11.cpp) -------------------------------------
  void pourGlitter();
  void topi();
  void bottlebahir();

  // --- the tray drop, which no scene of the line holds yet ---------------------------
  void trayDrop();
  void pla();

 private:
  void crack(bool ::frame::GameManager::*flag, const char* egg, const char* contents);
  void bowlCheer();
};

}  // namespace lines::donut
