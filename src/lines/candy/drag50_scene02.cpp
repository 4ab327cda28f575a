// Scene 2, syrup mixing: water, sugar and syrup poured into the pot on the
// stove, the first stirring, a flavour from the strip, the second stirring.
#include <span>
#include <utility>

#include "components/pour.h"
#include "components/swipe_pager.h"
#include "frame/game.h"
#include "frame/unlocks.h"
#include "lines/candy/drag50.h"
#include "lines/candy/flavours.h"
#include "lines/candy/scenemixingcandy.h"

namespace lines::candy {

using components::Grow;
using components::Poured;
using frame::GameManager;
using game::find;
using game::tweens;
using platform::Vec3;

// Row order is not number order: Apple stands last but has number 1, so a number must be looked up
// with flavourNumbered and not used as an index. The order also matters in stirFlavour, where the
// last row with its flag set wins.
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

namespace {

using Step = components::PourStep<Drag50>;
constexpr Vec3 kTiltRight{0, 0, 70};
// Each row names the callback that carries the pour on for that object. Syrup pours from the other
// side: its x is negative, it tilts by -80, and it alone has no second position.
const Step kPours[] = {
    {"BottleWater", true, {1.1f, 0.15f, 0}, 1, kTiltRight, &Drag50::bott, Vec3{1.51f, 0.61f, 0}},
    {"Sugar", true, {1.1f, 0.15f, 0}, 1, Vec3{0, 0, 60}, &Drag50::sugarchen, Vec3{1.51f, 0.61f, 0}},
    {"Syrup", true, {-1.12f, 0.53f, 0}, 1, Vec3{0, 0, -80}, &Drag50::syrupiee, std::nullopt},
    {"Blueberry", true, {0.8f, 0.15f, 0}, 1, kTiltRight, &Drag50::flavBlueberry, Vec3{1.12f, 0.61f, 0}},
    {"bubblegum", true, {0.8f, 0.15f, 0}, 1, kTiltRight, &Drag50::flavbubble, Vec3{1.12f, 0.61f, 0}},
    {"lemon", true, {0.8f, 0.15f, 0}, 1, kTiltRight, &Drag50::flavlemon, Vec3{1.12f, 0.61f, 0}},
    {"Rainbow", true, {0.8f, 0.15f, 0}, 1, kTiltRight, &Drag50::flavrainbow, Vec3{1.12f, 0.61f, 0}},
    {"Strawberry", true, {0.8f, 0.15f, 0}, 1, kTiltRight, &Drag50::flavstrawberry, Vec3{1.12f, 0.61f, 0}},
    {"Apple", true, {0.8f, 0.15f, 0}, 1, kTiltRight, &Drag50::Flavapple, Vec3{1.12f, 0.61f, 0}},
};

constexpr Poured kWater{.effect = "M", .container = "BottleWater", .emptied = "water-3",
                        .grows = {{"water", {1, 1, 1}}}, .growDelay = 0.3f, .exitDelay = 3};
// One sprite shrinks away while the other grows: "Chene" goes to nothing and "CheneA" to full
// size. "CheneA" is then what the first stirring clears.
constexpr Poured kSugar{.effect = "sugarP", .container = "Sugar", .grows = {{"Chene", {0, 0, 0}}, {"CheneA", {1, 1, 1}}}};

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

// --- water, sugar, syrup ----------------------------------------------------------------

void Drag50::pour() {
  // Taken as a copy before the drop step, because the flavour test below still needs the name
  // afterwards.
  const std::string name = gameObject()->name();
  // The touch that asked for the apple's video does not pour it, even if
  // the video has opened it meanwhile: the child pours it again.
  if (askedThisPress_) return;
  // A refused drop ends here, so the strip "B" stays for another try. Water, sugar and syrup have
  // no row in kFlavours, so pouring them leaves the strip alone too.
  if (!components::pourDrop<Drag50>(*this, kPours)) return;
  // The other bottles go with their strip; this one was taken out first.
  if (flavourOf(name)) game::destroy("B");
}

// The three basics form a chain of callbacks: bott hands on to bahirbottle, which enables Sugar;
// sugarchen hands on to bahirsugar, which enables Syrup; and the syrup's second drop brings in the
// spoon. A new ingredient has to be linked in at both ends, or the scene stops there.
void Drag50::bott() { components::poured(*this, kWater, &Drag50::bahirbottle); }

void Drag50::bahirbottle() {
  potCheer();
  components::enableNext("Sugar");
  components::glide("hand", kSugarHint, kPotHint, 1, 0.5f);
}

void Drag50::sugarchen() { components::poured(*this, kSugar, &Drag50::bahirsugar); }

void Drag50::bahirsugar() {
  potCheer();
  components::enableNext("Syrup");
  components::glide("hand", kSyrupHint, kPotHint, 1, 0.5f);
}

// All delays count from this call. "Drop" grows from 0.5 s and falls from 1 s to 2 s; "DropA" does
// the same half a second later, landing at 2.5 s. Each landing has its own callback, and the
// second one moves the scene on.
void Drag50::syrupiee() {
  game::setSprite("Syrup", "surup-1");
  platform::GameObject* tabletop = find("Tabletop");
  platform::GameObject* drop = find("Drop");
  platform::GameObject* dropA = find("DropA");
  tweens().scale(drop, {1, 1, 1}, 0.5f).delay(0.5f).onStart(bind(&Drag50::dropsound));
  tweens().scale(dropA, {1, 1, 1}, 0.5f).delay(1).onStart(bind(&Drag50::dropsound));
  // Out of the tilted bottle, the drops fall upright.
  for (platform::GameObject* d : {drop, dropA}) {
    if (!d) continue;
    d->setParent(tabletop);
    tweens().rotate(d, {0, 0, 0}, 0);
  }
  tweens().moveY(drop, -0.49f, 1).delay(1).onComplete(bind(&Drag50::drocomp));
  tweens().moveY(dropA, -0.49f, 1).delay(1.5f).onComplete(bind(&Drag50::drocompA));
}

void Drag50::dropsound() { game::playAudio("Dip"); }

// The syrup in the pot, "Dr", grows in two steps: to 0.5 for this drop and to 0.9 for the next.
void Drag50::drocomp() {
  game::destroy("Drop");
  tweens().scale(find("Dr"), {0.5f, 0.5f, 0.5f}, 1);
}

// The second landing ends the pouring. The bottle leaves to the left after 1 s, with the cheer as
// it starts, and the spoon slides in after 2 s, when the bottle's one-second exit is over.
void Drag50::drocompA() {
  game::destroy("DropA");
  tweens().scale(find("Dr"), {0.9f, 0.9f, 0.9f}, 1);
  tweens().moveX(find("Syrup"), -8, 1).delay(1).onStart(bind(&Drag50::taskparticel));
  tweens().moveX(find("Spoon"), 0.67f, 1).delay(2).onStart([] { game::playAudio("Whoosh"); });
  components::rubOn("hand", "Spoon", kOnSpoon, kStir, 1, 3);
}

void Drag50::taskparticel() { potCheer(); }

// --- the first stirring -------------------------------------------------------------------

void Drag50::stir() {
  // The first stroke hides the separate ingredients, since from then on the pot's own clip shows
  // the mixture. The end of the clip leads to animation2Com through strokeSpoon.
  components::StrokeHooks hooks;
  hooks.firstStroke = [] {
    for (const char* c : kFirstContents) game::scaleNow(find(c), {0, 0, 0});
  };
  strokeSpoon("Spoon", std::move(hooks), &Drag50::animation2Com);
}

// Clears the spoon away and brings in the flavours. The strip slides to 3.46 and back to 0, which
// shows the bottles passing, and its pager is switched on when it comes to rest.
void Drag50::animation2Com(platform::SpriteAnimator&, const platform::AnimClip&) {
  spoonLeaves("Spoon").onComplete(bind(&Drag50::cha));
  game::playAudio("Trail");
  game::playParticles("ParGli");
  platform::GameObject* strip = find("B");
  game::scaleNow(strip, {1, 1, 1}, 1);
  tweens().moveX(strip, 3.46f, 1).delay(1);
  // Starts at 2 s, just as the first slide (1 s delay plus 1 s) ends, so the two moves do not pull
  // at x together. Change one time and the other must follow.
  tweens().moveX(strip, 0, 1).delay(2).onComplete(bind(&Drag50::BEnable));
  components::rub("hand", kStripHint, {-1.2f, 0, 0}, 0.8f, 2.5f);
}

// Runs when the spoon's exit is complete, about 2 s after the stirring ends.
void Drag50::cha() { GameManager::Instance().Anim = false; }

void Drag50::BEnable() {
  if (platform::GameObject* strip = find("B"))
    if (auto* pager = strip->get<components::CandyFlavourPager>()) pager->setEnabled(true);
  game::playAudio("FlavourSound");
}

// --- the flavour ----------------------------------------------------------------------------

void Drag50::flavBlueberry() { flavourPoured(2); }
void Drag50::flavbubble() { flavourPoured(3); }
void Drag50::flavlemon() { flavourPoured(4); }
void Drag50::flavrainbow() { flavourPoured(5); }
void Drag50::flavstrawberry() { flavourPoured(6); }
void Drag50::Flavapple() { flavourPoured(1); }

// Records the flavour as a flag and shows it; Flavorsss itself is set later, by stirFlavour.
// Number 4, for example, sets Flavlemon, shows "lemon-flavor" and plays "FP3". The layer has
// finished growing at 2.3 s, the bottle leaves from 4 s to 5 s, and then SpoonIn runs.
void Drag50::flavourPoured(int number) {
  const Flavour* f = flavourNumbered(number);
  // Without a row nothing is changed and the second spoon does not come, so each number passed in
  // needs its row in kFlavours.
  if (!f) return;
  GameManager::Instance().*f->flag = true;
  game::setSprite(f->bottle, f->emptied);
  game::setSprite("Flavor", f->layer);
  tweens().scale(find("Flavor"), {1, 1, 1}, 2).delay(0.3f);
  tweens().moveX(find(f->bottle), 8, 1).delay(4).onComplete(bind(&Drag50::SpoonIn));
  game::playEffect(f->effect);
}

void Drag50::SpoonIn() {
  game::playEffect("ParGli");
  game::playAudio("Whoosh");
  // The second spoon stops at the same x as the first, 0.67.
  tweens().moveX(find("SpoonA"), 0.67f, 0.5f);
  components::rubOn("hand", "SpoonA", kOnSpoon, kStir, 0.8f, 1);
}

// The apple is offered like every locked choice: a rewarded video opens it.
void Drag50::askForApple() {
  // The flag stays set until the next onPointerDown. It holds back repeated requests while the
  // bottle is held over the pot, and pour reads it too.
  if (askedThisPress_) return;
  askedThisPress_ = true;
  if (platform::GameObject* cam = find("Main Camera"))
    if (auto* c = cam->get<Scenemixingcandy>()) c->unlockApple();
}

// --- the second stirring ----------------------------------------------------------------------

void Drag50::stirFlavour() {
  components::StrokeHooks hooks;
  hooks.startClip = [] {
    tweens().rotate(find("Flavor"), {0, 0, 0}, 0);
    GameManager& g = GameManager::Instance();
    // Turns the flag set by the pour into the number later scenes read. Rainbow stores 5 and plays
    // "MixRainbow"; with mold 2, syrupSprite then gives "Shape2Color5". The number is stored even
    // when "PlateA" has no animator.
    for (const Flavour& f : kFlavours) {
      if (!(g.*f.flag)) continue;
      g.Flavorsss = f.number;
      game::logInfo(f.label + std::to_string(f.number));
      if (auto* clip = game::animator("PlateA")) clip->play(f.clip);
    }
  };
  hooks.firstStroke = [] { game::scaleNow(find("Flavor"), {0, 0, 0}); };
  strokeSpoon("SpoonA", std::move(hooks), &Drag50::animation3Com);
}

// Nothing waits for this spoon, so its exit tween is not used. The button starts to grow after 1
// s, as the spoon sets off.
void Drag50::animation3Com(platform::SpriteAnimator&, const platform::AnimClip&) {
  spoonLeaves("SpoonA");
  game::playEffect("Trail");
  tweens().scale(find("ButtonN"), {0.8f, 0.8f, 1}, 1).delay(1).ease(platform::Ease::OutBounce);
}

// --- both stirrings ---------------------------------------------------------------------------

void Drag50::strokeSpoon(const char* spoon, components::StrokeHooks hooks,
                         void (Drag50::*done)(platform::SpriteAnimator&, const platform::AnimClip&)) {
  // Set here for both spoons, so a completed hook filled in by the caller would be overwritten.
  hooks.completed = components::clipHandler(*this, done);
  // The spoon's name must be one of the tools in the script's table, as the result of toolOf is
  // dereferenced without a check.
  drag.stroke(*gameObject(), *toolOf(spoon), hooks);
}

// A stirring is done: the spoon can no longer be taken, goes back to rest
// and leaves; the pot stops. The returned tween is the spoon's exit.
platform::Tween Drag50::spoonLeaves(const char* spoon) {
  platform::GameObject* o = find(spoon);
  // The script consumed is the one on the named spoon, looked up afresh; a missing spoon or script
  // is passed over.
  if (Drag50* d = o ? o->get<Drag50>() : nullptr) components::consume(*d);
  game::setSprite(spoon, "spoon");
  if (auto* a = game::audio("SS")) a->pause();
  game::setKeyframesEnabled("PlateA", false);
  // The exit takes 2 s in all, a 1 s rest and a 1 s slide; a caller can hang its next step on the
  // returned tween.
  return tweens().moveX(o, 8, 1).delay(1);
}

}  // namespace lines::candy
