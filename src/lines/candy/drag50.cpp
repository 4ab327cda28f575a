#include "lines/candy/drag50.h"

#include "frame/game.h"
#include "frame/unlocks.h"
#include "lines/candy/flavours.h"
#include "lines/candy/script_slection.h"

namespace lines::candy {

using components::Area;
using components::Box;
using components::PickUp;
using components::StirTool;

namespace {

// Over the pot, where the bottles and the scene-3 pot pour.
constexpr Box kWorking{-2.98f, 2.98f, -3.42f, 0.42f};
constexpr Box kSpoonBox{-0.3f, 1.77f, -0.34f, 0.12f};

// The two spoons differ only in how they end: the first stays where it is
// let go and the hand comes back to it; the second goes home, and it takes
// the hand away for good and logs only its strokes.
constexpr StirTool spoon(const char* name, bool first) {
  StirTool t{.name = name, .clamp = kSpoonBox, .zone = kWorking, .pot = "PlateA",
             .working = "spoon-1", .idle = "spoon", .sound = "SS", .hand = "hand"};
  t.upright = t.stays = first;
  t.removesHand = t.quiet = !first;
  if (first) {
    t.releaseHand = "hand";
    t.releaseHandScale = 1;
  }
  return t;
}

constexpr StirTool kTools[] = {spoon("SpoonA", false), spoon("Spoon", true)};

// Picking a bottle up moves "hand" over the pot.
constexpr PickUp kPickUps[] = {
    {"BottleWater"}, {"Sugar"}, {"Syrup"}, {"Blueberry"}, {"bubblegum"},
    {"lemon"},       {"Rainbow"}, {"Strawberry"}, {"Apple"},
};

// The three basic ingredients point the hand back at themselves when let
// go, so the child knows to try again.
constexpr const char* kBasics[] = {"BottleWater", "Sugar", "Syrup"};

}  // namespace

// Where the fingertip of "hand" points while a bottle is held.
const platform::Vec3 kPotHint{-0.1f, -0.75f, 0};

namespace {

bool ownInWorking(const platform::GameObject& o, int) { return kWorking.containsStrict(o.position()); }
bool appleOpen(const platform::GameObject&, int) { return frame::isUnlocked("FlavorCandy1"); }
bool appleLocked(const platform::GameObject& o, int n) { return !appleOpen(o, n); }
// The pot of scene 3 pours only over a mold chosen in this visit.
bool overChosenMold(const platform::GameObject&, int) { return chosenMold() != 0; }

using R = components::DragRow<Drag50>;
constexpr Area kPot = Area::of("Bowl");
constexpr R kRows[] = {
    {.name = "SpoonA", .area = Area::fixed(kWorking), .step = &Drag50::stirFlavour},
    {.name = "Spoon", .area = Area::fixed(kWorking), .step = &Drag50::stir},
    {.name = "BottleWater", .area = kPot, .step = &Drag50::pour, .when = ownInWorking},
    {.name = "Sugar", .area = kPot, .step = &Drag50::pour},
    {.name = "Syrup", .area = kPot, .step = &Drag50::pour},
    {.name = "Blueberry", .area = kPot, .step = &Drag50::pour},
    {.name = "bubblegum", .area = kPot, .step = &Drag50::pour},
    {.name = "lemon", .area = kPot, .step = &Drag50::pour},
    {.name = "Rainbow", .area = kPot, .step = &Drag50::pour},
    {.name = "Strawberry", .area = kPot, .step = &Drag50::pour},
    {.name = "Apple", .area = kPot, .step = &Drag50::pour, .when = appleOpen},
    {.name = "Apple", .area = kPot, .step = &Drag50::askForApple, .when = appleLocked},
    {.name = "Bowl", .area = Area::fixed(kWorking), .step = &Drag50::tiltPot, .when = overChosenMold},
};

const components::LineTable<Drag50> kTable{.tools = kTools, .pickUps = kPickUps, .rows = kRows};

bool isBasic(const std::string& name) {
  for (const char* b : kBasics)
    if (name == b) return true;
  return false;
}

}  // namespace

const components::LineTable<Drag50>& Drag50::table() { return kTable; }

void Drag50::onPointerDown() {
  askedThisPress_ = false;
  LineDrag::onPointerDown();
  const std::string& name = gameObject()->name();
  for (const PickUp& p : kPickUps)
    if (name == p.name) components::pointAt(table().hand, kPotHint);
}

void Drag50::onPointerUp() {
  LineDrag::onPointerUp();
  // A flick can pour in its last frame: then nothing was let go.
  if (removed()) return;
  if (isBasic(gameObject()->name())) components::glide(table().hand, drag.home, kPotHint);
}

SUGARPLUM_COMPONENT(Drag50, "Drag50")

}  // namespace lines::candy
