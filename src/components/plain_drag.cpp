/*
 * Grabs the object on press, moves it on each drag and settles it on release, firing an event last
 * each time.
 */
#include "components/plain_drag.h"

#include "frame/game.h"

namespace components {

void PlainDrag::onPointerDown() {
  drag.grab(*gameObject());
  play(kPickUpSound);
  drag.pressed.fire();
}

void PlainDrag::onPointerDrag() {
  // A target x of 2.5 stops at 1.8.
  gameObject()->setPosition(kBounds.clamp(drag.target()));
  drag.dragged.fire();
}

void PlainDrag::onPointerUp() {
  game::setCursorVisible(true);
  auto& e = game::engine();
  e.drawEffects.settle(*gameObject(), e.time());
  drag.lifted.fire();
}

SUGARPLUM_COMPONENT(PlainDrag, "DragA")

}  // namespace components
