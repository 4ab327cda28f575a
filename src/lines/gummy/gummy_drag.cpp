#include "lines/gummy/gummy_drag.h"

#include <initializer_list>
#include <vector>

namespace lines::gummy {

namespace {

// The scenes' parts one after the other, built once: the dispatch runs
// the rows of scene 12 first and of scene 16 last.
struct Joined {
  std::vector<components::StirTool> tools;
  std::vector<components::DragRow<GummyDrag>> rows;
  components::LineTable<GummyDrag> table;

  explicit Joined(std::initializer_list<const GummyDrag::Part*> parts) {
    for (const GummyDrag::Part* p : parts) {
      tools.insert(tools.end(), p->tools.begin(), p->tools.end());
      rows.insert(rows.end(), p->rows.begin(), p->rows.end());
    }
    table = {.tools = tools, .rows = rows, .hand = "hand1"};
  }
};

}  // namespace

const components::LineTable<GummyDrag>& GummyDrag::table() {
  static const Joined joined{&mixingPart(), &fillingPart(), &freezingPart(), &coatingPart()};
  return joined.table;
}

SUGARPLUM_COMPONENT(GummyDrag, "Draggummy")

}  // namespace lines::gummy
