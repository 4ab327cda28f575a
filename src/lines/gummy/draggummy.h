#pragma once
// The drag script of every draggable object of the gummy scenes (12, 14, 15
// and 16). It tells the objects apart by name and runs the branch of that
// name. Callbacks run on the Draggummy of the object that was dragged, also
// after a drop step has removed it.
//
// The table and dispatch are in draggummy.cpp; each scene's branches are in
// drag_sceneNN.cpp, in the order a player meets them.
#include "components/line_drag.h"

namespace lines::gummy {

class Draggummy : public components::LineDrag<Draggummy> {
 public:
  SUGARPLUM_TYPE()
  static const components::LineTable<Draggummy>& table();

  // --- scene 12: mixing on the stove (drag_scene12.cpp) ---------------------------
  void pourWater();
  void pourFlavour(int flavour);
  void bott();
  void bottlebahir();
  void Aenable();
  void gummyflavor();
  void taskparticle();
  void stir();
  void animation2Com(platform::SpriteAnimator&, const platform::AnimClip&);

  // --- scene 14: filling the molds (drag_scene14.cpp) ------------------------------
  void pourBowl();
  void FlavADD(int cavity);
  template <int K>
  void FlavADDk() { FlavADD(K); }
  void wapis1();
  void wapis2();
  void AddDrag();
  void flavdonepart4();

  // --- scene 15: freezing (drag_scene15.cpp) -----------------------------------------
  void intoFreezer(int mold);
  void baraf();
  void barcomp();

  // --- scene 16: sugar coating (drag_scene16.cpp) ------------------------------------
  void pourSugar();
  void cehne();
  void SpooNParticle();
  void Spoonenable();
  void handsyspoon();
  void ontoTray(int gummy);
  void LiqEnable(int gummy);
  template <int K>
  void LiqEnablek() { LiqEnable(K); }
};

// An object still waits to be taken while it or a child carries the drag
// script, which a drop takes off.
inline bool waitsToBeTaken(const platform::GameObject& o) { return components::carries<Draggummy>(o); }
// An idle hint's test: the object can be picked up now.
inline bool takesNow(const platform::GameObject& o) { return components::takesDrag<Draggummy>(o); }

}  // namespace lines::gummy
