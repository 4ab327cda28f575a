#include "lines/candy/script_topping.h"

#include "frame/ads_handler.h"
#include "frame/game.h"

namespace lines::candy {

using game::find;
using game::tweens;

void ScriptTopping::describe(platform::TypeBuilder<ScriptTopping>& t) {
  t.op("next", &ScriptTopping::next);
  describeEndScreen(t);
}

void ScriptTopping::begin() { frame::AdsHandler::Instance().ShowPlimsyAd(); }

void ScriptTopping::next() {
  for (const char* n : {"Canvas", "Button", "CandyBtn", "SprinkleBtn"}) game::destroy(n);
  tweens().moveY(find("Text"), 4.2f, 0.5f).delay(0.5f);
  const char* buttons[] = {"Home", "Reply", "Rate"};
  for (int i = 0; i < 3; ++i) tweens().scale(find(buttons[i]), {1, 1, 1}, 0.5f).delay(1.f + 0.5f * float(i));
  game::playEffect("Trail");
}

SUGARPLUM_COMPONENT(ScriptTopping)

}  // namespace lines::candy
