// Scene 5, candy: the stick. The glittered candy waits in its mold, the
// panel of nine sticks slides in, and a tap on a stick throws it into the
// mold (the decoration placer's stick mode, components/topping_script.h;
// sticks 2, 5 and 8 are unlocked once by an interstitial).
#include "components/drag_frame.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/scene_controller.h"
#include "lines/candy/candy_look.h"

namespace lines::candy {

using game::find;
using game::tweens;

class StickSelection : public frame::SceneController<StickSelection> {
 public:
  SUGARPLUM_TYPE(StickSelection)
  static void describe(platform::TypeBuilder<StickSelection>& t) { describeController(t); }

  void begin() {
    game::setSprite("Mold", moldSprite());
    game::setSprite("Liq", syrupSprite());
    game::setSprite("Gli", glitterSprite());
    // The panel is laid out in world units here: x 0 is the middle of the view.
    tweens().moveX(find("Panel (1)"), 0, 2);
    game::playAudio("Whoosh");
    components::showHand("hand", 0.8f, 2);
    hinting_ = true;
  }

  // The hint taps a stick until the first one is thrown.
  void update() override {
    SceneController::update();
    if (hinting_ && frame::GameManager::Instance().selctstick != 0) {
      game::destroy("hand");
      hinting_ = false;
    }
  }

 private:
  bool hinting_ = false;
};

SUGARPLUM_COMPONENT(StickSelection)

}  // namespace lines::candy
