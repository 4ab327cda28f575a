// Scene 16, sugar coating: the sugar pack pours into the bowl, then each
// gummy in turn is dragged onto the sugared tray (its dipping taps are the
// controller's).
#include "components/hints.h"
#include "components/pour.h"
#include "frame/game.h"
#include "lines/gummy/draggummy.h"
#include "lines/gummy/gummy_names.h"

namespace lines::gummy {

using game::find;
using game::tweens;
using platform::Vec3;

namespace {
// Where a gummy lies on the tray to be dipped.
constexpr Vec3 kOnTray{-1.26f, 0.63f, 0};
constexpr void (Draggummy::*kOnTrayDone[])() = {&Draggummy::LiqEnablek<1>, &Draggummy::LiqEnablek<2>,
                                                &Draggummy::LiqEnablek<3>, &Draggummy::LiqEnablek<4>};
}  // namespace

// --- the sugar -------------------------------------------------------------------------

void Draggummy::pourSugar() {
  static const components::PourStep<Draggummy> kStep{
      "SugarPack", false, {-0.12f, 1.73f, 0}, 1, Vec3{0, 0, 70}, &Draggummy::cehne, Vec3{0.25f, 2.71f, 0}};
  components::pourDrop<Draggummy>(*this, {&kStep, 1}, "hand1");
  game::destroy("Shade");
}

void Draggummy::cehne() {
  game::playEffect("FP");
  tweens().scale(find("SugarInside"), {1, 1, 1}, 2).delay(0.5f);
  tweens()
      .moveX(find("SugarPack"), 8, 1)
      .delay(4)
      .onStart(bind(&Draggummy::SpooNParticle))
      .onComplete(bind(&Draggummy::Spoonenable));
}

void Draggummy::SpooNParticle() { game::playEffect("Gli"); }

void Draggummy::Spoonenable() {
  components::aimClip("hand", {-0.7f, 2.2f, 0}, "Tap");
  game::scaleNow(find("hand"), {0.7f, 0.7f, 0.7f}).onComplete(bind(&Draggummy::handsyspoon));
}

void Draggummy::handsyspoon() { game::setButtonEnabled("SugarSpoon", true); }

// --- a gummy onto the tray -------------------------------------------------------------

void Draggummy::ontoTray(int k) {
  components::consume(*this);
  components::hideHand("hand2");
  tweens().move(find(liq(k)), kOnTray, 1).onComplete(bind(kOnTrayDone[k - 1]));
}

void Draggummy::LiqEnable(int k) {
  components::aimClip("hand11", kOnTray, "Tap");
  components::showHand("hand11", 0.7f);
  game::setButtonEnabled(liq(k), true);
}

}  // namespace lines::gummy
