/*
 * Describes the stick, candy, icing, character and pattern modes as rows of one table, which
 * modes() hands out. Each choose method passes its row and the item number to choose(), and the
 * row points back at the members and steps of this class that the mode works with. State shared
 * between the modes sits partly in GameManager, whose flags tell serveCheck when the serve button
 * may grow, and partly in appliedIcing, which every candy or icing landing reads.
 */
#include "components/decoration_placer.h"

#include "frame/game_manager.h"

namespace components {

using frame::Chooser;
using frame::GameManager;
using T = DecorationPlacer;

namespace {

// The candy row gives a random range on "Donut50" where the others name one target. The character
// and pattern rows name no locks, icons or sound, so these fields keep their defaults.
const PlacerMode<T> kModes[] = {
    {.templates = &T::sticks, .pending = &T::stickItem, .armed = &T::stickArmed, .locks = Chooser::Stick,
     .icons = &T::stickLocks, .sound = "10", .target = "Stick", .spin = -180, .staysArmed = true,
     .before = &T::stickChosen, .after = &T::stickThrown, .landing = &T::stickLanded},
    {.templates = &T::candies, .pending = &T::candyItem, .armed = &T::candyArmed, .locks = Chooser::DonutCandy,
     .icons = &T::candyLocks, .sound = "11", .random = {-1.25f, 1.25f, -2.03f, 1.07f}, .onto = "Donut50", .margin = 0.2f,
     .spin = -180,
     .before = &T::candyChosen, .after = &T::serveCheck, .landing = &T::toppingLanded},
    {.templates = &T::icings, .pending = &T::icingItem, .armed = &T::icingArmed, .locks = Chooser::Icing,
     .icons = &T::icingLocks, .sound = "11", .target = "Icing", .before = &T::icingChosen, .after = &T::serveCheck,
     .landing = &T::toppingLanded, .lifetime = 2},
    {.templates = &T::characters, .pending = &T::characterItem, .armed = &T::characterArmed, .target = "GM2",
     .after = &T::clicked, .landing = &T::characterLanded, .lifetime = 2},
    {.templates = &T::patterns, .pending = &T::patternItem, .armed = &T::patternArmed, .target = "GM3",
     .after = &T::clicked, .landing = &T::patternLanded, .lifetime = 2},
};
// Rows are picked by index: moving a row in kModes without changing these references would make a
// choose method work on another mode's templates and armed flag.
const PlacerMode<T>& kStick = kModes[0];
const PlacerMode<T>& kCandy = kModes[1];
const PlacerMode<T>& kIcing = kModes[2];
const PlacerMode<T>& kCharacter = kModes[3];
const PlacerMode<T>& kPattern = kModes[4];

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

std::span<const PlacerMode<T>> DecorationPlacer::modes() { return kModes; }

void DecorationPlacer::describe(platform::TypeBuilder<T>& t) {
  t.field("topping0", &T::sticks);
  t.field("topping1", &T::candies);
  t.field("topping2", &T::icings);
  t.field("topping3", &T::characters);
  t.field("topping4", &T::patterns);
  t.field("icons", &T::candyLocks);
  t.field("iconsIcing", &T::icingLocks);
  t.field("Sotia", &T::stickLocks);
  t.op("StickSelect", &T::chooseStick);
  t.op("CandiesSelect", &T::chooseCandy);
  t.op("IcingToping", &T::chooseIcing);
}

void DecorationPlacer::start() {
  game::tweens().init();
  refreshLocks();
}

void DecorationPlacer::chooseStick(int n) { choose(kStick, n); }
void DecorationPlacer::chooseCandy(int n) { choose(kCandy, n); }
void DecorationPlacer::chooseIcing(int n) { choose(kIcing, n); }
void DecorationPlacer::chooseCharacter(int n) { choose(kCharacter, n); }
void DecorationPlacer::choosePattern(int n) { choose(kPattern, n); }

void DecorationPlacer::stickChosen() { GameManager::Instance().selctstick = stickItem; }
void DecorationPlacer::stickThrown() { game::tweens().scale(game::find("Btn"), {0.8f, 0.8f, 0.8f}, 1).delay(1); }
void DecorationPlacer::candyChosen() { GameManager::Instance().A = true; }
// The number is copied out of icingItem because a tap on a locked icing can change the pending
// item without putting it on. toppingLanded therefore goes by appliedIcing.
void DecorationPlacer::icingChosen() {
  GameManager::Instance().B = true;
  appliedIcing = icingItem;
}
void DecorationPlacer::clicked() { game::playAudio("click"); }

// Scene 11's serve button grows once candies, icing and glitter are all on.
void DecorationPlacer::serveCheck() {
  // Candy and icing set A and B in their `before` steps and call this as their `after` step; C is
  // only read in this class. Nothing here clears the flags, so once all three are set a further
  // candy or icing starts the tween again.
  const GameManager& g = GameManager::Instance();
  if (!(g.A && g.B && g.C)) return;
  game::logInfo("DOne Sprite");
  game::tweens().scale(game::find("Button"), {0.8f, 0.8f, 1}, 0.6f).delay(0.5f).ease(platform::Ease::OutBounce);
}

void DecorationPlacer::stickLanded() { game::playEffect("par3"); }

// Candies and icing both land here. The icing layer shows the icing that
// was last put on: a candy before any icing, or after a tap on a locked
// icing, leaves the layer as it is.
void DecorationPlacer::toppingLanded() {
  // Zero means no icing yet, so a first candy only plays the effect; with 2 applied, any landing
  // shows "icing-2".
  if (appliedIcing > 0) {
    game::setSprite("ICE", "icing-" + std::to_string(appliedIcing));
    game::scaleNow(game::find("ICE"), {1, 1, 1});
  }
  game::playEffect("PFinal");
}

// The sprite name is built from the pending item at the moment of landing: item 4 shows "char-4".
void DecorationPlacer::characterLanded() { showLayer("Char", "char-" + std::to_string(characterItem)); }
void DecorationPlacer::patternLanded() { showLayer("PA", "pattern-" + std::to_string(patternItem)); }

SUGARPLUM_COMPONENT(DecorationPlacer, "ToppingScript")

}  // namespace components
