#pragma once
// The candy line's second drag script: on each glitter bottle of scene 4 and
// on the mold of scene 6. It tells the objects apart by name: a bottle
// "B1" ... "B9" over the mold sprinkles its glitter, the "Mold" in the
// freezer band freezes. Callbacks run on the Drag60 of the object that was
// dragged, also after the drop step has removed it.
//
// The table is in drag60.cpp; each scene's branches are in
// drag60_sceneNN.cpp, in the order a player meets them.
#include "components/line_drag.h"

namespace lines::candy {

class Drag60 : public components::LineDrag<Drag60> {
 public:
  SUGARPLUM_TYPE()
  static const components::LineTable<Drag60>& table();

  // A shaker let go goes back to its slot on the strip, also when the strip
  // slid on while it was held (the home taken at pick-up would leave it out of
  // line); for the mold, which has no parent, the two are the same.
  void onPointerDown() override;
  void onPointerUp() override;

  // --- scene 4: glitter (drag60_scene04.cpp) -----------------------------------
  void glitterDrop(int bottle);
  void Bottle(int bottle);  // the bottle has tilted over the mold
  void TaskP();

  // --- scene 6: freezing (drag60_scene06.cpp) ----------------------------------
  void intoFreezer();
  void baraf();
  void barcomp();

 private:
  platform::Vec3 slot_{};  // the local position at pick-up
};

}  // namespace lines::candy
