#pragma once
// The candy's decoration placer with face parts (scene 7): toffees and
// sprinkles hop to random points of the candy, eyes and ears hop onto the
// face and change it. It keeps its own completion flags (A toffee placed,
// B sprinkle placed, C eyes landed, D ears landed).
//
//   mode      chosen by          locked          hops to          lands with  copy
//   toffee    ToppinSelect(n)    1,4,7,10,12     a random point   -           stays
//   sprinkle  SprinkleToping(n)  1, 4, 7, 9      a random point   -           stays
//   eyes      EyeToping(n)       -               "Eye"            Del2        goes after 2 s
//   ears      EarToping(n)       -               "Kan"            Del3        goes after 2 s
#include <span>
#include <vector>

#include "components/placer.h"

namespace components {

class ToppingScriptA : public Placer<ToppingScriptA> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<ToppingScriptA>& t);
  static std::span<const PlacerMode<ToppingScriptA>> modes();

  std::vector<platform::TemplateRef> topping1, topping2, topping3, topping4;
  std::vector<platform::ObjectRef> iconSprinkle;   // sprinkles 1, 4, 7, 9
  std::vector<platform::ObjectRef> iconCandiesss;  // toffees 1, 4, 7, 10, 12
  bool A = false, B = false, C = false, D = false;
  bool top1 = false;
  int topint = 0;
  int topint1 = 0;
  bool top2 = false;
  int topint2 = 0;
  bool top3 = false;
  int topint3 = 0;
  bool top4 = false;

  void start() override;

  void ToppinSelect(int n);
  void SprinkleToping(int n);
  void EyeToping(int n);
  void EarToping(int n);

  void Del2();
  void Del3();

  void showchar();   // sprinkles
  void showcharA();  // toffees
  void removeSprinklecon();
  void RemovecandieeesIcon();

  // Mode steps around the copy.
  void toffeeChosen();
  void sprinkleChosen();
  void serveCheck();
};

}  // namespace components
