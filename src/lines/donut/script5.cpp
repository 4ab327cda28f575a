#include "lines/donut/script5.h"

#include "frame/ads_handler.h"
#include "frame/game.h"

namespace lines::donut {

using game::find;
using game::tweens;

void Script5::describe(platform::TypeBuilder<Script5>& t) {
  t.op("next", &Script5::next);
  describeEndScreen(t);
}

void Script5::begin() { frame::AdsHandler::Instance().ShowPlimsyAd(); }

void Script5::next() {
  for (const char* n : {"Canvas", "Gliterry", "Candy", "Ice", "Button"}) game::destroy(n);
  tweens().moveY(find("Text"), 4.09f, 2).delay(0.5f).ease(game::Ease::OutBounce);
  for (const char* n : {"Home", "Reply", "Rate"})
    tweens().moveY(find(n), 2.86f, 2).delay(1).ease(game::Ease::OutBounce);
  game::playEffect("TP");
}

SUGARPLUM_COMPONENT(Script5)

}  // namespace lines::donut
