#pragma once
// The donut cutter of scene 9, shared by the drag script (which settles it
// on the dough) and the scene controller (which runs the cuts).
namespace lines::donut {

// The cutter's button takes presses again, and the hint hand "hand11"
// shows where to tap: on the cutter, wherever it now stands.
void enableCutter();

}  // namespace lines::donut
