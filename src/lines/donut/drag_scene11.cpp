// Scene 11, decorating: the glitter bottle emptied over the donut.
#include "lines/donut/drag.h"

namespace lines::donut {

// Pouring the glitter over the donut arrives with the scene.
void Drag::pourGlitter() {}

}  // namespace lines::donut
