#include "lines/gummy/draggummy.h"

#include "components/freezer.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "lines/gummy/gummy_names.h"

namespace lines::gummy {

using components::Area;
using components::Box;
using components::StirTool;

namespace {

constexpr StirTool kTools[] = {
    {.name = "Spoon",
     .clamp = {-0.3f, 1.77f, -0.34f, 0.12f},
     .zone = {-2.98f, 2.98f, -3.42f, 0.42f},
     .pot = "PlateA",
     .working = "spoon-1",
     .idle = "spoon",
     .sound = "SS",
     .hand = "hand1",
     .upright = true,
     .stays = true,
     // Let go before the mix is done, the hint comes back to ask for more.
     .releaseHand = "hand1",
     .releaseHandScale = 0.7f},
};

// Over the pot (scene 12) and the mold (scene 14).
constexpr Box kPot{-2.98f, 2.98f, -3.42f, 0.42f};
// Left of the sugar bowl and the tray (scene 16).
constexpr Box kTrayBand{-2.84f, 0.3f, -3, 3};

// Scene 15 keeps only the mold object of the chosen mold, and only its row
// applies.
bool chosenFreezerMold(const platform::GameObject& o, int mold) {
  // Both tests are needed: with mold 2 chosen, Mold500B passes for number 2, while Mold500 matches
  // number 1 but fails the second test. freezerMold gives null outside 1 to 4, so the row's family
  // must stay at 4.
  return o.name() == freezerMold(mold) && moldNumber() == mold;
}

using R = components::DragRow<Draggummy>;
// A # row covers four numbered objects, so Flavor3 leads to pourFlavour(3). The spoon takes its
// area from kTools[0], whose zone repeats the numbers of kPot, so a moved pot needs both changed.
constexpr R kRows[] = {
    {.name = "Spoon", .area = Area::fixed(kTools[0].zone), .step = &Draggummy::stir},
    {.name = "Flavor#", .area = Area::fixed(kPot), .family = 4, .numberedStep = &Draggummy::pourFlavour},
    {.name = "BottleWater", .area = Area::fixed(kPot), .step = &Draggummy::pourWater},
    {.name = "BowlAA", .area = Area::fixed(kPot), .step = &Draggummy::pourBowl},
    {.area = Area::fixed(components::kFreezerBand), .when = chosenFreezerMold, .family = 4,
     .numberedStep = &Draggummy::intoFreezer},
    {.name = "SugarPack", .area = Area::fixed(kTrayBand), .step = &Draggummy::pourSugar},
    {.name = "Liq#", .area = Area::fixed(kTrayBand), .family = 4, .numberedStep = &Draggummy::ontoTray},
};

const components::LineTable<Draggummy> kTable{.tools = kTools, .rows = kRows, .hand = "hand1"};

}  // namespace

const components::LineTable<Draggummy>& Draggummy::table() { return kTable; }

SUGARPLUM_COMPONENT(Draggummy, "Draggummy")

}  // namespace lines::gummy
