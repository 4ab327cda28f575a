/*
 * Turns the object to one end of its swing at start and leaves a ping-pong tween to carry it to
 * the other end and back.
 */
#include "components/wobble.h"

#include "frame/game.h"

namespace components {

void Wobble::describe(platform::TypeBuilder<Wobble>& t) {
  t.field("rotationvalue", &Wobble::amplitude);
  t.field("time", &Wobble::swingSeconds);
}

// From rest at 0 it swings between -amplitude and +amplitude.
void Wobble::start() {
  platform::GameObject* o = gameObject();
  platform::Vec3 e = o->localEuler();
  // With a rest angle of 0 and an amplitude of 10 it begins at -10, so one swingSeconds covers 20
  // degrees.
  o->setLocalEuler({e.x, e.y, e.z - amplitude});
  platform::rotateTo(game::tweens(), o,
                     {{"z", amplitude},
                      {"time", swingSeconds},
                      {"looptype", std::string("pingpong")},
                      {"easetype", 21.f}});
}

SUGARPLUM_COMPONENT(Wobble, "Rotstion")

}  // namespace components
