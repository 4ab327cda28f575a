#pragma once
// The drag script of every draggable object of the candy's first two scenes:
// the stove's ingredients, the spoons and the flavour bottles of scene 2,
// and the pot of scene 3. It tells the objects apart by name and runs the
// branch of that name. Callbacks run on the Drag50 of the object that was
// dragged, also after a drop step has removed it.
//
// The table and pointer handlers are in drag50.cpp; each scene's branches
// are in drag50_sceneNN.cpp, in the order a player meets them.
#include "components/line_drag.h"
#include "components/hints.h"

namespace lines::candy {

class Drag50 : public components::LineDrag<Drag50> {
 public:
  SUGARPLUM_TYPE()
  static const components::LineTable<Drag50>& table();

  // The frame's handlers, with the hint hand moved to where it points.
  void onPointerDown() override;
  void onPointerUp() override;

  // --- scene 2: syrup mixing (drag50_scene02.cpp) ----------------------------------
  void pour();
  void bott();
  void bahirbottle();
  void sugarchen();
  void bahirsugar();
  void syrupiee();
  void dropsound();
  void drocomp();
  void drocompA();
  void taskparticel();
  void stir();
  void animation2Com(platform::SpriteAnimator&, const platform::AnimClip&);
  void cha();
  void BEnable();
  void flavBlueberry();
  void flavbubble();
  void flavlemon();
  void flavrainbow();
  void flavstrawberry();
  void Flavapple();
  void SpoonIn();
  void stirFlavour();
  void animation3Com(platform::SpriteAnimator&, const platform::AnimClip&);
  // The apple bottle over the pot while it is still locked.
  void askForApple();

  // --- scene 3: pouring into the mold (drag50_scene03.cpp) --------------------------
  void tiltPot();
  void shapes();
  void TP();

 private:
  void flavourPoured(int flavour);
  void strokeSpoon(const char* spoon, components::StrokeHooks hooks,
                   void (Drag50::*done)(platform::SpriteAnimator&, const platform::AnimClip&));
  platform::Tween spoonLeaves(const char* spoon);
  bool askedThisPress_ = false;  // the locked apple asks once per touch
};

// Where "hand" points over the pot of scene 2: the target of every bottle.
extern const platform::Vec3 kPotHint;

}  // namespace lines::candy
