#pragma once
// The candy line's two drag scripts. Each is one class on every draggable
// object of its scenes; it tells the objects apart by name and runs the
// branch of that name. Callbacks run on the script of the object that was
// dragged, also after a drop step has removed it.
//
//   PotDrag   what goes into the pot and the pot itself: the stove's
//             ingredients, spoons and flavour bottles (scene 2), the pot
//             poured over the mold (scene 3)
//   MoldDrag  what goes onto the filled mold and the mold itself: the
//             glitter bottles (scene 4), the mold into the freezer (scene 6)
//
// Each scene gives its part of the table (its rows, tools and pick-ups) and
// its branches in its own sceneNN_*.cpp, in the order a player meets them;
// candy_drag.cpp joins the parts into each script's one table.
#include "components/line_drag.h"

namespace lines::candy {

// Where the candy's things do their work, strictly inside: the bottles and
// spoons over the pot (scene 2), the pot and the glitter over the mold
// (scenes 3 and 4).
inline constexpr components::Box kWorkingArea{-2.98f, 2.98f, -3.42f, 0.42f};

class PotDrag : public components::LineDrag<PotDrag> {
 public:
  SUGARPLUM_TYPE()
  static const components::LineTable<PotDrag>& table();

  // The frame's handlers, with the hint hand moved over the pot while a
  // bottle is held (scene02_syrup_mixing.cpp).
  void onPointerDown() override;
  void letGo() override;

  // --- scene 2: syrup mixing (scene02_syrup_mixing.cpp) ---------------------------
  static components::LineTable<PotDrag> syrupMixingPart();
  void pour();
  void waterTilted();
  void waterBottleLeaves();
  void sugarTilted();
  void sugarLeaves();
  void syrupTilted();
  void playDropSound();
  void firstDropLanded();
  void secondDropLanded();
  void syrupBottleLeaves();
  void stirSyrup();
  void syrupStirred(platform::SpriteAnimator&, const platform::AnimClip&);
  void firstSpoonGone();
  void wakeFlavourStrip();
  // A flavour bottle has tilted over the pot; `Number` as in Flavorsss.
  template <int Number>
  void flavourTilted() { flavourPoured(Number); }
  void bringSecondSpoon();
  void stirFlavour();
  void flavourStirred(platform::SpriteAnimator&, const platform::AnimClip&);
  // The apple bottle over the pot while it is still locked.
  void askForApple();

  // --- scene 3: pouring into the mold (scene03_mold_choice.cpp) --------------------
  static components::LineTable<PotDrag> pouringPart();
  void tiltPot();
  void fillMold();
  void potLeaves();

 private:
  void flavourPoured(int flavour);
  void strokeSpoon(const char* spoon, components::StrokeHooks hooks,
                   void (PotDrag::*done)(platform::SpriteAnimator&, const platform::AnimClip&));
  platform::Tween spoonLeaves(const char* spoon);
  bool askedThisPress_ = false;  // the locked apple asks once per touch
};

class MoldDrag : public components::LineDrag<MoldDrag> {
 public:
  SUGARPLUM_TYPE()
  static const components::LineTable<MoldDrag>& table();

  // A shaker let go goes back to its slot on the strip, also when the strip
  // slid on while it was held (the home taken at pick-up would leave it out of
  // line); for the mold, which has no parent, the two are the same.
  void onPointerDown() override;
  void letGo() override;

  // --- scene 4: glitter (scene04_glitter.cpp) ---------------------------------------
  static components::LineTable<MoldDrag> glitterPart();
  void glitterDrop(int bottle);
  void sprinkleGlitter(int bottle);  // the bottle has tilted over the mold
  void glitterBottleLeaves();

  // --- scene 6: freezing (scene06_freezing.cpp) -------------------------------------
  static components::LineTable<MoldDrag> freezingPart();
  void intoFreezer();
  void doorShut();
  void frozen();

 private:
  platform::Vec3 slot_{};  // the local position at pick-up
};

}  // namespace lines::candy
