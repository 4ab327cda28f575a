// Scene 11, donut: decorating, serving and eating.
#include "frame/game.h"
#include "frame/scene_controller.h"

namespace lines::donut {

using game::find;
using game::tweens;

class Script5 : public frame::SceneController<Script5> {
 public:
  SUGARPLUM_TYPE(Script5)
  static void describe(platform::TypeBuilder<Script5>& t) { describeFinalScene(t); }

  // Serving: the decorating panels go and the end screen bounces in.
  void next() {
    for (const char* n : {"Canvas", "Gliterry", "Candy", "Ice", "Button"}) game::destroy(n);
    tweens().moveY(find("Text"), 4.09f, 2).delay(0.5f).ease(game::Ease::OutBounce);
    for (const char* n : {"Home", "Reply", "Rate"})
      tweens().moveY(find(n), 2.86f, 2).delay(1).ease(game::Ease::OutBounce);
    game::playEffect("TP");
  }
};

SUGARPLUM_COMPONENT(Script5)

}  // namespace lines::donut
