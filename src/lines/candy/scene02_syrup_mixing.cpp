// Scene 2, candy: syrup mixing. The stove jumps in and its knob lights the
// flame; water, sugar and syrup are poured into the pot, the first stirring
// melts them, a flavour from the strip goes in (the apple is a rewarded
// unlock), the second stirring mixes it, Next.
//
//   flavours     the six bottles and all a flavour differs by
//   the stove    the controller: the stove lands, the knob lights the flame
//   the drags    PotDrag's part of the table: spoons, pick-ups, pot rows
//   holding      the hint hand over the pot while a bottle is held
//   pouring      water, sugar, syrup
//   stirring     the first stirring, the flavour (and the apple's video),
//                the second stirring
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "components/hints.h"
#include "components/pour.h"
#include "components/swipe_pager.h"
#include "frame/game.h"
#include "frame/scene_controller.h"
#include "frame/unlocks.h"
#include "lines/candy/candy_drag.h"
#include "platform/ads.h"

namespace lines::candy {

using components::Area;
using components::Box;
using components::Gesture;
using components::HintStep;
using components::PickUp;
using components::Poured;
using components::StirTool;
using frame::Chooser;
using frame::GameManager;
using game::find;
using game::tweens;
using platform::Vec3;

// --- flavours ---------------------------------------------------------------------------

namespace {

// Tested in this order on the second stirring, so the last flag set wins.
struct Flavour {
  const char* bottle;
  bool GameManager::*flag;
  int number;           // Flavorsss
  const char* emptied;  // the bottle's sprite once poured
  const char* layer;    // the sprite of "Flavor", the flavour poured on the syrup
  const char* effect;   // particles and sound of the pour
  const char* clip;     // the second mixing on "PlateA"
  const char* label;    // logged with the number on the second stirring
};

const Flavour kFlavours[6] = {
    {"Blueberry", &GameManager::FlavBlue, 2, "blueberry-1", "blueberry-flavor", "FP1", "MixBlue", "Blue"},
    {"bubblegum", &GameManager::Flavbubble, 3, "bubblegum-1", "bubblegum-flavor", "FP2", "MixBubble", "Bubble"},
    {"lemon", &GameManager::Flavlemon, 4, "lemon-1", "lemon-flavor", "FP3", "MixLemon", "Lemon"},
    {"Rainbow", &GameManager::Flavrainbow, 5, "rainbow-1", "rainbow-flavor", "F4", "MixRainbow", "Rainbow"},
    {"Strawberry", &GameManager::Flavstrwberry, 6, "strawberry-1", "strawberry-flavor", "FP5", "MixStraw", "Strawberry"},
    {"Apple", &GameManager::FlavApple, 1, "apple-1", "apple-flavor", "FP6", "MixApple", "Apple"},
};

const Flavour* flavourOf(const std::string& bottle) {
  for (const Flavour& f : kFlavours)
    if (bottle == f.bottle) return &f;
  return nullptr;
}

const Flavour* flavourNumbered(int number) {
  for (const Flavour& f : kFlavours)
    if (number == f.number) return &f;
  return nullptr;
}

constexpr int kApple = 1;  // Flavorsss of the apple

// Where "hand" points over the pot while a bottle is held: the target of
// every bottle.
constexpr Vec3 kPotHint{-0.1f, -0.75f, 0};

}  // namespace

// --- the stove ------------------------------------------------------------------------------

// The controller: the stove and its knob; the rest is PotDrag's on the
// ingredients. The apple flavour is a rewarded unlock, offered here.
class SyrupMixingScene : public frame::SceneController<SyrupMixingScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<SyrupMixingScene>& t);
  void begin();

  void stoveLanded();  // the knob's hint, then the knob wakes up
  void wakeKnob();
  void turnKnob();     // the knob's click
  void knobTurned();   // flame, then the ingredients
  void pointAtWater();
  // The choose pattern for the locked apple bottle.
  void unlockApple();

  std::vector<platform::ObjectRef> locks;  // the apple bottle's lock

 private:
  void refreshLocks();
  void showVideo();
  void videoEnded(int result);
};

