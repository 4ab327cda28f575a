// Scene 4, glitter: a bottle dragged from the strip over the mold is taken
// out of the strip (which goes, with the other bottles), tilts, sprinkles
// its glitter onto the syrup and leaves.
#include "frame/game.h"
#include "frame/game_manager.h"
#include "lines/candy/drag60.h"

namespace lines::candy {

using components::numbered;
using game::find;
using game::tweens;

void Drag60::glitterDrop(int bottle) {
  components::acceptDrop(*this, {.reparent = true});
  game::destroy("hand");
  game::destroy("A");
  frame::GameManager::Instance().AddGlitter = bottle;
  platform::GameObject* b = gameObject();
  auto keep = std::static_pointer_cast<Drag60>(shared_from_this());
  tweens().move(b, {0.8f, 0.15f, 0}, 1);
  tweens().rotate(b, {0, 0, 80}, 1).onComplete([keep, bottle] { keep->Bottle(bottle); });
  tweens().move(b, {1.12f, 0.61f, 0}, 1).delay(1);
}

void Drag60::Bottle(int bottle) {
  platform::GameObject* b = find(numbered("B#", bottle));
  game::playEffect(numbered("P#", bottle));
  if (b && b->childCount() > 0) game::scaleNow(b->child(0), {0, 0, 0});
  tweens().moveX(b, 8, 1).delay(4).onStart(bind(&Drag60::TaskP));
  tweens().scale(find(numbered("Gli#", bottle)), {1, 1, 1}, 2).delay(1);
}

void Drag60::TaskP() {
  tweens().punchScale(find("Mold50"), {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.1f);
  game::playEffect("PArt");
  tweens().scale(find("Btn"), {0.8f, 0.8f, 0.8f}, 1).delay(1);
}

}  // namespace lines::candy
