#include "lines/donut/scene09_rolling.h"

#include <array>

#include "components/hints.h"
#include "frame/game.h"
#include "lines/donut/donut_drag.h"

namespace lines::donut {

using components::Area;
using game::find;
using game::tweens;

namespace {

// One cut per press of the cutter's button: the op the press calls, its
// sparkle, the donut it shows, and where the cutter moves next (along one
// axis). The scene file binds the first op; each cut binds the next.
struct Cut {
  const char* op;
  void (RollingScene::*press)();
  const char* sparkle;
  const char* donut;
  bool alongX;
  float to;
};
constexpr std::array<Cut, 4> kCuts{{
    {"Cutting", &RollingScene::firstCut, "Gli1", "Cutt1", true, 1.28f},
    {"Cutting1", &RollingScene::secondCut, "Gli2", "Cutt2", false, -1.58f},
    {"Cutting2", &RollingScene::thirdCut, "Gli3", "Cutt3", true, -1.17f},
    {"Cutting3", &RollingScene::lastCut, "Gli4", "Cutt4", true, -8},
}};
// A short pause on each cut, then the cutter hurries on.
constexpr float kCutPause = 0.25f, kCutterMove = 0.6f;

using components::Gesture;

bool takes(const platform::GameObject& o) { return components::takesDrag<DonutDrag>(o); }

// Roll the dough out, lay the cutter on it, press the cutter, Next.
constexpr components::HintStep kIdleSteps[] = {
    {.gesture = Gesture::Rub, .object = "Bailna", .to = {0, -1.5f, 0}, .waits = takes},
    {.gesture = Gesture::Glide, .object = "Cutter", .target = "Dough", .waits = takes},
    {.gesture = Gesture::Tap, .object = "Cutter", .waits = components::takesTap},
    {.gesture = Gesture::Pulse, .object = "Button"},
};

// The cutter's button takes presses again, and the hint hand "hand11"
// shows where to tap: on the cutter, wherever it now stands.
void enableCutter() {
  game::setButtonEnabled("Cutter", true);
  platform::GameObject* hand = find("hand11");
  platform::GameObject* cutter = find("Cutter");
  if (hand && cutter) hand->setPosition(cutter->position());
  components::showHand("hand11", 0.8f);
}

}  // namespace

// --- the controller ----------------------------------------------------------------------

void RollingScene::describe(platform::TypeBuilder<RollingScene>& t) {
  describeController(t);
  t.needs({"Bailna", "Dough", "Cutter", "Button"});
  t.op(kCuts[0].op, kCuts[0].press);
  for (size_t i = 1; i < kCuts.size(); ++i) t.opBoundByCode(kCuts[i].op, kCuts[i].press);
}

void RollingScene::begin() {
  components::showHand("hand1", 0.8f, 1);
  components::idleHints(kIdleSteps);
}

SUGARPLUM_COMPONENT(RollingScene, "Script3")

// --- the drag script's part: the pin and the cutter ---------------------------------------

namespace {

constexpr components::StirTool kPin{.name = "Bailna",
                                    .clamp = {0, 0.05f, -2.29f, 1.59f},
                                    .zone = {-2.8f, 2.4f, -3, 1.9f},
                                    .pot = "Dough",
                                    .sound = "1",
                                    .hand = "hand1",
                                    .removes = "Shad",
                                    .potKeyframesEachFrame = false,
                                    .releaseHand = "hand1",
                                    .releaseHandScale = 0.8f};
constexpr components::StirTool kTools[] = {kPin};

constexpr components::DragRow<DonutDrag> kRows[] = {
    {.name = "Bailna", .area = Area::fixed(kPin.zone), .step = &DonutDrag::roll},
    {.name = "Cutter", .area = Area::fixed({-3, 3, 2.16f, 2.54f}), .step = &DonutDrag::placeCutter},
};
const DonutDrag::Part kPart{.tools = kTools, .rows = kRows};

}  // namespace

const DonutDrag::Part& DonutDrag::rollingPart() { return kPart; }

// --- rolling the dough out ---------------------------------------------------------------

void DonutDrag::roll() {
  components::StrokeHooks hooks;
  hooks.completed = components::clipHandler(*this, &DonutDrag::rolledOut);
  drag.stroke(*gameObject(), *toolOf("Bailna"), hooks);
}

// The dough is rolled out: the pin leaves and the cutter slides in.
void DonutDrag::rolledOut(platform::SpriteAnimator&, const platform::AnimClip&) {
  components::consume(*this);
  tweens().moveX(find("Bailna"), 8, 0.7f).delay(0.2f);
  game::setKeyframesEnabled("Dough", false);
  tweens().moveX(find("Cutter"), 1.87f, 0.7f).delay(0.3f);
  if (auto* a = game::audio("1")) a->pause();
  // Gone rather than hidden: a release of the pin in this same frame would
  // show it again, and nothing points at the pin any more.
  game::destroy("hand1");
  components::showHand("hand2", 0.8f, 1);
  game::playEffect("TP");
}

// --- the cutter onto the dough ------------------------------------------------------------

// The cutter dropped onto the dough settles where the first donut is cut.
void DonutDrag::placeCutter() {
  components::acceptDrop(*this, {.removeKeyframes = true, .hand = "hand2"});
  platform::GameObject* cutter = gameObject();
  tweens().rotate(cutter, {0, 0, 0}, 0);
  tweens().move(cutter, {-1.194f, 0.6448f, 0}, 0.5f).onComplete(bind(&DonutDrag::cutterSettled));
}

void DonutDrag::cutterSettled() {
  game::playAudio("Dip");
  enableCutter();
}

// --- the four cuts ------------------------------------------------------------------------

void RollingScene::firstCut() { cut(0); }
void RollingScene::secondCut() { cut(1); }
void RollingScene::thirdCut() { cut(2); }
void RollingScene::lastCut() { cut(3); }

void RollingScene::cut(size_t i) {
  const Cut& c = kCuts[i];
  const bool last = i + 1 == kCuts.size();
  game::setButtonEnabled("Cutter", false);
  components::hideHand("hand11");
  game::playParticles(c.sparkle);
  game::playAudio("Cut");
  game::scaleNow(find(c.donut), {1, 1, 1});
  platform::GameObject* cutter = find("Cutter");
  platform::Tween move =
      c.alongX ? tweens().moveX(cutter, c.to, kCutterMove) : tweens().moveY(cutter, c.to, kCutterMove);
  move.delay(kCutPause).onComplete(bind(last ? &RollingScene::allCut : &RollingScene::cutterReady));
  if (!last)
    if (auto* b = game::button("Cutter")) b->setPressDownOp(kCuts[i + 1].op);
}

void RollingScene::cutterReady() { enableCutter(); }

// The fourth cut is done: the dough's leftovers go, the donuts pop.
void RollingScene::allCut() {
  game::destroy("Dough");
  game::playEffect("TP");
  for (size_t i = 0; i < kCuts.size(); ++i)
    tweens()
        .punchScale(find(kCuts[i].donut), {0.1f, 0.1f, 0.1f}, 0.8f, 1, 1)
        .delay(0.25f * float(i))
        .onStart(bind(&RollingScene::playPop));
  tweens().scale(find("Button"), {0.8f, 0.8f, 0.8f}, 0.6f).delay(0.2f);
}

void RollingScene::playPop() { game::playAudio("Dip"); }

}  // namespace lines::donut
