#pragma once
// The freezer both frozen sweets go through (the candy on its stick and the
// gummies): the mold dragged into the freezer sinks in, the door shuts, the
// frost creeps over the door while a short progress bar runs with the
// freezer humming, then the door opens on the frozen sweet. What the line
// shows inside (the liquid turning into the set sweet, the mold's way out)
// is the line's own; the objects below are named alike in both.
//
//   "10"          sound of the mold going in     "Door"   the door (open sprite when done)
//   "hand1"       the hint, gone with the drop   "FreezeDoor" frost over the shut door
//   "Fridge"      the hum                        "Bar", "BarA", "Dot" bar, fill, marker
//   "TP"          effect when done               "timer"  sound when done

#include "components/drag_frame.h"
#include "frame/game.h"

namespace components {

// Where the mold is taken in (its own position, strict): a narrow band.
inline constexpr Box kFreezerBand{-2.98f, 2.98f, -0.86f, 0.38f};
inline constexpr float kFreezeTime = 1.2f;

// How long the freezer takes: the mold's sink, the drop to the door shut,
// the bar's run, and from the door opening to Next. The candy's pace is the
// default; a line may set its own.
struct FreezerPace {
  float sink = 0.25f;
  float doorShut = 0.35f;
  float barDelay = 0.1f;
  float freeze = kFreezeTime;
  float nextDelay = 0.1f;
};

// The mold's drop: consumed, sinking in, and the door shut after
// `pace.doorShut`, which calls `doorShut` on the drag script.
template <class Script>
void freezerDrop(Script& drag, void (Script::*doorShut)(), const FreezerPace& pace = {}) {
  GameObject* mold = drag.gameObject();
  consume(drag);
  game::playAudio("10");
  game::destroy("hand1");
  game::tweens().move(mold, {0, 0.85f, 0}, pace.sink);
  game::tweens().scale(mold, {1, 0.7f, 0}, pace.sink);
  game::scaleNow(game::find("Door"), {1, 1, 1}, pace.doorShut).onComplete(drag.bind(doorShut));
}

// The door is shut: frost, hum and the timed bar; the marker's arrival
// calls `frozen`.
template <class Script>
void freezerRun(Script& drag, void (Script::*frozen)(), const FreezerPace& pace = {}) {
  auto& tw = game::tweens();
  tw.fade(game::find("FreezeDoor"), 1, pace.freeze * 0.75f);
  game::playAudio("Fridge");
  game::scaleNow(game::find("Bar"), {1, 1, 1});
  tw.scaleX(game::find("BarA"), 1, pace.freeze).delay(pace.barDelay);
  tw.moveX(game::find("Dot"), 2.05f, pace.freeze).delay(pace.barDelay).onComplete(drag.bind(frozen));
}

// Frozen: the hum stops, the frost goes, the door opens with a cheer and
// the Next button grows in.
void freezerOpen(const char* nextButton, const FreezerPace& pace = {});

}  // namespace components
