// Scene 7, candy: toppings, serving and eating.
#include "frame/game.h"
#include "frame/scene_controller.h"

namespace lines::candy {

using game::find;
using game::tweens;

class ScriptTopping : public frame::SceneController<ScriptTopping> {
 public:
  SUGARPLUM_TYPE(ScriptTopping)
  static void describe(platform::TypeBuilder<ScriptTopping>& t) { describeFinalScene(t); }

  // The player leaves this scene only through its end-screen buttons.
  void update() override {}

  // Serving: the end screen comes in.
  void next() {
    for (const char* n : {"Canvas", "Button", "CandyBtn", "SprinkleBtn"}) game::destroy(n);
    tweens().moveY(find("Text"), 4.2f, 0.5f).delay(0.5f);
    const char* buttons[] = {"Home", "Reply", "Rate"};
    for (int i = 0; i < 3; ++i) tweens().scale(find(buttons[i]), {1, 1, 1}, 0.5f).delay(1.f + 0.5f * float(i));
    game::playEffect("Trail");
  }
};

SUGARPLUM_COMPONENT(ScriptTopping)

}  // namespace lines::candy