namespace {

constexpr Vec3 kKnobHint{1.6f, -2.25f, 0};
constexpr Vec3 kWaterHint{-1.1f, 2.1f, 0};

bool takes(const platform::GameObject& o) { return components::takesDrag<PotDrag>(o); }
// The apple is offered only once it is open: a locked bottle asks for a video.
bool takesApple(const platform::GameObject& o) { return frame::isOpen(Chooser::AppleFlavour, kApple) && takes(o); }

HintStep pourIn(const char* bottle, bool (*waits)(const platform::GameObject&) = takes) {
  return {.gesture = Gesture::Glide, .object = bottle, .target = "Bowl", .waits = waits};
}

// The knob, the three ingredients, the first stirring, a flavour in view on
// the strip, the second stirring, Next.
const HintStep kIdleSteps[] = {
    {.gesture = Gesture::Tap, .object = "Btn", .waits = components::takesTap},
    pourIn("BottleWater"), pourIn("Sugar"), pourIn("Syrup"),
    {.gesture = Gesture::Rub, .object = "Spoon", .to = {-0.8f, 0.2f, 0}, .waits = takes},
    pourIn("Strawberry"), pourIn("Blueberry"), pourIn("bubblegum"), pourIn("lemon"), pourIn("Rainbow"),
    pourIn("Apple", takesApple),
    {.gesture = Gesture::Rub, .object = "SpoonA", .to = {-0.8f, 0.2f, 0}, .waits = takes},
    {.gesture = Gesture::Pulse, .object = "ButtonN"},
};

}  // namespace

void SyrupMixingScene::describe(platform::TypeBuilder<SyrupMixingScene>& t) {
  describeController(t);
  // The knob wakes up once the stove has landed and its hint has shown; the
  // drops' fall brings the spoon.
  t.needs({"Stove", "hand1", "Btn", "A", "Bowl", "BottleWater", "Sugar", "Syrup", "DropA", "Spoon", "PlateA", "B",
           "Blueberry", "bubblegum", "lemon", "Rainbow", "Strawberry", "Apple", "SpoonA", "ButtonN"});
  t.field("Icons", &SyrupMixingScene::locks);
  t.op("StoveOn", &SyrupMixingScene::turnKnob);
}

// The knob wakes up when the stove has landed: nothing else would call
// stoveLanded.
void SyrupMixingScene::begin() {
  tweens()
      .jump(find("Stove"), {0, -1.909f, 1}, 1, 1, 0.8f, false)
      .delay(0.2f)
      .onComplete(bind(&SyrupMixingScene::stoveLanded));
  refreshLocks();
  components::idleHints(kIdleSteps);
}

void SyrupMixingScene::stoveLanded() {
  game::playAudio("Pop");
  game::scaleNow(find("hand1"), {0.6f, 0.6f, 0.6f}).onComplete(bind(&SyrupMixingScene::wakeKnob));
  if (platform::GameObject* h = find("hand1")) h->setPosition(kKnobHint);
}

void SyrupMixingScene::wakeKnob() { game::setButtonEnabled("Btn", true); }

void SyrupMixingScene::turnKnob() {
  game::destroy("hand1");
  game::setButtonEnabled("Btn", false);
  game::playAudio("KnobSound");
  tweens()
      .rotateBy(find("Btn"), {0, 0, -90}, 0.5f, platform::Space::Local)
      .onComplete(bind(&SyrupMixingScene::knobTurned));
}

void SyrupMixingScene::knobTurned() {
  game::setKeyframesEnabled("fire", true);
  game::playEffect("FireSound");
  // The ingredients come in while the flame takes.
  tweens().moveX(find("A"), 0.39f, 0.8f).delay(0.2f).onComplete(bind(&SyrupMixingScene::pointAtWater));
}

// The first ingredient is the water: the hand points at it once it is in.
void SyrupMixingScene::pointAtWater() { components::glide("hand", kWaterHint, kPotHint); }

