#pragma once
// Value animations ("tweens"): moves, rotations, scales, punches, jumps and
// fades of scene objects, with delays, eases and callbacks.
//
// Timing contract (the game's scenes are choreographed on it):
// - A tween started in frame F is first updated in F's animation phase with
//   no time passed: with no delay it takes its start value and calls onStart
//   there, and a zero duration completes there, in the same frame.
// - Each later animation update adds the frame's dt. A delay d runs out in
//   the first update at which d seconds have passed since F; the start value
//   is read from the object at that moment, not when the tween was made.
// - When an update overshoots the end the value is set to the exact end.
// - Tweens of a destroyed (or freed) object are dropped without calling
//   anything, whether they are running or still waiting out their delay.
// - Tweens update in the order they were started, so of two tweens on the
//   same property the younger one writes last.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/callback.h"
#include "platform/math.h"

namespace platform {

class GameObject;

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
constexpr Ease kDefaultEase = Ease::OutQuad;

// Pure easing function: progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1).
float applyEase(Ease e, float t);
// "linear", "outBounce", "inOutQuad", ... (case-insensitive, also "easeOutBounce").
std::optional<Ease> easeFromName(std::string_view name);
const char* easeName(Ease e);

enum class LoopType : uint8_t { None, Restart, PingPong };
enum class Space : uint8_t { Local, World };

class Tweens;

// Handle to a started tween; configure it right after starting. A handle to a
// tween that has finished or was dropped is inert.
class Tween {
 public:
  Tween() = default;
  Tween& delay(float seconds);
  Tween& ease(Ease e);
  // Callbacks are move-only and kept inline when small (Component::bind,
  // lambdas capturing a few references): starting a tween allocates nothing.
  Tween& onStart(Callback fn);
  Tween& onComplete(Callback fn);
  // count = how many times it plays (0 and 1: once); count < 0 loops for ever.
  // A ping-pong play runs the same curve backwards on the way back.
  Tween& loops(int count, LoopType type);
  bool alive() const;
  void kill();

 private:
  friend class Tweens;
  Tween(Tweens* owner, uint32_t index, uint32_t generation)
      : owner_(owner), index_(index), gen_(generation) {}
  Tweens* owner_ = nullptr;
  uint32_t index_ = 0, gen_ = 0;
};

class Tweens {
 public:
  Tweens();
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;
  // Initialisation with default settings (recycling, safe mode and log
  // behaviour unset). Running tweens are kept.
  void init();
  bool initialised() const { return inits_ > 0; }
  int initCount() const { return inits_; }

  // World position.
  Tween move(GameObject* o, Vec3 to, float duration);
  Tween moveX(GameObject* o, float x, float duration);
  Tween moveY(GameObject* o, float y, float duration);
  // Absolute world rotation in degrees; each angle takes the short way.
  Tween rotate(GameObject* o, Vec3 toEuler, float duration);
  // Adds an angle about the object's own axes (Local) or the world's (World).
  Tween rotateBy(GameObject* o, Vec3 byEuler, float duration, Space space);
  // Absolute world angle about z, the short way; x and y stay as they are
  // when the tween starts.
  Tween rotateZ(GameObject* o, float toZ, float duration);
  // Local scale.
  Tween scale(GameObject* o, Vec3 to, float duration);
  Tween scaleX(GameObject* o, float x, float duration);
  // Shakes the scale around its start value and ends exactly on it.
  Tween punchScale(GameObject* o, Vec3 punch, float duration, int vibrato, float elasticity);
  // Hops to `end` (world) in `jumps` arcs of height `power`; ends exactly at end.
  Tween jump(GameObject* o, Vec3 end, float power, int jumps, float duration, bool snap);
  // Colour alpha of the object's sprite renderer.
  Tween fade(GameObject* o, float alpha, float duration);

  // Engine: advance every tween; see the timing contract above.
  void update(float dt);
  // Engine: drop the tweens of objects destroyed this frame.
  void dropDestroyed();
  void clear();
  size_t running() const;
  // Tweens whose target is `o` (for tests and tools).
  size_t countFor(const GameObject* o) const;

 private:
  friend class Tween;
  struct Impl;
  Impl* impl_;
  int inits_ = 0;
};

// The second animation library: rotations driven by named arguments.
//   "z" (degrees), "time" (seconds), "looptype" ("none", "loop", "pingpong"),
//   "easetype" (a number of the table below, or an ease name), "delay".
// Ease numbers: 0 inQuad, 1 outQuad, 2 inOutQuad, 3 inCubic, 4 outCubic,
// 5 inOutCubic, 6 inQuart, 7 outQuart, 8 inOutQuart, 9 inQuint, 10 outQuint,
// 11 inOutQuint, 12 inSine, 13 outSine, 14 inOutSine, 15 inExpo, 16 outExpo,
// 17 inOutExpo, 18 inCirc, 19 outCirc, 20 inOutCirc, 21 linear, 22 spring
// (treated as outBack), 23 inBounce, 24 outBounce, 25 inOutBounce, 26 inBack,
// 27 outBack, 28 inOutBack, 29 inElastic, 30 outElastic, 31 inOutElastic.
using ArgValue = std::variant<float, std::string>;
using Args = std::initializer_list<std::pair<std::string_view, ArgValue>>;
std::optional<Ease> easeFromNumber(int n);
// Rotates about z to the absolute angle "z".
Tween rotateTo(Tweens& t, GameObject* o, Args args);
// Rotates about z by "z" degrees more.
Tween rotateBy(Tweens& t, GameObject* o, Args args);

}  // namespace platform
