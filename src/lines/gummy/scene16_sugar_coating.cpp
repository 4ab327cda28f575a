// Scene 16, gummy: sugar coating, serving and eating, in the order of play:
//
//   start-up            the gummies take the chosen shape and colour
//   the sugar pack      dragged into the bowl (the drag script)
//   the sugar spoon     spreads the sugar over the tray
//   onto the tray       each gummy in turn (the drag script)
//   dipping             five taps on the gummy on the tray
//   settling            the tray leaves, the gummies settle, Next
//   presentation        next, then eating
#include "lines/gummy/scene16_sugar_coating.h"

#include <iterator>

#include "components/drag_frame.h"
#include "components/eating.h"
#include "components/hints.h"
#include "components/pour.h"
#include "frame/album.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "lines/gummy/gummy_drag.h"
#include "lines/gummy/gummy_names.h"

namespace lines::gummy {

using components::Area;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {

constexpr int kDips = 5;
// Where a gummy lies on the tray to be dipped.
constexpr Vec3 kOnTray{-1.26f, 0.63f, 0};
// Where the next gummy waits to be taken, once it has slid in.
constexpr float kWaitingX = 2.23f;
// The row the sugared gummies rise to, evenly across the screen and all of
// each one on it.
constexpr Vec3 kRow[] = {{-2.25f, 3.5f, 1}, {-0.75f, 3.5f, 1}, {0.75f, 3.5f, 1}, {2.25f, 3.5f, 1}};

using components::Gesture;
using components::HintStep;

// The served gummies, the middle two (in front) first, and the height each
// comes to rest at: a row on the plate, the outer two a little behind.
constexpr const char* kServed[] = {"LiqFinal", "LiqFinal1", "LiqFinal2", "LiqFinal3"};
constexpr float kServedY[] = {-0.2f, -0.2f, -0.05f, -0.05f};

// A gummy on the tray, no longer dragged, waiting for its dips.
bool waitsToDip(const platform::GameObject& o) { return !waitsToBeTaken(o) && components::takesTap(o); }

// Served (Next is gone) and not bitten yet.
bool waitsForABite(const platform::GameObject&) {
  platform::GameObject* bites = find("Container");
  return !find("Next") && bites && bites->childCount() == 0;
}

constexpr HintStep trayHint(const char* gummy) {
  return {.gesture = Gesture::Glide, .object = gummy, .target = "Tray", .waits = takesNow};
}
constexpr HintStep dipHint(const char* gummy) {
  return {.gesture = Gesture::Tap, .object = gummy, .waits = waitsToDip};
}

// The sugar into the bowl, the spoon, then each gummy as it slides in: onto
// the tray and dipped; Next; a first bite.
constexpr HintStep kIdleSteps[] = {
    {.gesture = Gesture::Glide, .object = "SugarPack", .target = "SugarBowl", .waits = takesNow},
    {.gesture = Gesture::Tap, .object = "SugarSpoon", .waits = components::takesTap},
    trayHint("Liq1"), dipHint("Liq1"), trayHint("Liq2"), dipHint("Liq2"),
    trayHint("Liq3"), dipHint("Liq3"), trayHint("Liq4"), dipHint("Liq4"),
    {.gesture = Gesture::Pulse, .object = "Next"},
    {.gesture = Gesture::Tap, .object = "LiqFinal", .waits = waitsForABite},
};

// Over the sugar bowl and the tray, up to the tray's right edge (x 0.52)
// and a little past it: where the pack pours and a gummy is taken onto the
// tray. The pack and the gummies wait farther right.
constexpr components::Box kTrayBand{-2.84f, 0.65f, -3, 3};

constexpr components::DragRow<GummyDrag> kRows[] = {
    {.name = "SugarPack", .area = Area::fixed(kTrayBand), .step = &GummyDrag::pourSugar},
    {.name = "Liq#", .area = Area::fixed(kTrayBand), .family = 4, .numberedStep = &GummyDrag::ontoTray},
};
const GummyDrag::Part kPart{.rows = kRows};

constexpr void (GummyDrag::*kOnTrayDone[])() = {&GummyDrag::readyToDip<1>, &GummyDrag::readyToDip<2>,
                                                &GummyDrag::readyToDip<3>, &GummyDrag::readyToDip<4>};

}  // namespace

const GummyDrag::Part& GummyDrag::coatingPart() { return kPart; }

// --- start-up ----------------------------------------------------------------------------

void SugarCoatingScene::describe(platform::TypeBuilder<SugarCoatingScene>& t) {
  describeFinalScene(t);
  // The sugar spoon wakes up once its hint has shown; the last sugared
  // gummy's rise brings Next.
  t.needs({"SugarPack", "hand", "SugarSpoon", "Liq1", "Liq2", "Liq3", "Liq4", "Liq11", "Liq22", "Liq33", "Liq44",
           "Next", "Bg", "DepthMask", "Container", "Home", "Reply"});
  t.op("Spoon", &SugarCoatingScene::spreadSugar);
  t.op("Candy1", &SugarCoatingScene::dip<1>);
  t.op("Candy2", &SugarCoatingScene::dip<2>);
  t.op("Candy3", &SugarCoatingScene::dip<3>);
  t.op("Candy4", &SugarCoatingScene::dip<4>);
  t.op("CandyUp1", &SugarCoatingScene::dipEnded<1>);
  t.op("CandyUp2", &SugarCoatingScene::dipEnded<2>);
  t.op("CandyUp3", &SugarCoatingScene::dipEnded<3>);
  t.op("CandyUp4", &SugarCoatingScene::dipEnded<4>);
  t.op("trayyy", &SugarCoatingScene::straightenTray);
}

void SugarCoatingScene::begin() {
  ensureChoices();
  components::aimClip("hand1", {1.6f, 1.2f, 0}, "Pour");
  components::showHintFor("hand1", "SugarPack", 0.7f, 2.5f, waitsToBeTaken);
  const std::string gummy = gummySprite();
  for (int k = 1; k <= 4; ++k) {
    game::setSprite(pouredGummy(k), gummy);
    game::setSprite(finishedGummy(k), gummy);
  }
  for (const char* served : kServed) game::setSprite(served, gummy);
  components::idleHints(kIdleSteps);
}

// --- the sugar pack pours into the bowl ----------------------------------------------

void GummyDrag::pourSugar() {
  static const components::PourStep<GummyDrag> kStep{
      "SugarPack", false, {-0.12f, 1.73f, 0}, 0.5f, Vec3{0, 0, 70}, &GummyDrag::sugarIn, Vec3{0.25f, 2.71f, 0}};
  components::pourDrop<GummyDrag>(*this, {&kStep, 1}, "hand1");
  game::destroy("Shade");
}

// The spoon takes taps as the empty pack starts to leave.
void GummyDrag::sugarIn() {
  game::playEffect("FP");
  tweens().scale(find("SugarInside"), {1, 1, 1}, 1.2f).delay(0.2f);
  tweens().moveX(find("SugarPack"), 8, 0.7f).delay(1.3f).onStart(bind(&GummyDrag::packLeaves));
}

void GummyDrag::packLeaves() {
  game::playEffect("Gli");
  showSpoonHint();
}

void GummyDrag::showSpoonHint() {
  components::aimClip("hand", {-0.7f, 2.2f, 0}, "Tap");
  game::scaleNow(find("hand"), {0.7f, 0.7f, 0.7f}).onComplete(bind(&GummyDrag::wakeSugarSpoon));
}

void GummyDrag::wakeSugarSpoon() { game::setButtonEnabled("SugarSpoon", true); }

// --- the sugar spoon spreads the sugar over the tray ----------------------------------

void SugarCoatingScene::spreadSugar() {
  components::hideHand("hand");
  game::setButtonEnabled("SugarSpoon", false);
  game::setKeyframesEnabled("SugarSpoon", true);
  game::playAudio("FP");
  constexpr float kStroke = 0.4f;
  constexpr float kStrokes[] = {0.73f, -1.79f, 0.73f, -1.79f};
  constexpr float kSpread = kStroke * std::size(kStrokes);
  // The bowl empties and the tray whitens with the strokes, the tray white
  // as the last one ends.
  constexpr float kFirstGrains = kStroke / 2;
  tweens().scale(find("SugarInside"), {0, 0, 0}, kSpread - kStroke).delay(kFirstGrains).ease(game::Ease::Linear);
  tweens().fade(find("TraySugar"), 1, kSpread - kFirstGrains).delay(kFirstGrains);
  platform::GameObject* spoon = find("SugarSpoon");
  for (size_t i = 0; i < std::size(kStrokes); ++i) {
    platform::Tween t =
        tweens().moveY(spoon, kStrokes[i], kStroke).delay(kStroke * float(i)).ease(game::Ease::Linear);
    if (i + 1 == std::size(kStrokes)) t.onComplete(bind(&SugarCoatingScene::spoonLeaves));
  }
}

void SugarCoatingScene::spoonLeaves() {
  game::setKeyframesEnabled("SugarSpoon", false);
  tweens().moveX(find("SugarSpoon"), -8, 0.8f).onStart(bind(&SugarCoatingScene::cheer));
  slideIn(1);
}

// The next gummy slides in from the right and the hint points at it a
// moment after it has come.
void SugarCoatingScene::slideIn(int k) {
  tweens().moveX(find(pouredGummy(k)), kWaitingX, 0.6f);
  components::aimClip("hand2", {kWaitingX, 0.63f, 0}, "Drag");
  components::showHintFor("hand2", pouredGummy(k).c_str(), 0.7f, 0.9f, waitsToBeTaken);
}

// --- a gummy onto the tray -------------------------------------------------------------

void GummyDrag::ontoTray(int k) {
  components::acceptDrop(*this, {});
  components::hideHand("hand2");
  tweens().move(find(pouredGummy(k)), kOnTray, 0.5f).onComplete(bind(kOnTrayDone[k - 1]));
}

void GummyDrag::readyToDip(int k) {
  components::aimClip("hand11", kOnTray, "Tap");
  components::showHand("hand11", 0.7f);
  game::setButtonEnabled(pouredGummy(k), true);
}

// --- dipping: five taps on the gummy on the tray ------------------------------------

void SugarCoatingScene::dip(int k) {
  int* dips = frame::member(frame::kGummyDips, k);
  if (!dips) return;
  ++*dips;
  if (k == 1) game::logInfo("Liq" + std::to_string(*dips));
  game::setKeyframesEnabled(pouredGummy(k), true);
  if (auto* s = game::sprite(pouredGummy(k))) s->setOrder(2);
  game::playAudio("Dunk");
  if (*dips == kDips) sugared(k);
}

void SugarCoatingScene::dipEnded(int k) {
  game::setKeyframesEnabled(pouredGummy(k), false);
  if (auto* s = game::sprite(pouredGummy(k))) s->setOrder(5);
}

// Gummy k is done: its sugared copy rises to the row and the next one
// slides in.
void SugarCoatingScene::sugared(int k) {
  const std::string g = pouredGummy(k), done = finishedGummy(k);
  game::setButtonEnabled(g, false);
  if (platform::GameObject* o = find(g)) o->removeComponent<platform::KeyframeAnimation>();
  components::hideHand("hand11");
  game::destroy(g);
  game::scaleNow(find(done), {1, 1, 1});
  if (auto* s = game::sprite(done)) s->setOrder(k <= 2 ? 5 : 2);
  platform::Tween rise = tweens().move(find(done), kRow[k - 1], 0.7f).delay(0.2f).ease(game::Ease::Linear);
  rise.onStart(bind(&SugarCoatingScene::cheer));
  if (k < 4)
    slideIn(k + 1);
  else
    rise.onComplete(bind(&SugarCoatingScene::trayLeaves));
}

// --- settling ----------------------------------------------------------------------------

void SugarCoatingScene::trayLeaves() {
  game::setKeyframesEnabled("Tray", true);
  tweens().moveX(find("Tray"), -8, 1);
  for (int k = 1; k <= 4; ++k) {
    platform::GameObject* g = find(finishedGummy(k));
    float d = 0.15f * float(k);
    tweens().moveY(g, 0.43f, 0.6f).delay(d).onStart(bind(&SugarCoatingScene::gummySettles));
    platform::Tween punch = tweens().punchScale(g, {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.2f).delay(d);
    if (k == 4)
      punch.onStart(bind(&SugarCoatingScene::showNext)).onComplete(bind(&SugarCoatingScene::allSettled));
  }
}

void SugarCoatingScene::straightenTray() {
  game::setKeyframesEnabled("Tray", false);
  if (platform::GameObject* tray = find("Tray")) tray->setLocalEuler({0, 0, 0});
}

void SugarCoatingScene::cheer() { game::playEffect("TaskParticles"); }
void SugarCoatingScene::gummySettles() { game::playAudio("Dip"); }
void SugarCoatingScene::allSettled() { game::playEffect("TP"); }
void SugarCoatingScene::showNext() { tweens().scale(find("Next"), {0.8f, 0.8f, 0.8f}, 0.8f); }

// --- the presentation: the finished gummies drop in, then the end buttons -----------

void SugarCoatingScene::next() {
  for (const char* n : {"Liq11", "Liq22", "Liq33", "Liq44", "Next"}) game::destroy(n);
  game::destroy("SugarBowl");  // the empty bowl would sit behind the end buttons
  auto bounce = game::Ease::OutBounce;
  // All four gummies the child made drop in, the outer two a moment after
  // the middle two.
  for (int k = 0; k < 4; ++k)
    tweens().moveY(find(kServed[k]), kServedY[k], 1.4f).delay(k < 2 ? 0.3f : 0.45f).ease(bounce);
  tweens().moveY(find("Text"), 4.07f, 0.8f).delay(0.6f).ease(bounce);
  tweens().moveY(find("Home"), 2.82f, 0.8f).delay(0.85f).ease(bounce);
  tweens().moveY(find("Reply"), 2.82f, 0.8f).delay(1.1f).ease(bounce);
  tweens().moveY(find("Rate"), 2.82f, 0.8f).delay(1.35f).ease(bounce);
  if (platform::GameObject* bg = find("Bg")) {
    bg->addComponent<components::BiteMarks>();
    bg->addComponent<components::BiteInput>();
    bg->addComponent<frame::AlbumCamera>();
  }
  game::playParticles("glitter5");
  game::playAudio("welldone");
}

SUGARPLUM_COMPONENT(SugarCoatingScene, "ScriptGumyToping")

}  // namespace lines::gummy
