#pragma once
// The decoration placer of the stick (scene 5) and of the donut's candies
// and icing (scene 11): five modes, each chosen from a panel button.
//
//   mode       chosen by          locked     hops to           lands with     copy
//   stick      StickSelect(n)     2, 5, 8    "Stick"           stickParticle  stays; mode stays armed
//   candy      CandiesSelect(n)   1,4,7,10   a random point    crea           stays
//   icing      IcingToping(n)     1, 4, 7    "Icing"           crea           goes after 2 s ("ICE" shows it)
//   character  CharToping(n)      -          "GM2"             Del1           goes after 2 s ("Char" shows it)
//   pattern    PatternToping(n)   -          "GM3"             Del2           goes after 2 s ("PA" shows it)
#include <span>
#include <vector>

#include "components/placer.h"

namespace components {

class ToppingScript : public Placer<ToppingScript> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<ToppingScript>& t);
  static std::span<const PlacerMode<ToppingScript>> modes();

  std::vector<platform::TemplateRef> topping0, topping1, topping2, topping3, topping4;
  std::vector<platform::ObjectRef> icons;       // candies 1, 4, 7, 10
  std::vector<platform::ObjectRef> iconsIcing;  // icings 1, 4, 7
  std::vector<platform::ObjectRef> Sotia;       // sticks 2, 5, 8
  bool top1 = false;
  int topOint = 0;
  bool top0 = false;
  int topint = 0;
  int topint1 = 0;
  bool top2 = false;
  int topint2 = 0;
  bool top3 = false;
  int topint3 = 0;
  bool top4 = false;
  int appliedIcing = 0;  // the icing last really put on; 0: none yet

  void start() override;

  void StickSelect(int n);
  void CandiesSelect(int n);
  void IcingToping(int n);
  void CharToping(int n);
  void PatternToping(int n);

  void stickParticle();
  void crea();
  void Del1();
  void Del2();

  void showchar();   // candies
  void showcharA();  // icings
  void showcharB();  // sticks
  void removeSotia();
  void RemoveIcon();
  void RemoveIconIcing();

  // Mode steps around the copy.
  void stickChosen();
  void stickThrown();
  void candyChosen();
  void icingChosen();
  void serveCheck();
  void clicked();
};

}  // namespace components
