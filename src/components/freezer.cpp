/*
 * Switches the freezer from running to open, tolerating a missing hum or door sprite.
 */
#include "components/freezer.h"

namespace components {

void freezerOpen(const char* nextButton) {
  if (auto* hum = game::audio("Fridge")) hum->stop();
  game::destroy("FreezeDoor");
  game::playEffect("TP");
  game::playAudio("timer");
  if (auto* door = game::sprite("Door")) {
    door->setOrder(1);
    door->setSprite("frezer-door-open");
  }
  // Reaches 0.8 scale about 1.1 s after the call: 0.1 s delay, then 1 s growing.
  game::tweens().scale(game::find(nextButton), {0.8f, 0.8f, 0.8f}, 1).delay(0.1f);
}

}  // namespace components
