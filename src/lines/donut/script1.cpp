#include "lines/donut/script1.h"

#include "frame/game.h"
#include "frame/scene_flow.h"

namespace lines::donut {

void Script1::describe(platform::TypeBuilder<Script1>& t) {
  t.op("movement", &Script1::movement);
  t.op("next", &Script1::next);
}

void Script1::start() { frame::sceneStart(8); }

void Script1::update() { frame::checkBack(8); }

void Script1::movement() { game::tweens().moveX(game::find("A"), -5.47f, 1).delay(1); }

void Script1::next() { frame::loadNext(8); }

SUGARPLUM_COMPONENT(Script1)

}  // namespace lines::donut
