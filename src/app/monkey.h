#pragma once
// The monkey: seeded random taps, drags, rubs, swipes and Back presses,
// played as a playthrough script with the engine's invariants checked after
// every frame, so that a failing seed hands over the script that replays it.
#include <optional>
#include <string>

#include "app/app.h"

namespace app {

// Empty when the engine is sound after a frame, else what is broken: the
// scene lacks its controller, an object is its own ancestor, the objects
// exceed platform::kMaxSceneObjects, or a tween targets a destroyed object.
std::string checkInvariants(platform::Engine& e);

// The most frames one scene's monkey plays: its script, which may run a
// step past `frames`, stays within a script's hour of game time, so that a
// failing seed replays with --play.
constexpr int kMaxMonkeyFrames = 200000;

// A script that starts scene `scene` and plays about `frames` frames of
// random input drawn from `seed`; the same arguments give the same script.
std::string monkeyScript(unsigned seed, int scene, int frames, const Options& base);

// Plays the monkey on one scene, or on every scene of the catalogue, each in
// a fresh process. Prints one line per scene and, for a failure, the script.
// Returns 0 when all held, 1 otherwise.
int runMonkey(unsigned seed, std::optional<int> scene, int frames, const Options& base);

}  // namespace app
