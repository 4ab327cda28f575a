#include "lines/candy/script_topping.h"

#include "frame/ads_handler.h"
#include "frame/game.h"
#include "frame/scene_flow.h"

namespace lines::candy {

using game::find;
using game::tweens;

void ScriptTopping::describe(platform::TypeBuilder<ScriptTopping>& t) {
  t.op("next", &ScriptTopping::next);
  t.op("home", &ScriptTopping::home);
  t.op("reply", &ScriptTopping::reply);
  t.op("back", &ScriptTopping::back);
  t.op("rate", &ScriptTopping::rate);
  t.op("Re", &ScriptTopping::Re);
}

// The value animations were initialised by an earlier scene of the run.
void ScriptTopping::start() { frame::AdsHandler::Instance().ShowPlimsyAd(); }

// The player leaves this scene only through its end-screen buttons.
void ScriptTopping::update() {}

void ScriptTopping::next() {
  for (const char* n : {"Canvas", "Button", "CandyBtn", "SprinkleBtn"}) game::destroy(n);
  tweens().moveY(find("Text"), 4.2f, 0.5f).delay(0.5f);
  const char* buttons[] = {"Home", "Reply", "Rate"};
  for (int i = 0; i < 3; ++i) tweens().scale(find(buttons[i]), {1, 1, 1}, 0.5f).delay(1.f + 0.5f * float(i));
  game::playEffect("Trail");
}

void ScriptTopping::home() { frame::home(); }
void ScriptTopping::reply() { frame::reply(); }
void ScriptTopping::back() { frame::back(); }
void ScriptTopping::rate() { frame::rate(); }

void ScriptTopping::Re() {
  game::playEffect("par4");
  frame::removeBites();
}

SUGARPLUM_COMPONENT(ScriptTopping)

}  // namespace lines::candy
