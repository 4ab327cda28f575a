#pragma once
// The drag script of every draggable object of the donut scenes (8 to 11).
// It tells the objects apart by name (and the tray by its tag) and runs the
// rows of that name. Callbacks run on the DonutDrag of the object that was
// dragged, also after a drop step has removed it.
//
// Each scene's part of the table and its branches are in that scene's file,
// in the order a player meets them; donut_drag.cpp joins the parts.
#include "components/line_drag.h"
#include "frame/game_manager.h"

namespace components {
struct Poured;
}

namespace lines::donut {

class DonutDrag : public components::LineDrag<DonutDrag> {
 public:
  using Part = components::LineTable<DonutDrag>;

  SUGARPLUM_TYPE()
  static const Part& table();

  // --- scene 8: dough mixing (scene08_mixing.cpp) ----------------------------------
  static const Part& mixingPart();
  void pourIntoBowl();
  void milkPoured();
  void bakingPowderPoured();
  void flourPoured();
  void sugarPoured();
  void saltPoured();
  void butterPoured();
  void playButterSound();
  void ingredientAdded();
  void crackFirstEgg();
  void crackSecondEgg();
  void eggAdded();
  void stir();
  void stirred(platform::SpriteAnimator&, const platform::AnimClip&);

  // --- scene 9: rolling and cutting (scene09_rolling.cpp) --------------------------
  static const Part& rollingPart();
  void roll();
  void rolledOut(platform::SpriteAnimator&, const platform::AnimClip&);
  void placeCutter();
  void cutterSettled();

  // --- scene 10: frying (scene10_frying.cpp) ---------------------------------------
  // One step per donut, taking its number.
  static const Part& fryingPart();
  void intoOil(int donut);
  void startFrying(int donut);
  void fried(int donut, platform::SpriteAnimator&, const platform::AnimClip&);
  void scoop(int donut);
  void ontoTray();
  void landedOnTray();
  // The skimmer is held by its head: wherever the finger took it, the head
  // glides under the finger, where what it scoops lies.
  void onPointerDrag() override;

  // --- scene 11: decorating (scene11_decorating.cpp) -------------------------------
  static const Part& decoratingPart();
  void pourGlitter();
  void uncapAndShake();
  void bottleLeaves();

  // --- the tray drop, which no scene of the line holds yet (donut_drag.cpp) ----------
  static const Part& trayPart();
  void trayDrop();
  void closeOven();

 private:
  void firstBatchPoured(const components::Poured& p);
  void crack(bool ::frame::GameManager::*flag, const char* egg, const char* contents);
  void bowlCheer();
};

}  // namespace lines::donut
