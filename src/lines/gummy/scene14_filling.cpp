// Scene 14, gummy: filling the molds. The bowl is dragged over the mold
// four times and pours into the next cavity each time.
#include "lines/gummy/scene14_filling.h"

#include <string>

#include "components/hints.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "lines/gummy/gummy_drag.h"
#include "lines/gummy/gummy_names.h"

namespace lines::gummy {

using frame::GameManager;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {

using components::Gesture;

constexpr Vec3 kBowlHome{1.1312f, 2, 0};

// The bowl over the mold, pour after pour, then Next.
constexpr components::HintStep kIdleSteps[] = {
    {.gesture = Gesture::Glide, .object = "BowlAA", .to = {1.1f, 0.3f, 0}, .waits = takesNow},
    {.gesture = Gesture::Pulse, .object = "Button"},
};

}  // namespace

// --- the mold and the bowl come in ---------------------------------------------------

void GummyFillingScene::describe(platform::TypeBuilder<GummyFillingScene>& t) {
  describeController(t);
  // Each cavity's filling brings the bowl back for the next.
  t.needs({"BowlAA", "Mold1", "Mold2", "Mold3", "Mold4", "Liq1", "Liq2", "Liq3", "Liq4", "Button"});
}

void GummyFillingScene::begin() {
  ensureChoices();
  game::logInfo("mold=" + std::to_string(moldNumber()));
  tweens().jump(find("BowlAA"), {1.1312f, 2.005f, 0}, 1, 1, 0.8f, false).delay(0.6f);
  components::aimClip("hand1", kBowlHome, "Pour");
  components::showHintFor("hand1", "BowlAA", 0.7f, 1.6f, waitsToBeTaken);
  components::idleHints(kIdleSteps);
  game::setSprite("Liquid", liquidSprite());
  for (int m = 1; m <= 4; ++m) {
    const std::string name = "Mold" + std::to_string(m);
    if (m != moldNumber()) {
      game::destroy(name);
      continue;
    }
    game::setSprite(name, moldSprite());
    gatherGummies(name, pouredGummy);
    tweens().jump(find(name), {0, -1.69f, 0}, 1, 1, 0.8f, false).delay(0.2f);
  }
}

SUGARPLUM_COMPONENT(GummyFillingScene, "ScriptAddGummy")

// --- the bowl's pours ------------------------------------------------------------------

namespace {

// The bowl pours with its foot over the mold or just over its top edge (at
// y 0); it waits higher, over the mold's right half.
constexpr components::Box kOverTheMold{-2.98f, 2.98f, -3.42f, 0.7f};
constexpr components::DragRow<GummyDrag> kRows[] = {
    {.name = "BowlAA", .area = components::Area::fixed(kOverTheMold), .step = &GummyDrag::pourBowl},
};
const GummyDrag::Part kPart{.rows = kRows};

// By the cavities filled so far: where the bowl tilts, and the fill that
// its tilt ends with.
struct Cavity {
  Vec3 pourAt;
  void (GummyDrag::*fill)();
  Vec3 liquidLeft;  // the bowl's liquid after this pour
};
constexpr Cavity kCavities[] = {
    {{0.366f, 2.17f, 0}, &GummyDrag::fillCavity<1>, {0.7f, 0.7f, 1}},
    {{1.76f, 2.17f, 0}, &GummyDrag::fillCavity<2>, {0.5f, 0.5f, 1}},
    {{0.366f, 0.51f, 0}, &GummyDrag::fillCavity<3>, {0.3f, 0.3f, 1}},
    {{1.76f, 0.51f, 0}, &GummyDrag::fillCavity<4>, {0, 0, 0}},
};

std::string chosenMold() { return "Mold" + std::to_string(moldNumber()); }

// One pour's times: the tilt over the cavity, the cavity's filling and the
// bowl's way back. The child has watched the first pour; the others go
// quicker.
struct PourPace {
  float tilt, fill, back;
};
constexpr PourPace kFirstPour{.tilt = 0.5f, .fill = 0.8f, .back = 0.35f};
constexpr PourPace kLaterPour{.tilt = 0.3f, .fill = 0.5f, .back = 0.25f};
// The fill starts a moment after the tilt, as the stream reaches the mold.
constexpr float kFillDelay = 0.1f;

// By the cavity being filled (1 to 4).
const PourPace& pourPace(int cavity) { return cavity <= 1 ? kFirstPour : kLaterPour; }

// The stream stops as the bowl turns back.
void stopStream() {
  if (auto* stream = game::particles("Part" + std::to_string(colourNumber()))) stream->stop();
}

}  // namespace

const GummyDrag::Part& GummyDrag::fillingPart() { return kPart; }

void GummyDrag::pourBowl() {
  int filled = GameManager::Instance().gummyBowl;
  if (filled < 0 || filled > 3) return;
  components::acceptDrop(*this, {});
  components::hideHand("hand1");
  platform::GameObject* bowl = gameObject();
  const float tilt = pourPace(filled + 1).tilt;
  tweens().move(bowl, kCavities[filled].pourAt, tilt);
  tweens().rotate(bowl, {0, 0, 70}, tilt).onComplete(bind(kCavities[filled].fill));
}

void GummyDrag::fillCavity(int k) {
  if (k < 4) GameManager::Instance().gummyBowl = k;
  game::playEffect("Part" + std::to_string(colourNumber()));
  game::setSprite(pouredGummy(k), gummySprite());
  const float fill = pourPace(k).fill;
  tweens()
      .scale(find(pouredGummy(k)), {1, 1, 1}, fill)
      .delay(kFillDelay)
      .onComplete(bind(k < 4 ? &GummyDrag::bowlBack : &GummyDrag::bowlAway));
  tweens().scale(find("Liquid"), kCavities[k - 1].liquidLeft, fill).delay(kFillDelay);
}

void GummyDrag::bowlBack() {
  stopStream();
  const float back = pourPace(GameManager::Instance().gummyBowl).back;
  components::aimClip("hand1", kBowlHome, "Pour");
  components::showHand("hand1", 0.7f, back);
  platform::GameObject* bowl = find("BowlAA");
  tweens().move(bowl, kBowlHome, back);
  tweens().rotate(bowl, {0, 0, 0}, back).onComplete(bind(&GummyDrag::cavityDone));
}

// The cavity is done: the mold cheers and the bowl can be taken again.
void GummyDrag::cavityDone() {
  int k = GameManager::Instance().gummyBowl;
  tweens().punchScale(find(chosenMold()), {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.2f);
  game::playEffect("PA" + std::to_string(k));
  if (platform::GameObject* bowl = find("BowlAA")) bowl->addComponent<GummyDrag>();
}

// After the last cavity the bowl leaves and Next grows in.
void GummyDrag::bowlAway() {
  stopStream();
  const float back = kLaterPour.back;
  platform::GameObject* bowl = find("BowlAA");
  tweens().move(bowl, kBowlHome, back);
  tweens().rotate(bowl, {0, 0, 0}, back).onComplete(bind(&GummyDrag::lastCavityDone));
  tweens().moveX(bowl, 8, 0.8f).delay(back);
  tweens().scale(find("Button"), {0.8f, 0.8f, 0.8f}, 0.8f).delay(back);
}

void GummyDrag::lastCavityDone() { game::playEffect("PA4"); }

}  // namespace lines::gummy
