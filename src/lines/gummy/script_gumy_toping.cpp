#include "lines/gummy/script_gumy_toping.h"

#include "frame/ads_handler.h"
#include "frame/game.h"

namespace lines::gummy {

using game::find;
using game::tweens;

void ScriptGumyToping::describe(platform::TypeBuilder<ScriptGumyToping>& t) {
  t.op("next", &ScriptGumyToping::next);
  describeEndScreen(t);
}

void ScriptGumyToping::begin() { frame::AdsHandler::Instance().ShowPlimsyAd(); }

// The presentation: the finished gummies drop in, then the end buttons.
void ScriptGumyToping::next() {
  for (const char* n : {"Liq11", "Liq22", "Liq33", "Liq44", "Next"}) game::destroy(n);
  auto bounce = game::Ease::OutBounce;
  tweens().moveY(find("LiqFinal"), 0, 2).delay(1).ease(bounce);
  tweens().moveY(find("Text"), 4.07f, 1).delay(1.2f).ease(bounce);
  tweens().moveY(find("Home"), 2.82f, 1).delay(1.7f).ease(bounce);
  tweens().moveY(find("Reply"), 2.82f, 1).delay(2.2f).ease(bounce);
  tweens().moveY(find("Rate"), 2.82f, 1).delay(2.7f).ease(bounce);
  game::playParticles("glitter5");
  game::playAudio("welldone");
}

SUGARPLUM_COMPONENT(ScriptGumyToping)

}  // namespace lines::gummy
