#pragma once
// The parents' gate: what leaves the game (the privacy page, the store)
// first asks for a grown-up. The gate writes a request, "Tap seven", over
// the nine digits in a new order each time: a grown-up passes in a second,
// a child who cannot read yet does not, and a wrong key closes the gate, so
// tapping about does not get through either. The cross or Back closes it
// too, and the game carries on where it was.
//
// The gate stands between a button and its operation: a button binds to
// the controller's gate operation (Script0.gateP, a final scene's gateRate),
// which runs the plain one (P, rate) once the gate is passed.
//
// Its parts are named for scripts as a grown-up reads them: "GateRequest"
// shows the sprite gate-ask-N for the digit N asked for, and the key of
// digit N is "GateKeyN", wherever it stands.
#include <functional>

namespace frame {

// Shows the gate over the scene; `pass` runs once it is passed. While one is
// up, another request is ignored.
void askParents(std::function<void()> pass);
// A gate is up (or closing this frame): the scene's Back check leaves the
// key to it.
bool parentsGateUp();

}  // namespace frame
