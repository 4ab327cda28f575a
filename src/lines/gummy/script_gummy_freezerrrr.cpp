/*
 * Sets up the freezing scene and hands the mold over when it is dragged. begin() brings in the
 * freezer, removes the molds that were not chosen, dresses the remaining one and keeps its grow
 * tween in grow_. Drag code can fetch the controller through freezingScene() and call
 * takeOverMold() to end that tween.
 */
#include "lines/gummy/script_gummy_freezerrrr.h"

#include <string>

#include "components/drag_frame.h"
#include "components/hints.h"
#include "frame/game.h"
#include "lines/gummy/draggummy.h"
#include "lines/gummy/gummy_names.h"

namespace lines::gummy {

using game::find;
using game::tweens;

namespace {

using components::Gesture;
using components::HintStep;

// The hint table is constexpr but the mold is chosen at run time, so each mold needs its own row.
constexpr HintStep freeze(const char* mold) {
  return {.gesture = Gesture::Glide, .object = mold, .target = "Freezer", .waits = takesNow};
}

// The chosen mold (the others are gone) into the freezer, then Next.
constexpr HintStep kIdleSteps[] = {
    freeze("Mold500"), freeze("Mold500B"), freeze("Mold500C"), freeze("Mold500D"),
    {.gesture = Gesture::Pulse, .object = "Next"},
};

}  // namespace

void ScriptGummyFreezerrrr::describe(platform::TypeBuilder<ScriptGummyFreezerrrr>& t) {
  describeController(t);
  t.needs({"Freezer", "Mold500", "Mold500B", "Mold500C", "Mold500D", "Door", "Dot", "Next"});
}

void ScriptGummyFreezerrrr::begin() {
  ensureChoices();
  game::logInfo("MoldValue=" + std::to_string(moldNumber()));
  game::logInfo("MoldValue=" + std::to_string(colourNumber()));
  platform::GameObject* freezer = find("Freezer");
  tweens().jump(freezer, {0, 1.16f, 1}, 1, 1, 1, false).delay(0.5f);
  // Overlaps the jump, which runs from 0.5 to 1.5 s: the scaling starts at 1 s and ends at 2 s.
  tweens().scale(freezer, {1, 1, 1}, 1).delay(1).ease(game::Ease::InElastic);
  components::showHand("hand1", 0.7f, 2);
  components::idleHints(kIdleSteps);
  for (int m = 1; m <= 4; ++m) {
    const char* name = freezerMold(m);
    if (m != moldNumber()) {
      game::destroy(name);
      continue;
    }
    game::setSprite(name, mouldSprite());
    gatherGummies(name, liq);
    gatherGummies(name, liqSet);
    // The gummies are the chosen ones from the first picture on, not only
    // once the mold starts to grow.
    liqnaaaa();
    // Runs from 1 to 3 s, so a mold dropped before then is still growing unless the kept tween is
    // killed.
    grow_ = tweens().scale(find(name), {0.9f, 0.9f, 0.9f}, 2).delay(1);
  }
}

void ScriptGummyFreezerrrr::liqnaaaa() {
  for (int k = 1; k <= 4; ++k) game::setSprite(liq(k), gummySprite());
}

void ScriptGummyFreezerrrr::takeOverMold() { grow_.kill(); }

ScriptGummyFreezerrrr* freezingScene() {
  // The controller sits on the camera object; without that camera the result is null, so callers
  // must check.
  platform::GameObject* cam = find("Main Camera");
  return cam ? cam->get<ScriptGummyFreezerrrr>() : nullptr;
}

SUGARPLUM_COMPONENT(ScriptGummyFreezerrrr, "ScriptGummyFreezerrrr")

}  // namespace lines::gummy
