/*
 * Joins the parts of the donut drag table and handles the tray: its drop uses up the dragged
 * object and sends "Mould" hopping, and the end of that hop closes the oven and enables the
 * button.
 */
#include "lines/donut/donut_drag.h"

#include "frame/game.h"

namespace lines::donut {

namespace {

constexpr components::DragRow<DonutDrag> kTrayRows[] = {
    {.tag = "Tray", .area = components::Area::fixed({-2.66f, 2.19f, -0.5f, 0.82f}), .step = &DonutDrag::trayDrop},
};
const DonutDrag::Part kTrayPart{.rows = kTrayRows};

}  // namespace

const DonutDrag::Part& DonutDrag::table() {
  // Built on the first call and kept for later ones.
  static const components::JoinedTable<DonutDrag> joined{mixingPart(), rollingPart(), fryingPart(), decoratingPart(),
                                                        trayPart()};
  return joined.table();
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
  // Outside the null check, so the button is enabled even when no "Oven" sprite is found.
  game::setButtonEnabled("Btn", true);
}

SUGARPLUM_COMPONENT(DonutDrag, "Drag")

}  // namespace lines::donut
