/*
 * Turns taps on toppings into copies that hop onto the candy or the face, and records which of the
 * four kinds have been placed. Each choose method hands one row of a shared table to the base
 * placer, and the member pointers in that row name the templates, the pending number and the hooks
 * to use. The hooks set the four flags, which decide how far the serve button grows. A landing
 * hook must set its own flag before the button test, which reads the flags as they stand.
 */
#include "lines/candy/scene07_face_placer.h"

namespace lines::candy {

using components::Box;
using components::PlacerMode;
using frame::Chooser;
using T = FacePlacer;

namespace {

constexpr Box kOnTheCandy{-1.13f, 1.25f, -1.19f, 1.11f};

// The choose methods pick rows by position, 0 to 3, so a row moved here must be renumbered there.
// The first two rows have locks and random spots; the last two have a named target and a landing
// hook.
const PlacerMode<T> kModes[] = {
    {.templates = &T::toffees, .pending = &T::toffee, .armed = &T::toffeeArmed, .locks = Chooser::Toffee,
     .icons = &T::toffeeLocks, .sound = "11", .random = kOnTheCandy, .onto = "Liq", .margin = 0.28f, .spin = -360,
     .before = &T::toffeeChosen, .after = &T::serveCheck},
    {.templates = &T::sprinkles, .pending = &T::sprinkle, .armed = &T::sprinkleArmed, .locks = Chooser::Sprinkle,
     .icons = &T::sprinkleLocks, .sound = "11", .random = kOnTheCandy, .onto = "Liq", .margin = 0.22f, .spin = -360,
     .before = &T::sprinkleChosen, .after = &T::serveCheck},
    {.templates = &T::eyes, .pending = &T::eyesItem, .armed = &T::eyesArmed, .sound = "Click", .target = "Eye",
     .landing = &T::eyesLanded, .lifetime = 2},
    {.templates = &T::ears, .pending = &T::earsItem, .armed = &T::earsArmed, .sound = "Click", .target = "Kan",
     .landing = &T::earsLanded, .lifetime = 2},
};

}  // namespace

std::span<const PlacerMode<T>> FacePlacer::modes() { return kModes; }

void FacePlacer::describe(platform::TypeBuilder<T>& t) {
  t.field("topping1", &T::toffees);
  t.field("topping2", &T::sprinkles);
  t.field("topping3", &T::eyes);
  t.field("topping4", &T::ears);
  t.field("iconSprinkle", &T::sprinkleLocks);
  t.field("iconCandiesss", &T::toffeeLocks);
  t.op("ToppinSelect", &T::chooseToffee);
  t.op("SprinkleToping", &T::chooseSprinkle);
  t.op("EyeToping", &T::chooseEyes);
  t.op("EarToping", &T::chooseEars);
}

void FacePlacer::start() {
  game::tweens().init();
  toffeeOn = sprinkleOn = eyesOn = earsOn = false;
  refreshLocks();
}

void FacePlacer::chooseToffee(int n) { choose(kModes[0], n); }
void FacePlacer::chooseSprinkle(int n) { choose(kModes[1], n); }
void FacePlacer::chooseEyes(int n) { choose(kModes[2], n); }
void FacePlacer::chooseEars(int n) { choose(kModes[3], n); }

void FacePlacer::toffeeChosen() { toffeeOn = true; }
void FacePlacer::sprinkleChosen() { sprinkleOn = true; }

// The serve button peeks in once a toffee and a sprinkle are on.
void FacePlacer::serveCheck() {
  // A toffee alone leaves the test false; the first sprinkle after it brings the button to 0.8.
  if (toffeeOn && sprinkleOn) game::tweens().scale(game::find("Button"), {0.8f, 0.8f, 1}, 0.6f);
}

namespace {
// Eyes or ears landed: the face part shows and wakes; with all four kinds
// on, the serve button grows to its full size.
void faceLanded(FacePlacer& s, const char* part, const std::string& sprite) {
  game::logInfo("Delete");
  game::setSprite(part, sprite);
  game::scaleNow(game::find(part), {1, 1, 1});
  game::setKeyframesEnabled(part, true);
  game::playEffect("P");
  if (s.toffeeOn && s.sprinkleOn && s.eyesOn && s.earsOn) {
    game::logInfo("DOne Sprite");
    game::tweens().scale(game::find("Button"), {1, 1, 1}, 0.6f).delay(0.2f).ease(platform::Ease::OutBounce);
  }
}
}  // namespace

void FacePlacer::eyesLanded() {
  eyesOn = true;
  // Item 3 shows the sprite "Eyes-3"; the ears' prefix has no s, so their item 3 is "Ear-3".
  faceLanded(*this, "Eye", "Eyes-" + std::to_string(eyesItem));
}

void FacePlacer::earsLanded() {
  earsOn = true;
  faceLanded(*this, "Kan", "Ear-" + std::to_string(earsItem));
}

SUGARPLUM_COMPONENT(FacePlacer, "ToppingScriptA")

}  // namespace lines::candy
