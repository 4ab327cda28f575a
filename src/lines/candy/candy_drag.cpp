#include "lines/candy/candy_drag.h"

#include <initializer_list>
#include <vector>

namespace lines::candy {

using components::LineTable;

namespace {

// One script's table, joined from its scenes' parts in scene order: a
// scene's rows run before those of the scenes after it. The parts share
// the hint hand of the first.
template <class Script>
class JoinedTable {
 public:
  JoinedTable(std::initializer_list<LineTable<Script>> parts) {
    for (const LineTable<Script>& p : parts) {
      tools_.insert(tools_.end(), p.tools.begin(), p.tools.end());
      pickUps_.insert(pickUps_.end(), p.pickUps.begin(), p.pickUps.end());
      rows_.insert(rows_.end(), p.rows.begin(), p.rows.end());
    }
    table_ = {.tools = tools_, .pickUps = pickUps_, .rows = rows_, .hand = parts.begin()->hand};
  }
  const LineTable<Script>& table() const { return table_; }

 private:
  std::vector<components::StirTool> tools_;
  std::vector<components::PickUp> pickUps_;
  std::vector<components::DragRow<Script>> rows_;
  LineTable<Script> table_;
};

}  // namespace

const LineTable<PotDrag>& PotDrag::table() {
  static const JoinedTable<PotDrag> joined{syrupMixingPart(), pouringPart()};
  return joined.table();
}

const LineTable<MoldDrag>& MoldDrag::table() {
  static const JoinedTable<MoldDrag> joined{glitterPart(), freezingPart()};
  return joined.table();
}

void MoldDrag::onPointerDown() {
  slot_ = gameObject()->localPosition();
  LineDrag::onPointerDown();
}

void MoldDrag::onPointerUp() {
  LineDrag::onPointerUp();
  // A flick can be taken in its last frame: then it has left its slot.
  if (!removed()) gameObject()->setLocalPosition(slot_);
}

SUGARPLUM_COMPONENT(PotDrag, "Drag50")
SUGARPLUM_COMPONENT(MoldDrag, "Drag60")

}  // namespace lines::candy