// --- the drags ------------------------------------------------------------------------------

namespace {

constexpr Box kSpoonBox{-0.3f, 1.77f, -0.34f, 0.12f};

// The two spoons differ only in how they end: the first stays where it is
// let go and the hand comes back to it; the second goes home, and it takes
// the hand away for good and logs only its strokes.
constexpr StirTool spoon(const char* name, bool first) {
  StirTool t{.name = name, .clamp = kSpoonBox, .zone = kWorkingArea, .pot = "PlateA",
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

bool appleOpen(const platform::GameObject&, int) { return frame::isUnlocked("FlavorCandy1"); }
bool appleLocked(const platform::GameObject& o, int n) { return !appleOpen(o, n); }

using R = components::DragRow<PotDrag>;
// The pot and the air over its rim (y -0.09): a bottle held with its foot
// up to half a bottle over the rim pours, one on the shelf or beside the
// pot does not.
constexpr Area kPot = Area::of("Bowl").above(1.25f);
constexpr R kRows[] = {
    {.name = "SpoonA", .area = Area::fixed(kWorkingArea), .step = &PotDrag::stirFlavour},
    {.name = "Spoon", .area = Area::fixed(kWorkingArea), .step = &PotDrag::stirSyrup},
    {.name = "BottleWater", .area = kPot, .step = &PotDrag::pour},
    {.name = "Sugar", .area = kPot, .step = &PotDrag::pour},
    {.name = "Syrup", .area = kPot, .step = &PotDrag::pour},
    {.name = "Blueberry", .area = kPot, .step = &PotDrag::pour},
    {.name = "bubblegum", .area = kPot, .step = &PotDrag::pour},
    {.name = "lemon", .area = kPot, .step = &PotDrag::pour},
    {.name = "Rainbow", .area = kPot, .step = &PotDrag::pour},
    {.name = "Strawberry", .area = kPot, .step = &PotDrag::pour},
    {.name = "Apple", .area = kPot, .step = &PotDrag::pour, .when = appleOpen},
    {.name = "Apple", .area = kPot, .step = &PotDrag::askForApple, .when = appleLocked},
};

using Step = components::PourStep<PotDrag>;
// A bottle let go over the pot flies to its pose and tilts in this time,
// then rises as long again while it pours.
constexpr float kFlight = 0.6f;
constexpr Vec3 kTiltRight{0, 0, 70};
const Step kPours[] = {
    {"BottleWater", true, {1.1f, 0.15f, 0}, kFlight, kTiltRight, &PotDrag::waterTilted, Vec3{1.51f, 0.61f, 0}, kFlight, kFlight},
    {"Sugar", true, {1.1f, 0.15f, 0}, kFlight, Vec3{0, 0, 60}, &PotDrag::sugarTilted, Vec3{1.51f, 0.61f, 0}, kFlight, kFlight},
    {"Syrup", true, {-1.12f, 0.53f, 0}, kFlight, Vec3{0, 0, -80}, &PotDrag::syrupTilted, std::nullopt},
    {"Blueberry", true, {0.8f, 0.15f, 0}, kFlight, kTiltRight, &PotDrag::flavourTilted<2>, Vec3{1.12f, 0.61f, 0}, kFlight, kFlight},
    {"bubblegum", true, {0.8f, 0.15f, 0}, kFlight, kTiltRight, &PotDrag::flavourTilted<3>, Vec3{1.12f, 0.61f, 0}, kFlight, kFlight},
    {"lemon", true, {0.8f, 0.15f, 0}, kFlight, kTiltRight, &PotDrag::flavourTilted<4>, Vec3{1.12f, 0.61f, 0}, kFlight, kFlight},
    {"Rainbow", true, {0.8f, 0.15f, 0}, kFlight, kTiltRight, &PotDrag::flavourTilted<5>, Vec3{1.12f, 0.61f, 0}, kFlight, kFlight},
    {"Strawberry", true, {0.8f, 0.15f, 0}, kFlight, kTiltRight, &PotDrag::flavourTilted<6>, Vec3{1.12f, 0.61f, 0}, kFlight, kFlight},
    {"Apple", true, {0.8f, 0.15f, 0}, kFlight, kTiltRight, &PotDrag::flavourTilted<1>, Vec3{1.12f, 0.61f, 0}, kFlight, kFlight},
};

}  // namespace

components::LineTable<PotDrag> PotDrag::syrupMixingPart() {
  return {.tools = kTools, .pickUps = kPickUps, .rows = kRows};
}

// --- holding a bottle -----------------------------------------------------------------------

namespace {

// The three basic ingredients point the hand back at themselves when let
// go, so the child knows to try again.
bool isBasic(const std::string& name) {
  for (const char* b : {"BottleWater", "Sugar", "Syrup"})
    if (name == b) return true;
  return false;
}

}  // namespace

void PotDrag::onPointerDown() {
  askedThisPress_ = false;
  LineDrag::onPointerDown();
  const std::string& name = gameObject()->name();
  for (const PickUp& p : kPickUps)
    if (name == p.name) components::pointAt(table().hand, kPotHint);
}

void PotDrag::letGo() {
  LineDrag::letGo();
  if (isBasic(gameObject()->name())) components::glide(table().hand, drag.home, kPotHint);
}

// --- water, sugar, syrup ----------------------------------------------------------------

namespace {

// Each empty container leaves while what it poured still settles, so the
// next one wakes up without a wait.
constexpr Poured kWater{.effect = "M", .container = "BottleWater", .emptied = "water-3",
                        .grows = {{"water", {1, 1, 1}}}, .growTime = 1, .growDelay = 0.1f,
                        .exitTime = 0.6f, .exitDelay = 1};
constexpr Poured kSugar{.effect = "sugarP", .container = "Sugar", .grows = {{"Chene", {0, 0, 0}}, {"CheneA", {1, 1, 1}}},
                        .growTime = 1, .growDelay = 0.1f, .exitTime = 0.6f, .exitDelay = 1};

// What the first stirring melts into the syrup.
constexpr const char* kFirstContents[] = {"water", "CheneA", "Dr"};

// Where the hand shows each next gesture; on a spoon, from where it lies.
constexpr Vec3 kOnSpoon{0.08f, -0.15f, 0};
constexpr Vec3 kStripHint{0.2f, 1.9f, 0};
constexpr Vec3 kSugarHint{0.45f, 2.1f, 0};
constexpr Vec3 kSyrupHint{1.85f, 2.1f, 0};
constexpr Vec3 kStir{-0.8f, 0.1f, 0};  // the rub the hand shows over the spoon

void potCheer() {
  tweens().punchScale(find("Bowl"), {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.1f);
  game::playEffect("ParGli");
}

}  // namespace

void PotDrag::pour() {
  const std::string name = gameObject()->name();
  // The touch that asked for the apple's video does not pour it, even if
  // the video has opened it meanwhile: the child pours it again.
  if (askedThisPress_) return;
  if (!components::pourDrop<PotDrag>(*this, kPours)) return;
  // The other bottles go with their strip; this one was taken out first.
  if (flavourOf(name)) game::destroy("B");
}

void PotDrag::waterTilted() { components::poured(*this, kWater, &PotDrag::waterBottleLeaves); }

// A container's stream ends as it turns to go, so none hangs where it was.
void PotDrag::waterBottleLeaves() {
  game::stopParticles("M");
  potCheer();
  components::enableNext("Sugar");
  components::glide("hand", kSugarHint, kPotHint, 1, 0.5f);
}

void PotDrag::sugarTilted() { components::poured(*this, kSugar, &PotDrag::sugarLeaves); }

void PotDrag::sugarLeaves() {
  game::stopParticles("sugarP");
  potCheer();
  components::enableNext("Syrup");
  components::glide("hand", kSyrupHint, kPotHint, 1, 0.5f);
}

void PotDrag::syrupTilted() {
  game::setSprite("Syrup", "surup-1");
  platform::GameObject* tabletop = find("Tabletop");
  platform::GameObject* drop = find("Drop");
  platform::GameObject* dropA = find("DropA");
  tweens().scale(drop, {1, 1, 1}, 0.3f).onStart(bind(&PotDrag::playDropSound));
  tweens().scale(dropA, {1, 1, 1}, 0.3f).delay(0.15f).onStart(bind(&PotDrag::playDropSound));
  // Out of the tilted bottle, the drops fall upright.
  for (platform::GameObject* d : {drop, dropA}) {
    if (!d) continue;
    d->setParent(tabletop);
    tweens().rotate(d, {0, 0, 0}, 0);
  }
  tweens().moveY(drop, -0.49f, 0.4f).delay(0.2f).onComplete(bind(&PotDrag::firstDropLanded));
  tweens().moveY(dropA, -0.49f, 0.4f).delay(0.4f).onComplete(bind(&PotDrag::secondDropLanded));
}

void PotDrag::playDropSound() { game::playAudio("Dip"); }

void PotDrag::firstDropLanded() {
  game::destroy("Drop");
  tweens().scale(find("Dr"), {0.5f, 0.5f, 0.5f}, 0.2f);
}

void PotDrag::secondDropLanded() {
  game::destroy("DropA");
  // The pool has grown before the spoon can be reached: the first stroke
  // melts it away, and a grow still running would bring it back.
  tweens().scale(find("Dr"), {0.9f, 0.9f, 0.9f}, 0.25f);
  tweens().moveX(find("Syrup"), -8, 0.7f).delay(0.1f).onStart(bind(&PotDrag::syrupBottleLeaves));
  tweens().moveX(find("Spoon"), 0.67f, 0.5f).delay(0.25f).onStart([] { game::playAudio("Whoosh"); });
  components::rubOn("hand", "Spoon", kOnSpoon, kStir, 1, 0.9f);
}

void PotDrag::syrupBottleLeaves() { potCheer(); }

// --- the first stirring -------------------------------------------------------------------

void PotDrag::stirSyrup() {
  components::StrokeHooks hooks;
  hooks.firstStroke = [] {
    for (const char* c : kFirstContents) game::scaleNow(find(c), {0, 0, 0});
  };
  strokeSpoon("Spoon", std::move(hooks), &PotDrag::syrupStirred);
}

void PotDrag::syrupStirred(platform::SpriteAnimator&, const platform::AnimClip&) {
  spoonLeaves("Spoon").onComplete(bind(&PotDrag::firstSpoonGone));
  game::playAudio("Trail");
  game::playParticles("ParGli");
  platform::GameObject* strip = find("B");
  game::scaleNow(strip, {1, 1, 1}, 0.2f);
  tweens().moveX(strip, 3.46f, 0.6f).delay(0.2f);
  tweens().moveX(strip, 0, 0.6f).delay(0.8f).onComplete(bind(&PotDrag::wakeFlavourStrip));
  components::rub("hand", kStripHint, {-1.2f, 0, 0}, 0.8f, 1.4f);
}

// The second stirring counts its strokes afresh.
void PotDrag::firstSpoonGone() { GameManager::Instance().Anim = false; }

void PotDrag::wakeFlavourStrip() {
  if (platform::GameObject* strip = find("B"))
    if (auto* pager = strip->get<components::CandyFlavourPager>()) pager->setEnabled(true);
  game::playAudio("FlavourSound");
}

// --- the flavour ----------------------------------------------------------------------------

void PotDrag::flavourPoured(int number) {
  const Flavour* f = flavourNumbered(number);
  if (!f) return;
  GameManager::Instance().*f->flag = true;
  game::setSprite(f->bottle, f->emptied);
  game::setSprite("Flavor", f->layer);
  tweens().scale(find("Flavor"), {1, 1, 1}, 1.2f).delay(0.1f);
  tweens().moveX(find(f->bottle), 8, 0.6f).delay(0.8f).onStart(bind(&PotDrag::bringSecondSpoon));
  game::playEffect(f->effect);
}

// The spoon comes in from the side the bottle leaves by, once the bottle is
// out of sight, so the two never cross on screen.
void PotDrag::bringSecondSpoon() {
  for (const Flavour& f : kFlavours) game::stopParticles(f.effect);
  game::playEffect("ParGli");
  game::playAudio("Whoosh");
  tweens().moveX(find("SpoonA"), 0.67f, 0.5f).delay(0.2f);
  components::rubOn("hand", "SpoonA", kOnSpoon, kStir, 0.8f, 0.7f);
}

// The apple is offered like every locked choice: a rewarded video opens it.
void PotDrag::askForApple() {
  if (askedThisPress_) return;
  askedThisPress_ = true;
  if (platform::GameObject* cam = find("Main Camera"))
    if (auto* c = cam->get<SyrupMixingScene>()) c->unlockApple();
}

void SyrupMixingScene::refreshLocks() { frame::refreshIcons(Chooser::AppleFlavour, locks); }

void SyrupMixingScene::unlockApple() {
  frame::choose(Chooser::AppleFlavour, kApple, locks, nullptr, [this] { showVideo(); });
}

void SyrupMixingScene::showVideo() {
  auto self = std::static_pointer_cast<SyrupMixingScene>(shared_from_this());
  frame::showRewardedVideo([self](int result) { self->videoEnded(result); });
}

// A finished video opens the apple for good; the child then pours it.
void SyrupMixingScene::videoEnded(int result) {
  bool opened = frame::handleShowResult(result, Chooser::AppleFlavour, kApple, [this] {
    refreshLocks();
    game::playEffect("UnlockSound");
  });
  if (!opened) game::playAudio("LockSound");
}

// --- the second stirring ----------------------------------------------------------------------

void PotDrag::stirFlavour() {
  components::StrokeHooks hooks;
  hooks.startClip = [] {
    tweens().rotate(find("Flavor"), {0, 0, 0}, 0);
    GameManager& g = GameManager::Instance();
    for (const Flavour& f : kFlavours) {
      if (!(g.*f.flag)) continue;
      g.Flavorsss = f.number;
      game::logInfo(f.label + std::to_string(f.number));
      if (auto* clip = game::animator("PlateA")) clip->play(f.clip);
    }
  };
  hooks.firstStroke = [] { game::scaleNow(find("Flavor"), {0, 0, 0}); };
  strokeSpoon("SpoonA", std::move(hooks), &PotDrag::flavourStirred);
}

void PotDrag::flavourStirred(platform::SpriteAnimator&, const platform::AnimClip&) {
  spoonLeaves("SpoonA");
  game::playEffect("Trail");
  tweens().scale(find("ButtonN"), {0.8f, 0.8f, 1}, 1).delay(0.3f).ease(platform::Ease::OutBounce);
}

// --- both stirrings ---------------------------------------------------------------------------

void PotDrag::strokeSpoon(const char* spoon, components::StrokeHooks hooks,
                          void (PotDrag::*done)(platform::SpriteAnimator&, const platform::AnimClip&)) {
  hooks.completed = components::clipHandler(*this, done);
  drag.stroke(*gameObject(), *toolOf(spoon), hooks);
}

// A stirring is done: the spoon can no longer be taken, goes back to rest
// and leaves; the pot stops. The returned tween is the spoon's exit.
platform::Tween PotDrag::spoonLeaves(const char* spoon) {
  platform::GameObject* o = find(spoon);
  if (PotDrag* d = o ? o->get<PotDrag>() : nullptr) components::consume(*d);
  game::setSprite(spoon, "spoon");
  if (auto* a = game::audio("SS")) a->pause();
  game::setKeyframesEnabled("PlateA", false);
  return tweens().moveX(o, 8, 0.6f).delay(0.2f);
}

SUGARPLUM_COMPONENT(SyrupMixingScene, "Scenemixingcandy")

}  // namespace lines::candy
