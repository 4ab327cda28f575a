#include "lines/donut/scene08_mixing.h"

#include "components/hints.h"
#include "components/pour.h"
#include "frame/game.h"
#include "lines/donut/donut_drag.h"

namespace lines::donut {

using components::Area;
using components::Box;
using components::PickUp;
using components::Poured;
using components::StirTool;
using frame::GameManager;
using game::find;
using game::tweens;
using platform::Vec3;

// --- the controller ----------------------------------------------------------------------

namespace {

using components::Gesture;

bool waitsToBeTaken(const platform::GameObject& o) { return components::carries<DonutDrag>(o); }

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

void MixingScene::describe(platform::TypeBuilder<MixingScene>& t) {
  describeController(t);
  // The shelf brings the second batch; each egg's contents bring the spoon.
  t.needs({"Floor", "Baking", "Milk", "A", "Chene", "Salt", "ButterP", "Egg", "Egg1", "Anda", "Anda1", "Spoon",
           "PlateA", "Button"});
}

// No hand of the scene's own points at the first carton, so the idle hand
// shows it from the start.
void MixingScene::begin() { components::idleHints(kIdleSteps, {.first = 0}); }

SUGARPLUM_COMPONENT(MixingScene, "Script1")

// --- the drag script's part: the ingredients and the spoon ---------------------------------

namespace {

// Picking an ingredient up points "hand" at the bowl and plays its sound.
constexpr PickUp kPickUps[] = {
    {"Milk", "Mi"}, {"Baking", "B"}, {"Floor", "F"}, {"Chene", "Su"},          {"Salt", "S"},
    {"ButterP", "Bu"}, {"Egg", "E"}, {"Egg1", "E"},  {"Spoon", nullptr, false},
};

// Over the bowl: where the spoon stirs.
constexpr Box kBowl{-2.98f, 2.98f, -3.42f, 0.42f};
// Where an ingredient pours: the bowl and the air over its rim (y -0.4),
// up to a carton held with its foot a little over it; the shelf's
// ingredients wait well above.
constexpr Box kOverTheBowl{kBowl.minX, kBowl.maxX, kBowl.minY, 1.125f};

constexpr StirTool kSpoon{.name = "Spoon",
                          .clamp = {-0.406f, 1.66f, -0.25f, 0.24f},
                          .zone = kBowl,
                          .pot = "PlateA",
                          .working = "mixer-1",
                          .idle = "mixer",
                          .sound = "SS",
                          .hand = "hand",
                          .upright = true,
                          .stays = true,
                          .releaseHand = "hand"};
constexpr StirTool kTools[] = {kSpoon};

constexpr components::DragRow<DonutDrag> kRows[] = {
    {.name = "Milk", .area = Area::fixed(kOverTheBowl), .step = &DonutDrag::pourIntoBowl},
    {.name = "Baking", .area = Area::fixed(kOverTheBowl), .step = &DonutDrag::pourIntoBowl},
    {.name = "Floor", .area = Area::fixed(kOverTheBowl), .step = &DonutDrag::pourIntoBowl},
    {.name = "Chene", .area = Area::fixed(kOverTheBowl), .step = &DonutDrag::pourIntoBowl},
    {.name = "Salt", .area = Area::fixed(kOverTheBowl), .step = &DonutDrag::pourIntoBowl},
    {.name = "ButterP", .area = Area::fixed(kOverTheBowl), .step = &DonutDrag::pourIntoBowl},
    {.name = "Egg", .area = Area::fixed(kOverTheBowl), .step = &DonutDrag::pourIntoBowl},
    {.name = "Egg1", .area = Area::fixed(kOverTheBowl), .step = &DonutDrag::pourIntoBowl},
    {.name = "Spoon", .area = Area::fixed(kSpoon.zone), .step = &DonutDrag::stir},
};
const DonutDrag::Part kPart{.tools = kTools, .pickUps = kPickUps, .rows = kRows};

}  // namespace

const DonutDrag::Part& DonutDrag::mixingPart() { return kPart; }

// --- the three batches ---------------------------------------------------------------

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
using Step = components::PourStep<DonutDrag>;
constexpr float kFlight = 0.6f;
const Step kPours[] = {
    {"Milk", true, {1.1f, 0.15f, 0}, kFlight, Vec3{0, 0, 60}, &DonutDrag::milkPoured, Vec3{1.51f, 0.61f, 0}},
    {"Baking", true, {-0.1f, 0.95f, 0}, kFlight, Vec3{0, 0, 70}, &DonutDrag::bakingPowderPoured, Vec3{0.05f, 1.15f, 0}},
    {"Floor", true, {-1.28f, 0.15f, 0}, kFlight, Vec3{0, 0, -70}, &DonutDrag::flourPoured, Vec3{-1.129f, 0.56f, 0}},
    {"Chene", true, {1.1f, 0.15f, 0}, kFlight, Vec3{0, 0, 60}, &DonutDrag::sugarPoured, std::nullopt},
    {"Salt", true, {-0.49f, kSaltHigh, 0}, 0.5f, Vec3{0, 0, 180}, &DonutDrag::saltPoured, std::nullopt},
    {"ButterP", true, {-1.5f, 0.3f, 0}, kFlight, Vec3{0, 0, -70}, &DonutDrag::butterPoured, std::nullopt},
    {"Egg", false, {-0.16f, 0.17f, 0}, 0.5f, std::nullopt, &DonutDrag::crackFirstEgg, std::nullopt},
    {"Egg1", false, {0.6f, 0.17f, 0}, 0.5f, std::nullopt, &DonutDrag::crackSecondEgg, std::nullopt},
};

// Each pour grows what it adds in the bowl; the empty container's exit
// makes the bowl cheer (ingredientAdded). A container leaves as soon as its
// stream has run out, still rising, so that the next batch finds its
// pouring places free.
constexpr Poured kMilk{.flag = &GameManager::A, .effect = "M", .container = "Milk",
                       .grows = {{"milk", {0.95f, 1, 1}}}, .exitTime = 0.6f, .exitDelay = 1};
constexpr Poured kBaking{.flag = &GameManager::B, .effect = "PF", .container = "Baking",
                         .grows = {{"BPowder", {1, 1, 1}}}, .exitTime = 0.6f, .exitDelay = 1};
constexpr Poured kFlour{.flag = &GameManager::C, .effect = "FP", .container = "Floor",
                        .grows = {{"Powder", {1, 1, 1}}}, .exitX = -8, .exitTime = 0.6f, .exitDelay = 1};
constexpr Poured kSugar{.effect = "sugarP", .container = "Chene", .grows = {{"Sugar", {0, 0, 0}}, {"Ch", {1, 1, 1}}},
                        .exitTime = 0.7f, .exitDelay = 1.5f};
constexpr Poured kSalt{.flag = &GameManager::E, .effect = "NamF", .container = "Salt", .exitTime = 0.5f,
                       .exitDelay = 1.2f};
constexpr Poured kButter{.flag = &GameManager::D, .container = "ButterP", .exitX = -8, .exitTime = 0.5f,
                         .exitDelay = 0.8f};

}  // namespace

void DonutDrag::pourIntoBowl() {
  components::pourDrop<DonutDrag>(*this, kPours);
  // The last of the second batch taken off the shelf: the empty shelf goes
  // back the way it came (and with it any call still bringing it in).
  platform::GameObject* shelf = find("A");
  if (!shelf || !shelf->children().empty() || shelf->position().x > 3) return;
  tweens().moveX(shelf, 6.5f, 0.7f).delay(0.3f);
  game::engine().destroy(shelf, 1.05f);
}

void DonutDrag::milkPoured() { firstBatchPoured(kMilk); }
void DonutDrag::bakingPowderPoured() { firstBatchPoured(kBaking); }
void DonutDrag::flourPoured() { firstBatchPoured(kFlour); }

// The shelf brings the second batch while the last of the first still
// pours, above the pouring places; what a child takes from it reaches the
// bowl after that container has left.
void DonutDrag::firstBatchPoured(const Poured& p) {
  components::poured(*this, p, &DonutDrag::ingredientAdded);
  const GameManager& g = GameManager::Instance();
  if (g.A && g.B && g.C) tweens().moveX(find("A"), 0.51f, 0.8f).delay(0.5f);
}
void DonutDrag::sugarPoured() { components::poured(*this, kSugar, &DonutDrag::ingredientAdded); }

void DonutDrag::saltPoured() {
  components::poured(*this, kSalt, &DonutDrag::ingredientAdded);
  // The shaker shakes three times over the bowl, as long as its salt falls.
  platform::GameObject* salt = find("Salt");
  tweens().jump(salt, {-0.49f, kSaltLow, 0}, 1, 1, 0.4f, false);
  tweens().jump(salt, {-0.49f, kSaltHigh, 0}, 1, 1, 0.4f, false).delay(0.4f);
  tweens().jump(salt, {-0.49f, kSaltLow, 0}, 1, 1, 0.4f, false).delay(0.8f);
}

void DonutDrag::butterPoured() {
  components::poured(*this, kButter, &DonutDrag::ingredientAdded);
  if (platform::GameObject* butter = find("Butter")) {
    butter->setParent(find("Tabletop"));
    tweens().move(butter, {-0.321f, -0.89f, 0}, 0.4f).delay(0.2f);
    game::engine().destroy(butter, 0.6f);
  }
  auto bounce = platform::Ease::OutBounce;
  tweens().scale(find("Btr1"), {1, 1, 1}, 0.8f).delay(0.5f).ease(bounce).onStart(bind(&DonutDrag::playButterSound));
  for (const char* piece : {"Btr2", "Btr3"}) tweens().scale(find(piece), {1, 1, 1}, 0.8f).delay(0.5f).ease(bounce);
}

void DonutDrag::playButterSound() { game::playAudio("Dip"); }

void DonutDrag::bowlCheer() {
  tweens().punchScale(find("Bowl"), {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.1f);
  game::playEffect("P");
}

void DonutDrag::ingredientAdded() {
  bowlCheer();
  // The eggs come as the last of flour, butter and salt leaves, when the
  // places they crack at are free.
  const GameManager& g = GameManager::Instance();
  if (g.C && g.D && g.E)
    for (const char* egg : {"Egg1", "Egg"})
      if (platform::GameObject* o = find(egg)) tweens().scale(o, {1, 1, 1}, 0.6f).ease(platform::Ease::OutBounce);
}

// --- the eggs ----------------------------------------------------------------------------

void DonutDrag::crack(bool GameManager::*flag, const char* egg, const char* contents) {
  GameManager::Instance().*flag = true;
  game::playAudio("Break");
  game::setSprite(egg, "egg-1");
  game::scaleNow(find(contents), {1, 1, 1}, 0.5f).onComplete(bind(&DonutDrag::eggAdded));
  game::destroy(egg, 0.8f);
}

void DonutDrag::crackFirstEgg() { crack(&GameManager::EggA, "Egg", "Anda"); }
void DonutDrag::crackSecondEgg() { crack(&GameManager::EggB, "Egg1", "Anda1"); }

void DonutDrag::eggAdded() {
  const GameManager& g = GameManager::Instance();
  if (g.EggA && g.EggB) {
    game::logInfo("Chamach");
    tweens().moveX(find("Spoon"), 0.77f, 0.7f);
  }
  bowlCheer();
}

// --- stirring ------------------------------------------------------------------------------

namespace {
// What is in the bowl before the spoon turns it all into dough.
constexpr const char* kBowlContents[] = {"milk", "BPowder", "Powder", "Anda", "Btr1",
                                         "Btr2", "Btr3",    "Anda1",  "Ch"};
}  // namespace

void DonutDrag::stir() {
  components::StrokeHooks hooks;
  hooks.firstStroke = [] {
    for (const char* c : kBowlContents) game::scaleNow(find(c), {0, 0, 0});
  };
  hooks.completed = components::clipHandler(*this, &DonutDrag::stirred);
  drag.stroke(*gameObject(), *toolOf("Spoon"), hooks);
}

void DonutDrag::stirred(platform::SpriteAnimator&, const platform::AnimClip&) {
  platform::GameObject* spoon = find("Spoon");
  if (DonutDrag* d = spoon ? spoon->get<DonutDrag>() : nullptr) components::consume(*d);
  tweens().moveX(spoon, 8, 0.8f).delay(0.3f);
  game::setSprite("Spoon", "mixer-1");
  game::playEffect("Trail");
  if (auto* a = game::audio("SS")) a->pause();
  game::setKeyframesEnabled("PlateA", false);
  tweens().scale(find("Button"), {0.8f, 0.8f, 0.8f}, 0.7f).delay(0.3f);
}

}  // namespace lines::donut
