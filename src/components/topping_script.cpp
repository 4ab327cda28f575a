/*
 * Lets the player throw chosen decorations onto a sweet, driven by a table of placer modes and the
 * callbacks they name. A select method hands its mode to choose, which stores the item number and,
 * if the item is open, arms the mode. Placing then runs the mode's before, starts the hop and runs
 * after; landing follows when the hop ends. The callbacks share the pending numbers and the
 * GameManager flags, so before has to set what after and landing read.
 */
#include "components/topping_script.h"

#include "frame/game_manager.h"

namespace components {

using frame::Chooser;
using frame::GameManager;
using T = ToppingScript;

namespace {

// Armed modes place in table order on one touch. The stick stays armed, so later touches throw
// more of it; the other modes must be chosen again for each copy. Icing, face and pattern copies
// go after 2 seconds, since their landing shows a layer that remains.
const PlacerMode<T> kModes[] = {
    {.templates = &T::topping0, .pending = &T::topOint, .armed = &T::top0, .locks = Chooser::Stick,
     .unlock = &T::showcharB, .sound = "10", .target = "Stick", .spin = -180, .staysArmed = true,
     .before = &T::stickChosen, .after = &T::stickThrown, .landing = &T::stickParticle},
    {.templates = &T::topping1, .pending = &T::topint, .armed = &T::top1, .locks = Chooser::DonutCandy,
     .unlock = &T::showchar, .sound = "11", .random = {-1.25f, 1.25f, -2.03f, 1.07f}, .spin = -180,
     .before = &T::candyChosen, .after = &T::serveCheck, .landing = &T::crea},
    {.templates = &T::topping2, .pending = &T::topint1, .armed = &T::top2, .locks = Chooser::Icing,
     .unlock = &T::showcharA, .sound = "11", .target = "Icing", .before = &T::icingChosen, .after = &T::serveCheck,
     .landing = &T::crea, .lifetime = 2},
    {.templates = &T::topping3, .pending = &T::topint2, .armed = &T::top3, .target = "GM2", .after = &T::clicked,
     .landing = &T::Del1, .lifetime = 2},
    {.templates = &T::topping4, .pending = &T::topint3, .armed = &T::top4, .target = "GM3", .after = &T::clicked,
     .landing = &T::Del2, .lifetime = 2},
};
// These must refer into kModes itself: the placer gets a mode's index from its address relative to
// the table's start, so a copy would give a wrong one.
const PlacerMode<T>& kStick = kModes[0];
const PlacerMode<T>& kCandy = kModes[1];
const PlacerMode<T>& kIcing = kModes[2];

// A face or pattern layer shown for good once its copy has landed.
void showLayer(const char* layer, const std::string& sprite) {
  game::logInfo("Delete");
  game::setSprite(layer, sprite);
  game::scaleNow(game::find(layer), {1, 1, 1});
  game::playParticles("particles22");
  game::playParticles("particles23");
  game::playAudio("P2");
}

}  // namespace

std::span<const PlacerMode<T>> ToppingScript::modes() { return kModes; }

void ToppingScript::describe(platform::TypeBuilder<T>& t) {
  // The lists are indexed by item number from 1, so entry 0 is never placed: five items need six
  // entries.
  t.field("topping0", &T::topping0);
  t.field("topping1", &T::topping1);
  t.field("topping2", &T::topping2);
  t.field("topping3", &T::topping3);
  t.field("topping4", &T::topping4);
  t.field("icons", &T::icons);
  t.field("iconsIcing", &T::iconsIcing);
  t.field("Sotia", &T::Sotia);
  t.op("StickSelect", &T::StickSelect);
  t.op("CandiesSelect", &T::CandiesSelect);
  t.op("IcingToping", &T::IcingToping);
}

void ToppingScript::start() {
  game::tweens().init();
  removeSotia();
  RemoveIcon();
  RemoveIconIcing();
}

void ToppingScript::StickSelect(int n) { choose(kStick, n); }
void ToppingScript::CandiesSelect(int n) { choose(kCandy, n); }
void ToppingScript::IcingToping(int n) { choose(kIcing, n); }
void ToppingScript::CharToping(int n) { choose(kModes[3], n); }
void ToppingScript::PatternToping(int n) { choose(kModes[4], n); }

void ToppingScript::stickChosen() { GameManager::Instance().selctstick = topOint; }
void ToppingScript::stickThrown() { game::tweens().scale(game::find("Btn"), {0.8f, 0.8f, 0.8f}, 1).delay(1); }
void ToppingScript::candyChosen() { GameManager::Instance().A = true; }
void ToppingScript::icingChosen() {
  GameManager::Instance().B = true;
  // Taken only when an icing is really thrown, because topint1 changes even on a locked tap: with
  // icing 3 on and locked 5 tapped, topint1 is 5 but this stays 3.
  appliedIcing = topint1;
}
void ToppingScript::clicked() { game::playAudio("click"); }

// Scene 11's serve button grows once candies, icing and glitter are all on.
void ToppingScript::serveCheck() {
  const GameManager& g = GameManager::Instance();
  // The current throw's own flag is already set, as before runs ahead of after, so the throw that
  // completes the set counts itself.
  if (!(g.A && g.B && g.C)) return;
  game::logInfo("DOne Sprite");
  game::tweens().scale(game::find("Button"), {0.8f, 0.8f, 1}, 1).delay(1).ease(platform::Ease::OutBounce);
}

void ToppingScript::stickParticle() { game::playEffect("par3"); }

// Candies and icing both land here. The icing layer shows the icing that
// was last put on: a candy before any icing, or after a tap on a locked
// icing, leaves the layer as it is.
void ToppingScript::crea() {
  if (appliedIcing > 0) {
    game::setSprite("ICE", "icing-" + std::to_string(appliedIcing));
    game::scaleNow(game::find("ICE"), {1, 1, 1});
  }
  game::playEffect("PFinal");
}

// The pending number is read at landing, not at the throw: 4 shows char-4.
void ToppingScript::Del1() { showLayer("Char", "char-" + std::to_string(topint2)); }
void ToppingScript::Del2() { showLayer("PA", "pattern-" + std::to_string(topint3)); }

void ToppingScript::showchar() { unlockPending(kCandy, &T::RemoveIcon); }
void ToppingScript::showcharA() { unlockPending(kIcing, &T::RemoveIconIcing); }
void ToppingScript::showcharB() { unlockPending(kStick, &T::removeSotia); }
void ToppingScript::removeSotia() { frame::refreshIcons(Chooser::Stick, Sotia); }
void ToppingScript::RemoveIcon() { frame::refreshIcons(Chooser::DonutCandy, icons); }
void ToppingScript::RemoveIconIcing() { frame::refreshIcons(Chooser::Icing, iconsIcing); }

SUGARPLUM_COMPONENT(ToppingScript, "ToppingScript")

}  // namespace components
