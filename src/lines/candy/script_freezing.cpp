// Scene 6, candy: freezing. The candy as it was made waits on the table, the
// freezer drops in and grows, and the hint points the mold into it (the
// drag and the freezing are Drag60's, drag60_scene06.cpp).
#include "components/hints.h"
#include "frame/game.h"
#include "frame/scene_controller.h"
#include "lines/candy/candy_look.h"
#include "lines/candy/drag60.h"

namespace lines::candy {

using game::find;
using game::tweens;

namespace {

using components::Gesture;

// The mold into the freezer, then Next.
constexpr components::HintStep kIdleSteps[] = {
    {.gesture = Gesture::Glide, .object = "Mold", .target = "Freezer", .waits = components::takesDrag<Drag60>},
    {.gesture = Gesture::Pulse, .object = "Btn"},
};

}  // namespace

class ScriptFreezing : public frame::SceneController<ScriptFreezing> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<ScriptFreezing>& t) {
    describeController(t);
    t.needs({"Freezer", "Mold", "Door", "Dot", "Btn"});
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
    components::idleHints(kIdleSteps);
  }

  void hndenable() { game::scaleNow(find("hand1"), {1, 1, 1}); }
};

SUGARPLUM_COMPONENT(ScriptFreezing, "ScriptFreezing")

}  // namespace lines::candy
