#include "lines/donut/script1.h"

#include "components/hints.h"
#include "frame/game.h"
#include "lines/donut/drag.h"

namespace lines::donut {

void Script1::describe(platform::TypeBuilder<Script1>& t) {
  describeController(t);
  // The shelf brings the second batch; each egg's contents bring the spoon.
  t.needs({"Floor", "Baking", "Milk", "A", "Chene", "Salt", "ButterP", "Egg", "Egg1", "Anda", "Anda1", "Spoon",
           "PlateA", "Button"});
}

namespace {

using components::Gesture;

bool waitsToBeTaken(const platform::GameObject& o) { return components::carries<Drag>(o); }

// In the order the batches come in; an ingredient waits while it is on
// screen and still carries its drag script.
constexpr components::HintStep kIdleSteps[] = {
    {.gesture = Gesture::Glide, .object = "Floor", .target = "Bowl", .waits = waitsToBeTaken},
    {.gesture = Gesture::Glide, .object = "Baking", .target = "Bowl", .waits = waitsToBeTaken},
    {.gesture = Gesture::Glide, .object = "Milk", .target = "Bowl", .waits = waitsToBeTaken},
    {.gesture = Gesture::Glide, .object = "Chene", .target = "Bowl", .waits = waitsToBeTaken},
    {.gesture = Gesture::Glide, .object = "Salt", .target = "Bowl", .waits = waitsToBeTaken},
    {.gesture = Gesture::Glide, .object = "ButterP", .target = "Bowl", .waits = waitsToBeTaken},
    {.gesture = Gesture::Glide, .object = "Egg", .target = "Bowl", .waits = waitsToBeTaken},
    {.gesture = Gesture::Glide, .object = "Egg1", .target = "Bowl", .waits = waitsToBeTaken},
    {.gesture = Gesture::Pulse, .object = "Button"},
    {.gesture = Gesture::Rub, .object = "Spoon", .to = {-0.8f, 0.2f, 0}},
};

}  // namespace

void Script1::begin() { components::idleHints(kIdleSteps); }

// Starts after one second and lasts one more, so the shelf rests two seconds after the call.
void Script1::movement() { game::tweens().moveX(game::find("A"), -5.47f, 1).delay(1); }

SUGARPLUM_COMPONENT(Script1, "Script1")

}  // namespace lines::donut
