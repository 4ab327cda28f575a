#include "lines/donut/donut_drag.h"

#include <functional>
#include <initializer_list>
#include <vector>

#include "frame/game.h"

namespace lines::donut {

namespace {

// The scenes' parts laid end to end, so that the rows of a scene come after
// those of the scenes before it. Which rows run for an object depends only
// on its own name (or tag), so joining them changes no scene's dispatch.
class JoinedTable {
 public:
  JoinedTable(std::initializer_list<std::reference_wrapper<const DonutDrag::Part>> parts) {
    for (const DonutDrag::Part& p : parts) {
      tools_.insert(tools_.end(), p.tools.begin(), p.tools.end());
      pickUps_.insert(pickUps_.end(), p.pickUps.begin(), p.pickUps.end());
      rows_.insert(rows_.end(), p.rows.begin(), p.rows.end());
    }
    table = {.tools = tools_, .pickUps = pickUps_, .rows = rows_};
  }
  JoinedTable(const JoinedTable&) = delete;
  JoinedTable& operator=(const JoinedTable&) = delete;

  DonutDrag::Part table;

 private:
  std::vector<components::StirTool> tools_;
  std::vector<components::PickUp> pickUps_;
  std::vector<components::DragRow<DonutDrag>> rows_;
};

constexpr components::DragRow<DonutDrag> kTrayRows[] = {
    {.tag = "Tray", .area = components::Area::fixed({-2.66f, 2.19f, -0.5f, 0.82f}), .step = &DonutDrag::trayDrop},
};
const DonutDrag::Part kTrayPart{.rows = kTrayRows};

}  // namespace

const DonutDrag::Part& DonutDrag::table() {
  static const JoinedTable joined{mixingPart(), rollingPart(), fryingPart(), decoratingPart(), trayPart()};
  return joined.table;
}

// --- the tray (no scene of the line has one yet) --------------------------------------

const DonutDrag::Part& DonutDrag::trayPart() { return kTrayPart; }

void DonutDrag::trayDrop() {
  components::consume(*this);
  game::destroy("hand");
  game::playAudio("Dip");
  game::tweens().jump(game::find("Mould"), {-0.47f, 0.72f, 0}, 1, 1, 1, false).onComplete(bind(&DonutDrag::closeOven));
}

void DonutDrag::closeOven() {
  if (auto* oven = game::sprite("Oven")) {
    oven->setSprite("Microwave-Close");
    oven->setOrder(4);
  }
  game::setButtonEnabled("Btn", true);
}

SUGARPLUM_COMPONENT(DonutDrag, "Drag")

}  // namespace lines::donut
