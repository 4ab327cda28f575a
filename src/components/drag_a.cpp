/*
 * Keeps its object with the dragging pointer, clamped to kBounds, and fires an event at press,
 * move and release.
 */
#include "components/drag_a.h"

#include "frame/game.h"

namespace components {

void DragA::onPointerDown() {
  drag.grab(*gameObject());
  drag.ActionDownEvent.fire();
}

void DragA::onPointerDrag() {
  gameObject()->setPosition(kBounds.clamp(drag.target()));
  drag.ActionMoveEvent.fire();
}

void DragA::onPointerUp() {
  game::setCursorVisible(true);
  drag.ActionUpEvent.fire();
}

SUGARPLUM_COMPONENT(DragA, "DragA")

}  // namespace components
