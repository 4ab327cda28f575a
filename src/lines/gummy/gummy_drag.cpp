/*
 * Merges the four scenes' drag tables into one and registers the script as "Draggummy".
 */
#include "lines/gummy/gummy_drag.h"

namespace lines::gummy {

const components::LineTable<GummyDrag>& GummyDrag::table() {
  // Static, so the returned reference stays valid after the call.
  static const components::JoinedTable<GummyDrag> joined{mixingPart(), fillingPart(), freezingPart(), coatingPart()};
  return joined.table();
}

SUGARPLUM_COMPONENT(GummyDrag, "Draggummy")

}  // namespace lines::gummy
