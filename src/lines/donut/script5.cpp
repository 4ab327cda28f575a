#include "lines/donut/script5.h"

#include "frame/ads_handler.h"
#include "frame/game.h"
#include "frame/scene_flow.h"

namespace lines::donut {

using game::find;
using game::tweens;

void Script5::describe(platform::TypeBuilder<Script5>& t) {
  t.op("next", &Script5::next);
  t.op("home", &Script5::home);
  t.op("reply", &Script5::reply);
  t.op("back", &Script5::back);
  t.op("rate", &Script5::rate);
  t.op("Re", &Script5::Re);
}

void Script5::start() {
  frame::sceneStart(11);
  frame::AdsHandler::Instance().ShowPlimsyAd();
}

void Script5::update() { frame::checkBack(11); }

void Script5::next() {
  for (const char* n : {"Canvas", "Gliterry", "Candy", "Ice", "Button"}) game::destroy(n);
  tweens().moveY(find("Text"), 4.09f, 2).delay(0.5f).ease(game::Ease::OutBounce);
  for (const char* n : {"Home", "Reply", "Rate"})
    tweens().moveY(find(n), 2.86f, 2).delay(1).ease(game::Ease::OutBounce);
  game::playEffect("TP");
}

void Script5::home() { frame::home(); }
void Script5::reply() { frame::reply(); }
void Script5::back() { frame::back(); }
void Script5::rate() { frame::rate(); }

void Script5::Re() {
  game::playParticles("glitter2");
  frame::removeBites();
}

SUGARPLUM_COMPONENT(Script5)

}  // namespace lines::donut
