/*
 * Sets up four placement modes in one table and hands it to the shared placer, which reads and
 * writes this component's members through the pointers in each row. A select method passes its row
 * and the chosen number to choose(). Toffees and sprinkles raise a completion flag before the copy
 * is made and test the serve button after it, while eyes and ears raise theirs when the copy lands
 * on the face. The button has two stages: a partial size for the first two flags and full size for
 * all four.
 */
#include "components/topping_script_a.h"

namespace components {

using frame::Chooser;
using T = ToppingScriptA;

namespace {

// The random landing area of toffees and sprinkles, shared by both modes.
constexpr Box kOnTheCandy{-1.13f, 1.25f, -1.19f, 1.11f};

// The select and unlock methods address these rows by index, so a reordered row would answer the
// wrong button.
const PlacerMode<T> kModes[] = {
    {.templates = &T::topping1, .pending = &T::topint, .armed = &T::top1, .locks = Chooser::Toffee,
     .unlock = &T::showcharA, .sound = "11", .random = kOnTheCandy, .spin = -360, .before = &T::toffeeChosen,
     .after = &T::serveCheck},
    {.templates = &T::topping2, .pending = &T::topint1, .armed = &T::top2, .locks = Chooser::Sprinkle,
     .unlock = &T::showchar, .sound = "11", .random = kOnTheCandy, .spin = -360, .before = &T::sprinkleChosen,
     .after = &T::serveCheck},
    {.templates = &T::topping3, .pending = &T::topint2, .armed = &T::top3, .sound = "Click", .target = "Eye",
     .landing = &T::Del2, .lifetime = 2},
    {.templates = &T::topping4, .pending = &T::topint3, .armed = &T::top4, .sound = "Click", .target = "Kan",
     .landing = &T::Del3, .lifetime = 2},
};

}  // namespace

std::span<const PlacerMode<T>> ToppingScriptA::modes() { return kModes; }

void ToppingScriptA::describe(platform::TypeBuilder<T>& t) {
  t.field("topping1", &T::topping1);
  t.field("topping2", &T::topping2);
  t.field("topping3", &T::topping3);
  t.field("topping4", &T::topping4);
  t.field("iconSprinkle", &T::iconSprinkle);
  t.field("iconCandiesss", &T::iconCandiesss);
  t.op("ToppinSelect", &T::ToppinSelect);
  t.op("SprinkleToping", &T::SprinkleToping);
  t.op("EyeToping", &T::EyeToping);
  t.op("EarToping", &T::EarToping);
  t.op("Del2", &T::Del2);
  t.op("Del3", &T::Del3);
  t.op("showchar", &T::showchar);
  t.op("showcharA", &T::showcharA);
}

// The flags go down before the icons are refreshed, so each start of the scene counts its
// decorations afresh.
void ToppingScriptA::start() {
  game::tweens().init();
  A = B = C = D = false;
  removeSprinklecon();
  RemovecandieeesIcon();
}

void ToppingScriptA::ToppinSelect(int n) { choose(kModes[0], n); }
void ToppingScriptA::SprinkleToping(int n) { choose(kModes[1], n); }
void ToppingScriptA::EyeToping(int n) { choose(kModes[2], n); }
void ToppingScriptA::EarToping(int n) { choose(kModes[3], n); }

// Runs as the mode's before step, so A is already up when serveCheck runs as the after step.
void ToppingScriptA::toffeeChosen() { A = true; }
void ToppingScriptA::sprinkleChosen() { B = true; }

// The serve button peeks in once a toffee and a sprinkle are on.
void ToppingScriptA::serveCheck() {
  if (A && B) game::tweens().scale(game::find("Button"), {0.8f, 0.8f, 1}, 1);
}

namespace {
// Eyes or ears landed: the face part shows and wakes; with all four kinds
// on, the serve button grows to its full size.
void faceLanded(ToppingScriptA& s, const char* part, const std::string& sprite) {
  game::logInfo("Delete");
  game::setSprite(part, sprite);
  game::scaleNow(game::find(part), {1, 1, 1});
  game::setKeyframesEnabled(part, true);
  game::playEffect("P");
  if (s.A && s.B && s.C && s.D) {
    game::logInfo("DOne Sprite");
    game::tweens().scale(game::find("Button"), {1, 1, 1}, 1).delay(1).ease(platform::Ease::OutBounce);
  }
}
}  // namespace

// C must go up before faceLanded, which tests all four flags. The number is read at landing, not
// at the tap: with topint2 at 3 the face gets "Eyes-3".
void ToppingScriptA::Del2() {
  C = true;
  faceLanded(*this, "Eye", "Eyes-" + std::to_string(topint2));
}

void ToppingScriptA::Del3() {
  D = true;
  faceLanded(*this, "Kan", "Ear-" + std::to_string(topint3));
}

void ToppingScriptA::showchar() { unlockPending(kModes[1], &T::removeSprinklecon); }
void ToppingScriptA::showcharA() { unlockPending(kModes[0], &T::RemovecandieeesIcon); }
void ToppingScriptA::removeSprinklecon() { frame::refreshIcons(Chooser::Sprinkle, iconSprinkle); }
void ToppingScriptA::RemovecandieeesIcon() { frame::refreshIcons(Chooser::Toffee, iconCandiesss); }

SUGARPLUM_COMPONENT(ToppingScriptA, "ToppingScriptA")

}  // namespace components
