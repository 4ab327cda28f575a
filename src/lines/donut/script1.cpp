#include "lines/donut/script1.h"

#include "frame/game.h"

namespace lines::donut {

void Script1::describe(platform::TypeBuilder<Script1>& t) {
  describeController(t);
  t.op("movement", &Script1::movement);
}

void Script1::movement() { game::tweens().moveX(game::find("A"), -5.47f, 1).delay(1); }

SUGARPLUM_COMPONENT(Script1)

}  // namespace lines::donut
