// Scene 16, gummy: sugar coating, serving and eating.
#include "frame/game.h"
#include "frame/scene_controller.h"

namespace lines::gummy {

using game::find;
using game::tweens;

class ScriptGumyToping : public frame::SceneController<ScriptGumyToping> {
 public:
  SUGARPLUM_TYPE(ScriptGumyToping)
  static void describe(platform::TypeBuilder<ScriptGumyToping>& t) { describeFinalScene(t); }

  // The presentation: the finished gummies drop in, then the end buttons.
  void next() {
    for (const char* n : {"Liq11", "Liq22", "Liq33", "Liq44", "Next"}) game::destroy(n);
    auto bounce = game::Ease::OutBounce;
    tweens().moveY(find("LiqFinal"), 0, 2).delay(1).ease(bounce);
    tweens().moveY(find("Text"), 4.07f, 1).delay(1.2f).ease(bounce);
    tweens().moveY(find("Home"), 2.82f, 1).delay(1.7f).ease(bounce);
    tweens().moveY(find("Reply"), 2.82f, 1).delay(2.2f).ease(bounce);
    tweens().moveY(find("Rate"), 2.82f, 1).delay(2.7f).ease(bounce);
    game::playParticles("glitter5");
    game::playAudio("welldone");
  }
};

SUGARPLUM_COMPONENT(ScriptGumyToping)

}  // namespace lines::gummy
