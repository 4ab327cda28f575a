#include "components/freezer.h"

namespace components {

void freezerOpen(const char* nextButton, const FreezerPace& pace) {
  if (auto* hum = game::audio("Fridge")) hum->stop();
  game::destroy("FreezeDoor");
  game::playEffect("TP");
  game::playAudio("timer");
  if (auto* door = game::sprite("Door")) {
    door->setOrder(1);
    door->setSprite("frezer-door-open");
  }
  game::tweens().scale(game::find(nextButton), {0.8f, 0.8f, 0.8f}, 1).delay(pace.nextDelay);
}

}  // namespace components
