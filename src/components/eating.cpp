#include "components/eating.h"

#include "frame/game.h"

namespace components {

// The sweet's box on screen: a tap outside it leaves no mark.
constexpr Box kSweet{-3, 3, -3.9f, 3.9f};

void EatRect::describe(platform::TypeBuilder<EatRect>& t) {
  t.field("xay", &EatRect::xay);
  t.field("yay", &EatRect::yay);
}

void EatRect::start() { game::tweens().init(); }

void EatRect::AddMask(float x, float y) {
  xay = x;
  yay = y;
  if (!kSweet.containsStrict({x, y, 0})) return;
  auto& e = game::engine();
  // The template may be kept inactive, out of the picture.
  if (GameObject* mask = e.findAny("DepthMask")) {
    GameObject* bite = e.instantiate(*mask, {x, y, 0}, game::find("Container"));
    bite->setActive(true);
  }
  game::playAudio("EatSound");
  game::tweens().scale(game::find("ReEat"), {0.7f, 0.7f, 0.7f}, 1).delay(2).ease(platform::Ease::Linear);
  game::tweens().scale(game::find("Back"), {0.8f, 0.8f, 0.8f}, 1).delay(2).ease(platform::Ease::Linear);
}

void EatScript::onPointerDown() {
  game::logInfo("EatScript Here");
  auto& e = game::engine();
  platform::Vec2 p = e.input.pointerPosition();
  offset = e.camera.screenToWorld({p.x, p.y, screenPoint.z});
  fsScript->AddMask(offset.x, offset.y);
  game::setCursorVisible(false);
  ActionDownEvent.fire();
}

void EatScript::onPointerUp() { game::setCursorVisible(true); }

void Rotstion::describe(platform::TypeBuilder<Rotstion>& t) {
  t.field("rotationvalue", &Rotstion::rotationvalue);
  t.field("time", &Rotstion::time);
}

// From rest at 0 it swings between -rotationvalue and +rotationvalue.
void Rotstion::start() {
  GameObject* o = gameObject();
  Vec3 e = o->localEuler();
  o->setLocalEuler({e.x, e.y, e.z - rotationvalue});
  platform::rotateTo(game::tweens(), o,
                     {{"z", rotationvalue}, {"time", time}, {"looptype", std::string("pingpong")}, {"easetype", 21.f}});
}

SUGARPLUM_COMPONENT(EatRect, "EatRect")
SUGARPLUM_COMPONENT(EatScript, "EatScript")
SUGARPLUM_COMPONENT(Rotstion, "Rotstion")

}  // namespace components
