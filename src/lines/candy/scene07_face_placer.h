#pragma once
// The candy's decoration placer with face parts (scene 7): toffees and
// sprinkles hop to spots of the candy's own shape (its syrup, "Liq"), apart
// from each other and off the buttons; eyes and ears hop onto the
// face and change it. It keeps what has been placed, which the scene's
// hints and its serve button follow.
//
//   mode      chosen by          locked          hops to          lands with   copy
//   toffee    ToppinSelect(n)    1,4,7,10,12     a spot on candy  -            stays
//   sprinkle  SprinkleToping(n)  1, 4, 7, 9      a spot on candy  -            stays
//   eyes      EyeToping(n)       -               "Eye"            eyesLanded   goes after 2 s
//   ears      EarToping(n)       -               "Kan"            earsLanded   goes after 2 s
#include <span>
#include <vector>

#include "components/placer.h"

namespace lines::candy {

class FacePlacer : public components::Placer<FacePlacer> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<FacePlacer>& t);
  static std::span<const components::PlacerMode<FacePlacer>> modes();

  // Each mode's copies by item number.
  std::vector<platform::TemplateRef> toffees, sprinkles, eyes, ears;
  std::vector<platform::ObjectRef> sprinkleLocks;  // sprinkles 1, 4, 7, 9
  std::vector<platform::ObjectRef> toffeeLocks;    // toffees 1, 4, 7, 10, 12
  bool toffeeOn = false, sprinkleOn = false, eyesOn = false, earsOn = false;
  // Each mode's pending item and whether it is armed.
  int toffee = 0, sprinkle = 0, eyesItem = 0, earsItem = 0;
  bool toffeeArmed = false, sprinkleArmed = false, eyesArmed = false, earsArmed = false;

  void start() override;

  void chooseToffee(int n);
  void chooseSprinkle(int n);
  void chooseEyes(int n);
  void chooseEars(int n);

  // The modes' steps.
  void eyesLanded();
  void earsLanded();
  void toffeeChosen();
  void sprinkleChosen();
  void serveCheck();
};

}  // namespace lines::candy
