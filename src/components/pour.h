#pragma once
// Pouring, as every line does it: a container dropped over the pot flies to
// its pouring pose (a move and a tilt side by side, sometimes a lift), and
// when it has tilted it pours: its effect plays, what it adds grows in the
// pot, and the empty container leaves; the start of its exit hands over to
// the next step (the pot cheers, the next ingredient wakes up).
#include <optional>
#include <span>

#include "components/drag_frame.h"
#include "frame/game.h"
#include "frame/game_manager.h"

namespace components {

// How a dropped container flies to its pouring pose.
template <class Script>
struct PourStep {
  const char* name;
  bool reparent;  // taken out of its group, under "Tabletop"
  Vec3 to;
  float time;
  std::optional<Vec3> tilt;  // absolute; without one, the move's end pours
  void (Script::*then)();
  std::optional<Vec3> lift;  // rising with the falling stream
  float liftDelay = 1;
  float liftTime = 1;
};

// The drop step of `drag`'s object by the row of `steps` for its name:
// consumed, its attention animation removed, the hint hidden, then the
// move, the tilt (whose end calls `then`) and the lift. False when no row
// names the object.
template <class Script>
bool pourDrop(Script& drag, std::span<const PourStep<Script>> steps, const char* hand = "hand") {
  GameObject* o = drag.gameObject();
  const PourStep<Script>* p = nullptr;
  for (auto& s : steps)
    if (o->name() == s.name) p = &s;
  if (!p) return false;
  acceptDrop(drag, {.reparent = p->reparent, .removeKeyframes = true, .hand = hand});
  auto& tw = game::tweens();
  platform::Tween move = tw.move(o, p->to, p->time);
  if (p->tilt)
    tw.rotate(o, *p->tilt, p->time).onComplete(drag.bind(p->then));
  else
    move.onComplete(drag.bind(p->then));
  if (p->lift) tw.move(o, *p->lift, p->liftTime).delay(p->liftDelay);
  return true;
}

// What grows (or shrinks) in the pot as it pours.
struct Grow {
  const char* name = nullptr;
  Vec3 to{};
};

// A container tilted over the pot: its flag, its effect (particles and
// sound of one object), the container's sprite once emptied, what grows
// and when, and the empty container's exit along x.
struct Poured {
  bool frame::GameManager::*flag = nullptr;
  const char* effect = nullptr;
  const char* container = nullptr;
  const char* emptied = nullptr;
  Grow grows[2]{};
  float growTime = 2, growDelay = 0.5f;
  float exitX = 8, exitTime = 1, exitDelay = 4;
};

// The pour itself; `onExit` runs when the container starts to leave.
template <class Script>
void poured(Script& self, const Poured& p, void (Script::*onExit)()) {
  if (p.flag) frame::GameManager::Instance().*p.flag = true;
  if (p.effect) game::playEffect(p.effect);
  if (p.emptied) game::setSprite(p.container, p.emptied);
  auto& tw = game::tweens();
  for (const Grow& g : p.grows)
    if (g.name) tw.scale(game::find(g.name), g.to, p.growTime).delay(p.growDelay);
  platform::Tween exit = tw.moveX(game::find(p.container), p.exitX, p.exitTime).delay(p.exitDelay);
  if (onExit) exit.onStart(self.bind(onExit));
}

// Wakes up the next ingredient: its collider and its attention animation.
void enableNext(const char* name);

}  // namespace components
