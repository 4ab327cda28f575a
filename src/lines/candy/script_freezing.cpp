// Scene 6, candy: freezing. The candy as it was made waits on the table, the
// freezer drops in and grows, and the hint points the mold into it (the
// drag and the freezing are Drag60's, drag60_scene06.cpp).
#include "frame/game.h"
#include "frame/scene_controller.h"
#include "lines/candy/candy_look.h"

namespace lines::candy {

using game::find;
using game::tweens;

class ScriptFreezing : public frame::SceneController<ScriptFreezing> {
 public:
  SUGARPLUM_TYPE(ScriptFreezing)
  static void describe(platform::TypeBuilder<ScriptFreezing>& t) {
    describeController(t);
    t.op("hndenable", &ScriptFreezing::hndenable);
  }

  void begin() {
    game::setSprite("Mold", moldSprite());
    game::setSprite("Liq", syrupSprite());
    game::setSprite("Gli", glitterSprite());
    game::setSprite("Stick", stickSprite());
    game::setSprite("Frost", frostSprite());
    platform::GameObject* freezer = find("Freezer");
    tweens().jump(freezer, {0, 1.13f, 0}, 1, 1, 1, false).delay(0.5f);
    tweens()
        .scale(freezer, {1, 1, 1}, 1)
        .delay(1)
        .ease(game::Ease::InElastic)
        .onComplete(bind(&ScriptFreezing::hndenable));
  }

  void hndenable() { game::scaleNow(find("hand1"), {1, 1, 1}); }
};

SUGARPLUM_COMPONENT(ScriptFreezing)

}  // namespace lines::candy
