// Scene 14, gummy: filling the molds. The chosen mold drops in with the
// gummies of its cavities, the bowl of mixture jumps in beside it; the
// pours are the drag script's.
#include <string>

#include "components/hints.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/scene_controller.h"
#include "lines/gummy/draggummy.h"
#include "lines/gummy/gummy_names.h"

namespace lines::gummy {

using game::find;
using game::tweens;

namespace {

using components::Gesture;

// The bowl over the mold, pour after pour, then Next.
constexpr components::HintStep kIdleSteps[] = {
    {.gesture = Gesture::Glide, .object = "BowlAA", .to = {1.1f, 0.3f, 0}, .waits = takesNow},
    {.gesture = Gesture::Pulse, .object = "Button"},
};

}  // namespace

class ScriptAddGummy : public frame::SceneController<ScriptAddGummy> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<ScriptAddGummy>& t) {
    describeController(t);
    // Each cavity's filling brings the bowl back for the next.
    t.needs({"BowlAA", "Mold1", "Mold2", "Mold3", "Mold4", "Liq1", "Liq2", "Liq3", "Liq4", "Button"});
  }

  void begin() {
    ensureChoices();
    game::logInfo("mold=" + std::to_string(moldNumber()));
    tweens().jump(find("BowlAA"), {1.1312f, 2.005f, 0}, 1, 1, 1, false).delay(1.5f);
    components::aimClip("hand1", {1.1312f, 2, 0}, "Pour");
    components::showHintFor("hand1", "BowlAA", 0.7f, 2.5f, waitsToBeTaken);
    components::idleHints(kIdleSteps);
    game::setSprite("Liquid", liquidSprite());
    for (int m = 1; m <= 4; ++m) {
      const std::string name = "Mold" + std::to_string(m);
      if (m != moldNumber()) {
        game::destroy(name);
        continue;
      }
      game::setSprite(name, mouldSprite());
      gatherGummies(name, liq);
      tweens().jump(find(name), {0, -1.69f, 0}, 1, 1, 1, false).delay(0.5f);
    }
  }
};

SUGARPLUM_COMPONENT(ScriptAddGummy, "ScriptAddGummy")

}  // namespace lines::gummy
