// Scene 15, gummy: freezing. The mold goes into the freezer, the bar runs,
// and the door opens on the set gummies.
#include "lines/gummy/scene15_freezing.h"

#include <string>

#include "components/drag_frame.h"
#include "components/freezer.h"
#include "components/hints.h"
#include "frame/game.h"
#include "lines/gummy/gummy_drag.h"
#include "lines/gummy/gummy_names.h"

namespace lines::gummy {

using game::find;
using game::tweens;

namespace {

using components::Gesture;
using components::HintStep;

constexpr HintStep freeze(const char* mold) {
  return {.gesture = Gesture::Glide, .object = mold, .target = "Freezer", .waits = takesNow};
}

// The chosen mold (the others are gone) into the freezer, then Next.
constexpr HintStep kIdleSteps[] = {
    freeze("Mold500"), freeze("Mold500B"), freeze("Mold500C"), freeze("Mold500D"),
    {.gesture = Gesture::Pulse, .object = "Next"},
};

}  // namespace

// --- the freezer and the mold come in --------------------------------------------------

void GummyFreezingScene::describe(platform::TypeBuilder<GummyFreezingScene>& t) {
  describeController(t);
  t.needs({"Freezer", "Mold500", "Mold500B", "Mold500C", "Mold500D", "Door", "Dot", "Next"});
}

void GummyFreezingScene::begin() {
  ensureChoices();
  game::logInfo("MoldValue=" + std::to_string(moldNumber()));
  game::logInfo("MoldValue=" + std::to_string(colourNumber()));
  platform::GameObject* freezer = find("Freezer");
  tweens().jump(freezer, {0, 1.16f, 1}, 1, 1, 0.7f, false).delay(0.2f);
  tweens().scale(freezer, {1, 1, 1}, 0.7f).delay(0.5f).ease(game::Ease::InElastic);
  components::showHand("hand1", 0.7f, 1.3f);
  components::idleHints(kIdleSteps);
  for (int m = 1; m <= 4; ++m) {
    const char* name = freezerMold(m);
    if (m != moldNumber()) {
      game::destroy(name);
      continue;
    }
    game::setSprite(name, moldSprite());
    gatherGummies(name, pouredGummy);
    gatherGummies(name, finishedGummy);
    // The gummies are the chosen ones from the first picture on, not only
    // once the mold starts to grow.
    showChosenGummies();
    grow_ = tweens().scale(find(name), {0.9f, 0.9f, 0.9f}, 1.2f).delay(0.5f);
  }
}

void GummyFreezingScene::showChosenGummies() {
  for (int k = 1; k <= 4; ++k) game::setSprite(pouredGummy(k), gummySprite());
}

void GummyFreezingScene::takeOverMold() { grow_.kill(); }

SUGARPLUM_COMPONENT(GummyFreezingScene, "ScriptGummyFreezerrrr")

// --- the mold into the freezer ---------------------------------------------------------

namespace {

// Only the chosen mold's object is left in the scene, and only its row
// applies.
bool chosenFreezerMold(const platform::GameObject& o, int mold) {
  return o.name() == freezerMold(mold) && moldNumber() == mold;
}

constexpr components::DragRow<GummyDrag> kRows[] = {
    {.area = components::Area::fixed(components::kFreezerBand), .when = chosenFreezerMold, .family = 4,
     .numberedStep = &GummyDrag::intoFreezer},
};
const GummyDrag::Part kPart{.rows = kRows};

// Quick enough that the child is not left watching: the door shuts as the
// mold has sunk in, the bar runs a second, and Next follows the door.
constexpr components::FreezerPace kPace{.sink = 0.45f, .doorShut = 0.45f, .barDelay = 0.2f, .freeze = 1.1f, .nextDelay = 0.15f};

GummyFreezingScene* freezingScene() {
  platform::GameObject* cam = find("Main Camera");
  return cam ? cam->get<GummyFreezingScene>() : nullptr;
}

}  // namespace

const GummyDrag::Part& GummyDrag::freezingPart() { return kPart; }

void GummyDrag::intoFreezer(int) {
  if (GummyFreezingScene* scene = freezingScene()) scene->takeOverMold();
  components::freezerDrop(*this, &GummyDrag::doorShut, kPace);
}

void GummyDrag::doorShut() { components::freezerRun(*this, &GummyDrag::frozen, kPace); }

// Set: the liquid gummies turn into the set ones, and the mold drops out.
void GummyDrag::frozen() {
  for (int k = 1; k <= 4; ++k) {
    game::setSprite(finishedGummy(k), gummySprite());
    game::scaleNow(find(finishedGummy(k)), {1, 1, 1});
    game::destroy(pouredGummy(k));
  }
  platform::GameObject* mold = find(freezerMold(moldNumber()));
  tweens().scale(mold, {0.9f, 0.9f, 0.9f}, 0.7f).delay(0.3f).ease(game::Ease::InElastic);
  tweens().moveY(mold, -2.28f, 0.7f).delay(0.3f).ease(game::Ease::InElastic);
  components::freezerOpen("Next", kPace);
}

}  // namespace lines::gummy
