// Scene 10, frying: four donuts dropped into the oil, each fried by its own
// clip, then scooped out with the slotted spoon "Chamach" onto the tray.
#include "lines/donut/drag.h"

namespace lines::donut {

// The raw donuts' drop into the oil arrives with the scene.
void Drag::intoOil(int) {}

// Laying the scooped donuts on the tray arrives with the scene.
void Drag::ontoTray() {}

// Scooping fried donut n out of the oil arrives with the scene.
void Drag::scoop(int) {}

}  // namespace lines::donut
