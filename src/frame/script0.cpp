#include "frame/script0.h"

#include "frame/game.h"
#include "frame/scene_flow.h"

namespace frame {

void Script0::describe(platform::TypeBuilder<Script0>& t) { t.op("next", &Script0::next); }

void Script0::start() { game::tweens().init(); }

// Held Back in the menu leaves the app.
void Script0::update() { checkBack(0); }

void Script0::next() { game::loadScene(1); }

SUGARPLUM_COMPONENT(Script0)

}  // namespace frame
