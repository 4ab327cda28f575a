#pragma once
// The parents' gate: what leaves the game (the privacy page, the store)
// first asks for a grown-up, who holds the gate's button for three seconds.
// A small child tapping about does not get through by chance; a quick tap,
// or a finger that slides off, starts the count again. The cross or Back
// closes the gate and the game carries on where it was.
//
// The gate stands between a button and its operation: a button binds to
// the controller's gate operation (Script0.gateP, a final scene's gateRate),
// which runs the plain one (P, rate) once the gate is passed.
#include <functional>

namespace frame {

inline constexpr float kGateHoldSeconds = 3;

// Shows the gate over the scene; `pass` runs once it is passed. While one is
// up, another request is ignored.
void askParents(std::function<void()> pass);
// A gate is up (or closing this frame): the scene's Back check leaves the
// key to it.
bool parentsGateUp();

}  // namespace frame
