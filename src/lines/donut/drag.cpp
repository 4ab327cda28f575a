/*
 * Routes drops in the donut scenes to the steps of Drag through one constant table, which pairs an
 * object's name or tag with an area and a member function. Ordinary rows call a plain step, while
 * rows for the four donuts call a step that takes the donut's number. Steps also steer later
 * matches through shared flags: scoop() clears a donut's in-oil flag, which the scooping row
 * tests. Only the tray's two steps have their bodies here.
 */
#include "lines/donut/drag.h"

#include "frame/game.h"

namespace lines::donut {

using components::Area;
using components::Box;
using components::PickUp;
using components::StirTool;

namespace {

// The order matters: the rows below take their areas from kTools[0] and kTools[1], so an entry
// inserted in front would give "Bailna" and "Spoon" the wrong zones. roll() and stir() look their
// tool up by name instead.
constexpr StirTool kTools[] = {
    {.name = "Bailna",
     .clamp = {0, 0.05f, -2.29f, 1.59f},
     .zone = {-2.8f, 2.4f, -3, 1.9f},
     .pot = "Dough",
     .sound = "1",
     .hand = "hand1",
     .removes = "Shad",
     .potKeyframesEachFrame = false,
     .releaseHand = "hand1",
     .releaseHandScale = 0.8f},
    {.name = "Spoon",
     .clamp = {-0.406f, 1.66f, -0.25f, 0.24f},
     .zone = {-2.98f, 2.98f, -3.42f, 0.42f},
     .pot = "PlateA",
     .working = "mixer-1",
     .idle = "mixer",
     .sound = "SS",
     .hand = "hand",
     .upright = true,
     .stays = true,
     .releaseHand = "hand"},
};

// Picking an ingredient up points "hand" at the bowl and plays its sound.
constexpr PickUp kPickUps[] = {
    {"Milk", "Mi"}, {"Baking", "B"}, {"Floor", "F"}, {"Chene", "Su"},          {"Salt", "S"},
    {"ButterP", "Bu"}, {"Egg", "E"}, {"Egg1", "E"},  {"Spoon", nullptr, false},
};

// Over the bowl: where the ingredients of scene 8 pour.
constexpr Box kBowl{-2.98f, 2.98f, -3.42f, 0.42f};
// Bounds run min x, max x, min y, max y. A height of 0.5 lies inside, while the places where
// intoOil() lays the donuts, at y -0.6655 and lower, are below it.
constexpr Box kOil{-3.09f, 3, 0.09f, 1.23f};

// The slotted spoon scoops only a donut that is still in the oil.
bool inOil(const platform::GameObject&, int donut) { return *frame::member(frame::kDonutInOil, donut); }

using R = components::DragRow<Drag>;
// "Chamach" has two rows: a fixed area over the tray, and the donuts themselves while they are in
// the oil. After scoop(2), donut 2 fails inOil and cannot be scooped again.
constexpr R kRows[] = {
    {.name = "Bailna", .area = Area::fixed(kTools[0].zone), .step = &Drag::roll},
    {.name = "Spoon", .area = Area::fixed(kTools[1].zone), .step = &Drag::stir},
    {.name = "Milk", .area = Area::fixed(kBowl), .step = &Drag::pour},
    {.name = "Baking", .area = Area::fixed(kBowl), .step = &Drag::pour},
    {.name = "Floor", .area = Area::fixed(kBowl), .step = &Drag::pour},
    {.name = "Chene", .area = Area::fixed(kBowl), .step = &Drag::pour},
    {.name = "Salt", .area = Area::fixed(kBowl), .step = &Drag::pour},
    {.name = "ButterP", .area = Area::fixed(kBowl), .step = &Drag::pour},
    {.name = "Egg", .area = Area::fixed(kBowl), .step = &Drag::pour},
    {.tag = "Tray", .area = Area::fixed({-2.66f, 2.19f, -0.5f, 0.82f}), .step = &Drag::trayDrop},
    {.name = "Egg1", .area = Area::fixed({-3, 3, -0.26f, 0.47f}), .step = &Drag::pour},
    {.name = "Cutter", .area = Area::fixed({-3, 3, 2.16f, 2.54f}), .step = &Drag::placeCutter},
    {.name = "Donut#", .area = Area::fixed(kOil), .family = 4, .numberedStep = &Drag::intoOil},
    {.name = "Chamach", .area = Area::fixed({-2.61f, -0.36f, 1.05f, 1.51f}), .step = &Drag::ontoTray},
    {.name = "Chamach", .area = Area::of("Donut#"), .when = inOil, .family = 4, .numberedStep = &Drag::scoop},
    {.name = "Bottle", .area = Area::of("Donut50"), .step = &Drag::pourGlitter},
};

const components::LineTable<Drag> kTable{.tools = kTools, .pickUps = kPickUps, .rows = kRows};

}  // namespace

const components::LineTable<Drag>& Drag::table() { return kTable; }

// --- the tray (no scene of the line has one yet) --------------------------------------

void Drag::trayDrop() {
  components::consume(*this);
  game::destroy("hand");
  game::playAudio("Dip");
  // The oven waits for the hop to end, so it does not close before "Mould" arrives.
  game::tweens().jump(game::find("Mould"), {-0.47f, 0.72f, 0}, 1, 1, 1, false).onComplete(bind(&Drag::pla));
}

void Drag::pla() {
  if (auto* oven = game::sprite("Oven")) {
    oven->setSprite("Microwave-Close");
    oven->setOrder(4);
  }
  game::setButtonEnabled("Btn", true);
}

SUGARPLUM_COMPONENT(Drag, "Drag")

}  // namespace lines::donut
