// Scene 9, rolling and cutting: the rolling pin "Bailna" rolls the dough out
// (rub to progress), then the cutter cuts the donuts.
#include "frame/game.h"
#include "lines/donut/drag.h"

namespace lines::donut {

void Drag::roll() {
  components::StrokeHooks hooks;
  hooks.completed = components::clipHandler(*this, &Drag::animation3Com);
  drag.stroke(*gameObject(), *toolOf("Bailna"), hooks);
}

// The rolling pin's end (the pin leaves, the cutter comes) arrives with the scene.
void Drag::animation3Com(platform::SpriteAnimator&, const platform::AnimClip&) {}

// The cutter's drop onto the dough arrives with the scene.
void Drag::placeCutter() {}

}  // namespace lines::donut
