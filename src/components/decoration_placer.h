#pragma once
// The decoration placer of the stick (scene 5) and of the donut's candies
// and icing (scene 11): five modes, each chosen from a panel button.
//
//   mode       chosen by           locked     hops to          lands with       copy
//   stick      chooseStick(n)      2, 5, 8    "Stick"          stickLanded      stays; mode stays armed
//   candy      chooseCandy(n)      1,4,7,10   a spot on donut  toppingLanded    stays
//   icing      chooseIcing(n)      1, 4, 7    "Icing"          toppingLanded    goes after 2 s ("ICE" shows it)
//   character  chooseCharacter(n)  -          "GM2"            characterLanded  goes after 2 s ("Char" shows it)
//   pattern    choosePattern(n)    -          "GM3"            patternLanded    goes after 2 s ("PA" shows it)
//
// A spot on the donut is a point of its own picture, out of its hole and
// off the buttons, apart from the candies on already (landing.h).
#include <span>
#include <vector>

#include "components/placer.h"

namespace components {

class DecorationPlacer : public Placer<DecorationPlacer> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<DecorationPlacer>& t);
  static std::span<const PlacerMode<DecorationPlacer>> modes();

  // Each mode's copies by item number.
  std::vector<platform::TemplateRef> sticks, candies, icings, characters, patterns;
  std::vector<platform::ObjectRef> candyLocks;  // candies 1, 4, 7, 10
  std::vector<platform::ObjectRef> icingLocks;  // icings 1, 4, 7
  std::vector<platform::ObjectRef> stickLocks;  // sticks 2, 5, 8
  // Each mode's pending item and whether it is armed.
  int stickItem = 0, candyItem = 0, icingItem = 0, characterItem = 0, patternItem = 0;
  bool stickArmed = false, candyArmed = false, icingArmed = false, characterArmed = false, patternArmed = false;
  int appliedIcing = 0;  // the icing last really put on; 0: none yet

  void start() override;

  void chooseStick(int n);
  void chooseCandy(int n);
  void chooseIcing(int n);
  void chooseCharacter(int n);
  void choosePattern(int n);

  void stickLanded();
  void toppingLanded();
  void characterLanded();
  void patternLanded();

  // Mode steps around the copy.
  void stickChosen();
  void stickThrown();
  void candyChosen();
  void icingChosen();
  void serveCheck();
  void clicked();
};

}  // namespace components
