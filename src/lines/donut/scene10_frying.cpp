#include "lines/donut/scene10_frying.h"

#include <array>
#include <cmath>
#include <string>

#include "components/hints.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "lines/donut/donut_drag.h"

namespace lines::donut {

using components::Area;
using frame::member;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {

std::string donut(int n) { return "Donut" + std::to_string(n); }

// Tray donut n: the object tagged "Tag" n.
platform::GameObject* onTray(int n) { return game::engine().findWithTag("Tag" + std::to_string(n)); }

bool all(const std::array<frame::Flag, 4>& family) {
  for (int n = 1; n <= 4; ++n)
    if (!*member(family, n)) return false;
  return true;
}

bool anyDonut(bool (*is)(int)) {
  for (int n = 1; n <= 4; ++n)
    if (is(n)) return true;
  return false;
}

// Not dropped into the oil yet: it still carries its drag script.
bool stillRaw(int n) {
  platform::GameObject* o = find(donut(n));
  return o && components::carries<DonutDrag>(*o);
}
bool goldenInOil(int n) { return *member(frame::kDonutFried, n) && *member(frame::kDonutInOil, n); }
bool onSpoon(int n) {
  platform::GameObject* t = onTray(n);
  return *member(frame::kDonutScooped, n) && t && t->localScale().x == 0;
}

bool takes(const platform::GameObject& o) { return components::takesDrag<DonutDrag>(o); }

// The spoon takes the donuts it passes over, and leaves them on the tray.
template <int N>
bool scoops(const platform::GameObject& spoon) { return takes(spoon) && goldenInOil(N); }
bool carriesToTray(const platform::GameObject& spoon) { return takes(spoon) && anyDonut(onSpoon); }

using components::Gesture;

// Each raw donut into the oil; once all are golden, the spoon to a donut
// still in the oil, and with donuts on it to the tray; Next.
constexpr Vec3 kOilHint{0, -1.3f, 0};
constexpr components::HintStep kIdleSteps[] = {
    {.gesture = Gesture::Glide, .object = "Donut1", .to = kOilHint, .waits = takes},
    {.gesture = Gesture::Glide, .object = "Donut2", .to = kOilHint, .waits = takes},
    {.gesture = Gesture::Glide, .object = "Donut3", .to = kOilHint, .waits = takes},
    {.gesture = Gesture::Glide, .object = "Donut4", .to = kOilHint, .waits = takes},
    {.gesture = Gesture::Glide, .object = "Chamach", .target = "Tray1", .waits = carriesToTray},
    {.gesture = Gesture::Glide, .object = "Chamach", .target = "Donut1", .waits = scoops<1>},
    {.gesture = Gesture::Glide, .object = "Chamach", .target = "Donut2", .waits = scoops<2>},
    {.gesture = Gesture::Glide, .object = "Chamach", .target = "Donut3", .waits = scoops<3>},
    {.gesture = Gesture::Glide, .object = "Chamach", .target = "Donut4", .waits = scoops<4>},
    {.gesture = Gesture::Pulse, .object = "Next"},
};

}  // namespace

// --- the controller: the tray and the stove come in ---------------------------------------

void FryingScene::describe(platform::TypeBuilder<FryingScene>& t) {
  describeController(t);
  t.needs({"Donut1", "Donut2", "Donut3", "Donut4", "Chamach", "Next"});
  t.op("trayys", &FryingScene::settleTray);
  t.op("Cuhla", &FryingScene::settleStove);
}

void FryingScene::begin() { components::idleHints(kIdleSteps); }
// The first hint shows the first donut into the oil, unless it is in already.
void FryingScene::settleTray() { settle("Tray1", stillRaw(1)); }
void FryingScene::settleStove() { settle("Stove", false); }

void FryingScene::settle(const char* name, bool hint) {
  if (hint) components::showHand("hand1", 0.7f);
  game::setKeyframesEnabled(name, false);
  tweens().rotate(find(name), {0, 0, 0}, 0);
}

SUGARPLUM_COMPONENT(FryingScene, "Script4")

// --- the drag script's part: the donuts and the slotted spoon -----------------------------
// The four donuts are one numbered family: each step takes the number.

namespace {

// Over the pan: where a donut drops into the oil.
constexpr components::Box kOil{-3.09f, 3, 0.09f, 1.23f};

// The slotted spoon scoops only a golden donut that is still in the oil: it
// comes while the last one still fries.
bool scoopable(const platform::GameObject&, int n) { return goldenInOil(n); }

// The spoon's head scoops a donut it passes near, not only one it meets
// dead centre: within 0.2 of the donut's box, so that between the two
// right-hand donuts it may take both at once. Anywhere over the tray it
// lays them down.
constexpr components::DragRow<DonutDrag> kRows[] = {
    {.name = "Donut#", .area = Area::fixed(kOil), .family = 4, .numberedStep = &DonutDrag::intoOil},
    {.name = "Chamach", .area = Area::of("Tray1"), .step = &DonutDrag::ontoTray},
    {.name = "Chamach", .area = Area::of("Donut#").around(0.2f), .when = scoopable, .family = 4,
     .numberedStep = &DonutDrag::scoop},
};
const DonutDrag::Part kPart{.rows = kRows};

constexpr std::array<Vec3, 4> kInOil{{
    {-1.256f, -0.6655f, 0}, {0.8218f, -0.6655f, 0}, {-0.614f, -2.064f, 0}, {1.237f, -1.975f, 0}}};

// The skimmer comes to rest wholly on the screen, its handle reaching to
// the left edge and its head above the pan's rim, where a finger finds it.
constexpr float kSkimmerRestX = -0.75f;

}  // namespace

const DonutDrag::Part& DonutDrag::fryingPart() { return kPart; }

// --- into the oil ---------------------------------------------------------------------

void DonutDrag::intoOil(int n) {
  components::acceptDrop(*this, {.reparent = true, .hand = n == 1 ? "hand1" : nullptr});
  auto keep = std::static_pointer_cast<DonutDrag>(shared_from_this());
  tweens().move(gameObject(), kInOil[size_t(n - 1)], 0.5f).onComplete([keep, n] { keep->startFrying(n); });
  // With the last donut in, the slotted spoon comes while it still fries.
  if (!anyDonut(stillRaw)) tweens().moveX(find("Chamach"), kSkimmerRestX, 0.8f);
}

void DonutDrag::startFrying(int n) {
  game::playAudio("Fry");
  game::playParticles("WhiteSmoke");
  platform::SpriteAnimator* clip = game::animator(donut(n));
  if (!clip) return;
  clip->play();
  game::playParticles("OilPart");
  auto keep = std::static_pointer_cast<DonutDrag>(shared_from_this());
  clip->setCompleted([keep, n](platform::SpriteAnimator& a, const platform::AnimClip& c) { keep->fried(n, a, c); });
}

void DonutDrag::fried(int n, platform::SpriteAnimator&, const platform::AnimClip&) {
  *member(frame::kDonutFried, n) = true;
  // Each golden donut twinkles as it is done.
  game::playEffect("Gold" + std::to_string(n));
  if (!all(frame::kDonutFried)) return;
  components::showHand("hand2", 0.8f);
  game::setSprite("Tray1", "tray-1");
}

// --- scooping --------------------------------------------------------------------------

namespace {
// The grip shrinks to 1/e of itself in this many seconds: the head is under
// the finger within a fifth of a second.
constexpr float kHeadGlide = 0.05f;
}  // namespace

void DonutDrag::onPointerDrag() {
  if (gameObject()->name() == "Chamach") {
    float keep = std::exp(-game::engine().deltaTime() / kHeadGlide);
    drag.offset.x *= keep;
    drag.offset.y *= keep;
  }
  LineDrag::onPointerDrag();
}

void DonutDrag::scoop(int n) {
  game::playAudio("Dip");
  game::playParticles("ScoopSpark");
  game::scaleNow(find(donut(n)), {0, 0, 0});
  game::scaleNow(find("DO"), {0.6f, 0.6f, 0.6f});
  *member(frame::kDonutInOil, n) = false;
  *member(frame::kDonutScooped, n) = true;
  if (n >= 2) game::logInfo("react=False");
  // The spoon found a donut: now the hand points at the tray.
  components::hideHand("hand2");
  components::showHand("hand11", 0.8f);
}

// --- onto the tray -----------------------------------------------------------------------

// Every scooped donut is shown on the tray while the spoon is over it. Only
// a donut that is not on the tray yet plops, and the last one ends the
// step once: the spoon waits over the tray for many frames.
void DonutDrag::ontoTray() {
  for (int n = 1; n <= 4; ++n) {
    if (!*member(frame::kDonutScooped, n)) continue;
    platform::GameObject* t = onTray(n);
    bool landing = t && t->localScale().x == 0;
    if (landing) game::playAudio("Dip");
    platform::Tween show = game::scaleNow(t, {0.6f, 0.6f, 0.6f});
    if (landing) show.onComplete(bind(&DonutDrag::landedOnTray));
    game::scaleNow(find("DO"), {0, 0, 0});
    components::hideHand("hand11");
  }
}

// A donut has landed; once all four are on the tray the frying is over.
void DonutDrag::landedOnTray() {
  if (removed() || !all(frame::kDonutScooped)) return;
  components::consume(*this);
  tweens().moveX(find("Chamach"), 8, 1);
  game::playEffect("TrayCheer");
  tweens().scale(find("Next"), {0.8f, 0.8f, 0.8f}, 0.6f).delay(0.3f);
}

}  // namespace lines::donut
