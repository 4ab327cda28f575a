// Scene 3, pouring: the pot of flavoured syrup dragged over the chosen mold
// tilts and fills it.
#include <string>

#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/unlocks.h"
#include "lines/candy/candy_look.h"
#include "lines/candy/drag50.h"

namespace lines::candy {

using frame::GameManager;
using game::find;
using game::tweens;

void Drag50::tiltPot() {
  components::consume(*this);
  game::destroy("hand");
  platform::GameObject* pot = gameObject();
  tweens().move(pot, {0.8f, 0.15f, 0}, 1);
  tweens().rotate(pot, {0, 0, 70}, 1).onComplete(bind(&Drag50::shapes));
  tweens().move(pot, {1.12f, 0.61f, 0}, 1).delay(1);
}

// Only a mold that is really open is ever filled, even if something else
// set the mold after the choice. A scene started on its own pours flavour 1.
void Drag50::shapes() {
  int mold = GameManager::Instance().selectmold;
  if (mold < 1 || mold > 3 || !frame::isOpen(frame::Chooser::CandyMold, mold)) return;
  std::string liquid = "Liq" + std::to_string(mold);
  tweens().scale(find(liquid), {1, 1, 1}, 2).ease(platform::Ease::Linear);
  game::setSprite(liquid, syrupSprite());
  std::string part = "Part" + std::to_string(flavourChoice());
  game::playParticles(part);
  game::playAudio(part);
  tweens().moveX(find("Bowl"), 8, 1).delay(3).onStart(bind(&Drag50::TP));
}

void Drag50::TP() {
  tweens().punchScale(find("Bowl"), {0.1f, 0.1f, 0.1f}, 0.1f, 1, 2);
  tweens().scale(find("Button"), {0.8f, 0.8f, 0.8f}, 1).delay(1);
  game::playEffect("ParGli");
}

}  // namespace lines::candy
