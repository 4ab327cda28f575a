// Scene 8, dough mixing: three batches of ingredients poured into the bowl
// (milk, baking powder and flour; sugar, salt and butter; two eggs), then
// the spoon stirs the dough.
#include "components/pour.h"
#include "frame/game.h"
#include "lines/donut/drag.h"

namespace lines::donut {

using components::Grow;
using components::Poured;
using frame::GameManager;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {

// The salt shakes between these heights, under the shelf.
constexpr float kSaltHigh = 0.35f, kSaltLow = 0.16f;

// The first batch pours from three places, so that two cartons dropped in
// quick succession never overlap: flour left, baking powder above the
// middle (low enough to clear the sill), milk right. The cartons tilt in
// the picture's plane only: a turn about y would thin them to a sliver and
// leave them mirrored. The second batch pours below the shelf's plank
// (y 1.0 and up), so no grain falls through it, and the butter dish far
// enough left that its butter clears the salt shaker.
using Step = components::PourStep<Drag>;
const Step kPours[] = {
    {"Milk", true, {1.1f, 0.15f, 0}, 1, Vec3{0, 0, 60}, &Drag::Dhoodh, Vec3{1.51f, 0.61f, 0}},
    {"Baking", true, {-0.1f, 0.95f, 0}, 1, Vec3{0, 0, 70}, &Drag::bake, Vec3{0.05f, 1.15f, 0}},
    {"Floor", true, {-1.28f, 0.15f, 0}, 1, Vec3{0, 0, -70}, &Drag::ATA, Vec3{-1.129f, 0.56f, 0}},
    {"Chene", true, {1.1f, 0.15f, 0}, 1, Vec3{0, 0, 60}, &Drag::sugarchen, std::nullopt},
    {"Salt", true, {-0.49f, kSaltHigh, 0}, 0.5f, Vec3{0, 0, 180}, &Drag::Namak, std::nullopt},
    {"ButterP", true, {-1.5f, 0.3f, 0}, 1, Vec3{0, 0, -70}, &Drag::butteer, std::nullopt},
    {"Egg", false, {-0.16f, 0.17f, 0}, 0.5f, std::nullopt, &Drag::eggie, std::nullopt},
    {"Egg1", false, {0.6f, 0.17f, 0}, 0.5f, std::nullopt, &Drag::eggie1, std::nullopt},
};

// Each pour grows what it adds in the bowl; the empty container's exit
// makes the bowl cheer (Taskparticles).
constexpr Poured kMilk{.flag = &GameManager::A, .effect = "M", .container = "Milk",
                       .grows = {{"milk", {0.95f, 1, 1}}}, .exitDelay = 3};
constexpr Poured kBaking{.flag = &GameManager::B, .effect = "PF", .container = "Baking", .grows = {{"BPowder", {1, 1, 1}}}};
constexpr Poured kFlour{.flag = &GameManager::C, .effect = "FP", .container = "Floor",
                        .grows = {{"Powder", {1, 1, 1}}}, .exitX = -8};
constexpr Poured kSugar{.effect = "sugarP", .container = "Chene", .grows = {{"Sugar", {0, 0, 0}}, {"Ch", {1, 1, 1}}}};
constexpr Poured kSalt{.flag = &GameManager::E, .effect = "NamF", .container = "Salt", .exitTime = 0.5f};
constexpr Poured kButter{.flag = &GameManager::D, .container = "ButterP", .exitX = -8, .exitTime = 0.5f, .exitDelay = 2};

// What is in the bowl before the spoon turns it all into dough.
constexpr const char* kBowlContents[] = {"milk", "BPowder", "Powder", "Anda", "Btr1",
                                         "Btr2", "Btr3",    "Anda1",  "Ch"};

}  // namespace

// --- the three batches ---------------------------------------------------------------

void Drag::pour() {
  components::pourDrop<Drag>(*this, kPours);
  // The last of the second batch taken off the shelf: the empty shelf goes
  // back the way it came (and with it any call still bringing it in).
  platform::GameObject* shelf = find("A");
  if (!shelf || !shelf->children().empty() || shelf->position().x > 3) return;
  tweens().moveX(shelf, 6.5f, 1).delay(1);
  game::engine().destroy(shelf, 2.1f);
}

void Drag::Dhoodh() { components::poured(*this, kMilk, &Drag::Taskparticles); }
void Drag::bake() { components::poured(*this, kBaking, &Drag::Taskparticles); }
void Drag::ATA() { components::poured(*this, kFlour, &Drag::Taskparticles); }
void Drag::sugarchen() { components::poured(*this, kSugar, &Drag::Taskparticles); }

void Drag::Namak() {
  components::poured(*this, kSalt, &Drag::Taskparticles);
  // The shaker shakes three times over the bowl.
  platform::GameObject* salt = find("Salt");
  tweens().jump(salt, {-0.49f, kSaltLow, 0}, 1, 1, 0.5f, false);
  tweens().jump(salt, {-0.49f, kSaltHigh, 0}, 1, 1, 0.5f, false).delay(1);
  tweens().jump(salt, {-0.49f, kSaltLow, 0}, 1, 1, 0.5f, false).delay(2);
}

void Drag::butteer() {
  components::poured(*this, kButter, &Drag::Taskparticles);
  if (platform::GameObject* butter = find("Butter")) {
    butter->setParent(find("Tabletop"));
    tweens().move(butter, {-0.321f, -0.89f, 0}, 0.5f).delay(0.5f);
    game::engine().destroy(butter, 1);
  }
  auto bounce = platform::Ease::OutBounce;
  tweens().scale(find("Btr1"), {1, 1, 1}, 1).delay(1).ease(bounce).onStart(bind(&Drag::SoundButter));
  for (const char* piece : {"Btr2", "Btr3"}) tweens().scale(find(piece), {1, 1, 1}, 1).delay(1).ease(bounce);
}

void Drag::SoundButter() { game::playAudio("Dip"); }

void Drag::bowlCheer() {
  tweens().punchScale(find("Bowl"), {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.1f);
  game::playEffect("P");
}

void Drag::Taskparticles() {
  bowlCheer();
  const GameManager& g = GameManager::Instance();
  if (g.A && g.B && g.C) tweens().moveX(find("A"), 0.51f, 1).delay(4);
  if (g.C && g.D && g.E)
    for (const char* egg : {"Egg1", "Egg"})
      if (platform::GameObject* o = find(egg)) tweens().scale(o, {1, 1, 1}, 1).delay(2).ease(platform::Ease::OutBounce);
}

// --- the eggs ----------------------------------------------------------------------------

void Drag::crack(bool GameManager::*flag, const char* egg, const char* contents) {
  GameManager::Instance().*flag = true;
  game::playAudio("Break");
  game::setSprite(egg, "egg-1");
  game::scaleNow(find(contents), {1, 1, 1}, 0.5f).onComplete(bind(&Drag::eggtask));
  game::destroy(egg, 0.8f);
}

void Drag::eggie() { crack(&GameManager::EggA, "Egg", "Anda"); }
void Drag::eggie1() { crack(&GameManager::EggB, "Egg1", "Anda1"); }

void Drag::eggtask() {
  const GameManager& g = GameManager::Instance();
  if (g.EggA && g.EggB) {
    game::logInfo("Chamach");
    tweens().moveX(find("Spoon"), 0.77f, 1);
  }
  bowlCheer();
}

// --- stirring ------------------------------------------------------------------------------

void Drag::stir() {
  components::StrokeHooks hooks;
  hooks.firstStroke = [] {
    for (const char* c : kBowlContents) game::scaleNow(find(c), {0, 0, 0});
  };
  hooks.completed = components::clipHandler(*this, &Drag::animation2Com);
  drag.stroke(*gameObject(), *toolOf("Spoon"), hooks);
}

void Drag::animation2Com(platform::SpriteAnimator&, const platform::AnimClip&) {
  platform::GameObject* spoon = find("Spoon");
  if (Drag* d = spoon ? spoon->get<Drag>() : nullptr) components::consume(*d);
  tweens().moveX(spoon, 8, 1).delay(1);
  game::setSprite("Spoon", "mixer-1");
  game::playEffect("Trail");
  if (auto* a = game::audio("SS")) a->pause();
  game::setKeyframesEnabled("PlateA", false);
  tweens().scale(find("Button"), {0.8f, 0.8f, 0.8f}, 1).delay(1);
}

}  // namespace lines::donut
