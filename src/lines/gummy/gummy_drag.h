#pragma once
// The drag script of every draggable object of the gummy scenes (12, 14, 15
// and 16). It tells the objects apart by name and runs the branch of that
// name. Callbacks run on the GummyDrag of the object that was dragged, also
// after a drop step has removed it.
//
// Each scene's file holds its part of the table (its tools and rows) and
// its branches, in the order a player meets them; gummy_drag.cpp joins the
// parts in scene order.
#include "components/line_drag.h"

namespace lines::gummy {

class GummyDrag : public components::LineDrag<GummyDrag> {
 public:
  using Part = components::LineTable<GummyDrag>;

  SUGARPLUM_TYPE()
  static const components::LineTable<GummyDrag>& table();

  // --- scene 12: mixing on the stove (scene12_mixing.cpp) --------------------------
  static const Part& mixingPart();
  void pourWater();
  void waterIn();
  void wakeFlavourStrip();
  void pourFlavour(int flavour);
  void flavourIn();
  void bowlCheers();
  void stir();
  void mixed(platform::SpriteAnimator&, const platform::AnimClip&);

  // --- scene 14: filling the molds (scene14_filling.cpp) ---------------------------
  static const Part& fillingPart();
  void pourBowl();
  void fillCavity(int cavity);
  template <int K>
  void fillCavity() { fillCavity(K); }
  void bowlBack();
  void cavityDone();
  void bowlAway();
  void lastCavityDone();

  // --- scene 15: freezing (scene15_freezing.cpp) -----------------------------------
  static const Part& freezingPart();
  void intoFreezer(int mold);
  void doorShut();
  void frozen();

  // --- scene 16: sugar coating (scene16_sugar_coating.cpp) -------------------------
  static const Part& coatingPart();
  void pourSugar();
  void sugarIn();
  void packLeaves();
  void showSpoonHint();
  void wakeSugarSpoon();
  void ontoTray(int gummy);
  void readyToDip(int gummy);
  template <int K>
  void readyToDip() { readyToDip(K); }
};

// An object still waits to be taken while it or a child carries the drag
// script, which a drop takes off.
inline bool waitsToBeTaken(const platform::GameObject& o) { return components::carries<GummyDrag>(o); }
// An idle hint's test: the object can be picked up now.
inline bool takesNow(const platform::GameObject& o) { return components::takesDrag<GummyDrag>(o); }

}  // namespace lines::gummy
