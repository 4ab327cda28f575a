/*
 * Supplies the two drag components with line tables, each joined from two parts, and puts a
 * released mold back where it was picked up.
 */
#include "lines/candy/candy_drag.h"

namespace lines::candy {

using components::LineTable;

const LineTable<PotDrag>& PotDrag::table() {
  static const components::JoinedTable<PotDrag> joined{syrupMixingPart(), pouringPart()};
  return joined.table();
}

const LineTable<MoldDrag>& MoldDrag::table() {
  static const components::JoinedTable<MoldDrag> joined{glitterPart(), freezingPart()};
  return joined.table();
}

void MoldDrag::onPointerDown() {
  // Taken before the base class handles the press, so letGo restores the position from before the
  // drag.
  slot_ = gameObject()->localPosition();
  LineDrag::onPointerDown();
}

void MoldDrag::letGo() {
  LineDrag::letGo();
  gameObject()->setLocalPosition(slot_);
}

SUGARPLUM_COMPONENT(PotDrag, "Drag50")
SUGARPLUM_COMPONENT(MoldDrag, "Drag60")

}  // namespace lines::candy
