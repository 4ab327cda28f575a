// Scene 9, rolling and cutting: the rolling pin "Bailna" rolls the dough out
// (rub to progress), then the cutter is dragged onto the dough.
#include "frame/game.h"
#include "lines/donut/cutter.h"
#include "lines/donut/drag.h"

namespace lines::donut {

using game::find;
using game::tweens;

void Drag::roll() {
  components::StrokeHooks hooks;
  hooks.completed = components::clipHandler(*this, &Drag::animation3Com);
  drag.stroke(*gameObject(), *toolOf("Bailna"), hooks);
}

// The dough is rolled out: the pin leaves and the cutter slides in.
void Drag::animation3Com(platform::SpriteAnimator&, const platform::AnimClip&) {
  components::consume(*this);
  tweens().moveX(find("Bailna"), 8, 1).delay(1);
  game::setKeyframesEnabled("Dough", false);
  tweens().moveX(find("Cutter"), 1.87f, 1).delay(1);
  if (auto* a = game::audio("1")) a->pause();
  // Gone rather than hidden: a release of the pin in this same frame would
  // show it again, and nothing points at the pin any more.
  game::destroy("hand1");
  components::showHand("hand2", 0.8f, 2);
  game::playEffect("TP");
}

// The cutter dropped onto the dough settles where the first donut is cut.
void Drag::placeCutter() {
  components::acceptDrop(*this, {.removeKeyframes = true, .hand = "hand2"});
  platform::GameObject* cutter = gameObject();
  tweens().rotate(cutter, {0, 0, 0}, 0);
  tweens().move(cutter, {-1.194f, 0.6448f, 0}, 0.5f).onComplete(bind(&Drag::cut));
}

void Drag::cut() {
  game::playAudio("Dip");
  enableCutter();
}

}  // namespace lines::donut
