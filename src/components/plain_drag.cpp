#include "components/plain_drag.h"

#include "frame/game.h"

namespace components {

void PlainDrag::onPointerDown() {
  drag.grab(*gameObject());
  drag.pressed.fire();
}

void PlainDrag::onPointerDrag() {
  gameObject()->setPosition(kBounds.clamp(drag.target()));
  drag.dragged.fire();
}

void PlainDrag::onPointerUp() {
  game::setCursorVisible(true);
  drag.lifted.fire();
}

SUGARPLUM_COMPONENT(PlainDrag, "DragA")

}  // namespace components
