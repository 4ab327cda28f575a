// Scene 12, gummy: mixing on the stove. The knob lights the flame; then the
// water bottle, one flavour from the strip, and the spoon stirs until the
// flavour's clip has played out.
#include "lines/gummy/scene12_mixing.h"

#include <string>

#include "components/hints.h"
#include "components/pour.h"
#include "components/swipe_pager.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "lines/gummy/gummy_drag.h"

namespace lines::gummy {

using components::Area;
using components::Poured;
using frame::GameManager;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {

using components::Gesture;
using components::HintStep;

// The water bottle, once it has come in.
constexpr Vec3 kBottleHint{1.59f, 1.0f, 0};

constexpr HintStep pourIn(const char* name) {
  return {.gesture = Gesture::Glide, .object = name, .target = "Bowl", .waits = takesNow};
}

// The knob, the water, a flavour from the strip, the stirring, Next.
constexpr HintStep kIdleSteps[] = {
    {.gesture = Gesture::Tap, .object = "Btn", .waits = components::takesTap},
    pourIn("BottleWater"), pourIn("Flavor1"), pourIn("Flavor2"), pourIn("Flavor3"), pourIn("Flavor4"),
    {.gesture = Gesture::Rub, .object = "Spoon", .to = {-0.8f, 0.2f, 0}, .waits = takesNow},
    {.gesture = Gesture::Pulse, .object = "Next"},
};

}  // namespace

// --- the stove -----------------------------------------------------------------------

void GummyMixingScene::describe(platform::TypeBuilder<GummyMixingScene>& t) {
  describeController(t);
  // The knob wakes up once its hint has shown.
  t.needs({"hand", "Btn", "BottleWater", "A", "Flavor1", "Flavor2", "Flavor3", "Flavor4", "Spoon", "PlateA", "Next"});
  t.op("BtnStove", &GummyMixingScene::turnKnob);
}

// The knob takes taps as soon as the stove has landed.
void GummyMixingScene::begin() {
  tweens().jump(find("Stove"), {0, -1.97f, 0}, 1, 1, 0.8f, false).delay(0.2f);
  game::scaleNow(find("hand"), {0.7f, 0.7f, 1}, 1).onComplete(bind(&GummyMixingScene::wakeKnob));
  components::idleHints(kIdleSteps);
}

void GummyMixingScene::wakeKnob() { game::setButtonEnabled("Btn", true); }

// The knob turns a quarter to the right, then the flame comes on and the
// water bottle slides in with it.
void GummyMixingScene::turnKnob() {
  game::destroy("hand");
  game::setButtonEnabled("Btn", false);
  game::playAudio("Knob");
  tweens()
      .rotateBy(find("Btn"), {0, 0, -90}, 0.6f, platform::Space::World)
      .onComplete(bind(&GummyMixingScene::lightFlame));
}

void GummyMixingScene::lightFlame() {
  game::setKeyframesEnabled("fire", true);
  game::playAudio("fire");
  tweens().moveX(find("BottleWater"), 1.59f, 0.8f);
  components::aimClip("hand1", kBottleHint, "Water");
  components::showHintFor("hand1", "BottleWater", 0.7f, 1.8f, waitsToBeTaken);
}

SUGARPLUM_COMPONENT(GummyMixingScene, "GummyMixing")

// --- the drags ---------------------------------------------------------------------

namespace {

using Step = components::PourStep<GummyDrag>;

constexpr Poured kWater{.effect = "M", .container = "BottleWater", .emptied = "water-3",
                        .grows = {{"water", {1, 1, 1}}}, .growTime = 1.2f, .growDelay = 0.3f, .exitDelay = 1.3f};

// The mixing clip of each flavour, tested in this order.
constexpr const char* kMixingClips[] = {"GummyBlue", "Gummykivi", "GummyOrange", "GummyStraw"};

// Where the hints start their gestures: the strip's first bottle, and the
// spoon wherever it lies.
constexpr Vec3 kStripHint{-0.6f, 1.7f, 0};
constexpr Vec3 kOnSpoon{-0.3f, -0.4f, 0};

// Below y = 0.42 across the table: where the spoon stirs the pot.
constexpr components::Box kOverThePot{-2.98f, 2.98f, -3.42f, 0.42f};

constexpr components::StirTool kTools[] = {
    {.name = "Spoon",
     .clamp = {-0.3f, 1.77f, -0.34f, 0.12f},
     .zone = kOverThePot,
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

// A bottle pours over the pot and in the air over its rim (y 0.09), as
// high as lies a little under where it waits: the water comes to rest just
// over the rim, the flavours on their strip higher up.
constexpr components::Box kWaterOverThePot{kOverThePot.minX, kOverThePot.maxX, kOverThePot.minY, 0.75f};
constexpr components::Box kFlavourOverThePot{kOverThePot.minX, kOverThePot.maxX, kOverThePot.minY, 1.2f};

constexpr components::DragRow<GummyDrag> kRows[] = {
    {.name = "BottleWater", .area = Area::fixed(kWaterOverThePot), .step = &GummyDrag::pourWater},
    {.name = "Flavor#", .area = Area::fixed(kFlavourOverThePot), .family = 4,
     .numberedStep = &GummyDrag::pourFlavour},
    {.name = "Spoon", .area = Area::fixed(kOverThePot), .step = &GummyDrag::stir},
};

const GummyDrag::Part kPart{.tools = kTools, .rows = kRows, .hand = "hand1"};

// "Flav" n: the flavour's liquid in the pot.
std::string flavourInPot(int n) { return "Flav" + std::to_string(n); }

}  // namespace

const GummyDrag::Part& GummyDrag::mixingPart() { return kPart; }

// --- water ---------------------------------------------------------------------------

void GummyDrag::pourWater() {
  static const Step kStep{"BottleWater", true, {1.1f, 0.15f, 0}, 0.5f, Vec3{0, 0, 70}, &GummyDrag::waterIn,
                          Vec3{1.51f, 0.61f, 0}};
  components::pourDrop<GummyDrag>(*this, {&kStep, 1}, "hand1");
}

// The flavour strip comes in above the pot while the water still pours.
void GummyDrag::waterIn() {
  components::poured(*this, kWater, &GummyDrag::bowlCheers);
  platform::GameObject* strip = find("A");
  tweens().moveX(strip, -0.34f, 0.8f).delay(0.3f).onComplete(bind(&GummyDrag::wakeFlavourStrip));
  game::scaleNow(strip, {1, 1, 1}, 0.3f);
  components::aimClip("hand1", kStripHint, "Flavour");
  components::showHintFor("hand1", "A", 0.7f, 1.8f, waitsToBeTaken);
}

// The strip pages from where it really stands, so that its stops fall on
// whole pages and a swipe back returns it to where it came in.
void GummyDrag::wakeFlavourStrip() {
  platform::GameObject* strip = find("A");
  if (auto* pager = strip ? strip->get<components::GummyFlavourPager>() : nullptr) {
    pager->startFrom(strip->position().x);
    pager->setEnabled(true);
  }
  game::playAudio("FlavourSound");
}

// --- the flavour -----------------------------------------------------------------------

void GummyDrag::pourFlavour(int n) {
  GameManager& g = GameManager::Instance();
  *frame::member(frame::kGummyFlavours, n) = true;
  g.GummyFlavor = n;
  const std::string name = "Flavor" + std::to_string(n);
  const Step step{name.c_str(), true, {0.8f, 0.15f, 0}, 0.5f, Vec3{0, 0, 80}, &GummyDrag::flavourIn,
                  Vec3{1.12f, 0.61f, 0}};
  // Taken out of the strip first, so it stays when the strip goes.
  components::pourDrop<GummyDrag>(*this, {&step, 1}, "hand1");
  game::destroy("A");
}

// The empty bottle goes back out to the left, where the strip came from,
// so that the spoon sliding in from the right never crosses it.
void GummyDrag::flavourIn() {
  int n = GameManager::Instance().GummyFlavor;
  tweens().fade(find(flavourInPot(n)), 1, 1.2f).delay(0.2f);
  game::playEffect("P" + std::to_string(n));
  tweens().moveX(find("Flavor" + std::to_string(n)), -8, 0.8f).delay(1.2f).onStart(bind(&GummyDrag::bowlCheers));
  tweens().moveX(find("Spoon"), 1.555f, 0.7f).delay(1.1f);
  components::aimClipOn("hand1", "Spoon", kOnSpoon, "Rub");
  components::showHintFor("hand1", "Spoon", 0.7f, 2, waitsToBeTaken);
}

// The pot cheers for what went in.
void GummyDrag::bowlCheers() {
  platform::GameObject* pot = find("Bowl");
  tweens().punchScale(pot, {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.1f);
  tweens().scale(pot, {1, 1, 1}, 0.5f).delay(0.5f);
  game::playEffect("ParGli");
}

// --- stirring ----------------------------------------------------------------------------

void GummyDrag::stir() {
  components::StrokeHooks hooks;
  hooks.startClip = [] {
    auto* clip = game::animator("PlateA");
    if (!clip) return;
    for (int n = 1; n <= 4; ++n)
      if (*frame::member(frame::kGummyFlavours, n)) return clip->play(kMixingClips[n - 1]);
  };
  hooks.firstStroke = [] {
    game::scaleNow(find("water"), {0, 0, 0});
    game::scaleNow(find(flavourInPot(GameManager::Instance().GummyFlavor)), {0, 0, 0});
  };
  hooks.completed = components::clipHandler(*this, &GummyDrag::mixed);
  drag.stroke(*gameObject(), *toolOf("Spoon"), hooks);
}

// Mixed: the spoon's work is over, it leaves and Next bounces in.
void GummyDrag::mixed(platform::SpriteAnimator&, const platform::AnimClip&) {
  const components::StirTool& tool = *toolOf("Spoon");
  platform::GameObject* spoon = find(tool.name);
  if (GummyDrag* d = spoon ? spoon->get<GummyDrag>() : nullptr) components::consume(*d);
  components::stopStroke(tool);
  components::hideHand(tool.releaseHand);  // the stop asks for more stirring; not now
  tweens().moveX(spoon, 8, 1).delay(1);
  game::playEffect("Trail");
  tweens().scale(find("Next"), {0.8f, 0.8f, 1}, 1).delay(1).ease(game::Ease::OutBounce);
}

}  // namespace lines::gummy
