// Scene 12, mixing on the stove: the water bottle, one flavour from the
// strip, then the spoon stirs until the flavour's clip has played out.
#include <string>

#include "components/hints.h"
#include "components/pour.h"
#include "components/swipe_pager.h"
#include "frame/game.h"
#include "lines/gummy/draggummy.h"

namespace lines::gummy {

using components::Poured;
using frame::GameManager;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {

using Step = components::PourStep<Draggummy>;

constexpr Poured kWater{.effect = "M", .container = "BottleWater", .emptied = "water-3",
                        .grows = {{"water", {1, 1, 1}}}, .growDelay = 0.3f, .exitDelay = 3};

// The mixing clip of each flavour, tested in this order.
constexpr const char* kClips[] = {"GummyBlue", "Gummykivi", "GummyOrange", "GummyStraw"};

// Where the hints start their gestures: the strip's first bottle, and the
// spoon wherever it lies.
constexpr Vec3 kStripHint{-0.6f, 1.7f, 0};
constexpr Vec3 kOnSpoon{-0.3f, -0.4f, 0};

std::string flav(int n) { return "Flav" + std::to_string(n); }

}  // namespace

// --- water ---------------------------------------------------------------------------

void Draggummy::pourWater() {
  static const Step kStep{"BottleWater", true, {1.1f, 0.15f, 0}, 1, Vec3{0, 0, 70}, &Draggummy::bott,
                          Vec3{1.51f, 0.61f, 0}};
  components::pourDrop<Draggummy>(*this, {&kStep, 1}, "hand1");
}

void Draggummy::bott() { components::poured(*this, kWater, &Draggummy::bottlebahir); }

void Draggummy::bottlebahir() {
  taskparticle();
  platform::GameObject* strip = find("A");
  tweens().moveX(strip, -0.34f, 1).delay(1.5f).onComplete(bind(&Draggummy::Aenable));
  game::scaleNow(strip, {1, 1, 1}, 1);
  components::aimClip("hand1", kStripHint, "Flavour");
  components::showHintFor("hand1", "A", 0.7f, 2, waitsToBeTaken);
}

// The strip pages from where it really stands, so that its stops fall on
// whole pages and a swipe back returns it to where it came in.
void Draggummy::Aenable() {
  platform::GameObject* strip = find("A");
  if (auto* pager = strip ? strip->get<components::GummyFlavourPager>() : nullptr) {
    pager->startFrom(strip->position().x);
    pager->setEnabled(true);
  }
  game::playAudio("FlavourSound");
}

// --- the flavour -----------------------------------------------------------------------

void Draggummy::pourFlavour(int n) {
  GameManager& g = GameManager::Instance();
  *frame::member(frame::kGummyFlavours, n) = true;
  g.GummyFlavor = n;
  const std::string name = "Flavor" + std::to_string(n);
  const Step step{name.c_str(), true, {0.8f, 0.15f, 0}, 1, Vec3{0, 0, 80}, &Draggummy::gummyflavor,
                  Vec3{1.12f, 0.61f, 0}};
  // Taken out of the strip first, so it stays when the strip goes.
  components::pourDrop<Draggummy>(*this, {&step, 1}, "hand1");
  game::destroy("A");
}

void Draggummy::gummyflavor() {
  int n = GameManager::Instance().GummyFlavor;
  tweens().fade(find(flav(n)), 1, 2).delay(0.5f);
  game::playEffect("P" + std::to_string(n));
  tweens().moveX(find("Flavor" + std::to_string(n)), 8, 1).delay(4).onStart(bind(&Draggummy::taskparticle));
  tweens().moveX(find("Spoon"), 1.555f, 1).delay(5);
  components::aimClipOn("hand1", "Spoon", kOnSpoon, "Rub");
  components::showHintFor("hand1", "Spoon", 0.7f, 6, waitsToBeTaken);
}

// The pot cheers for what went in.
void Draggummy::taskparticle() {
  platform::GameObject* pot = find("Bowl");
  tweens().punchScale(pot, {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.1f);
  tweens().scale(pot, {1, 1, 1}, 0.5f).delay(0.5f);
  game::playEffect("ParGli");
}

// --- stirring ----------------------------------------------------------------------------

void Draggummy::stir() {
  components::StrokeHooks hooks;
  hooks.startClip = [] {
    auto* clip = game::animator("PlateA");
    if (!clip) return;
    for (int n = 1; n <= 4; ++n)
      if (*frame::member(frame::kGummyFlavours, n)) return clip->play(kClips[n - 1]);
  };
  hooks.firstStroke = [] {
    game::scaleNow(find("water"), {0, 0, 0});
    game::scaleNow(find(flav(GameManager::Instance().GummyFlavor)), {0, 0, 0});
  };
  hooks.completed = components::clipHandler(*this, &Draggummy::animation2Com);
  drag.stroke(*gameObject(), *toolOf("Spoon"), hooks);
}

// Mixed: the spoon's work is over, it leaves and Next bounces in.
void Draggummy::animation2Com(platform::SpriteAnimator&, const platform::AnimClip&) {
  const components::StirTool& tool = *toolOf("Spoon");
  platform::GameObject* spoon = find(tool.name);
  if (Draggummy* d = spoon ? spoon->get<Draggummy>() : nullptr) components::consume(*d);
  components::stopStroke(tool);
  components::hideHand(tool.releaseHand);  // the stop asks for more stirring; not now
  tweens().moveX(spoon, 8, 1).delay(1);
  game::playEffect("Trail");
  tweens().scale(find("Next"), {0.8f, 0.8f, 1}, 1).delay(1).ease(game::Ease::OutBounce);
}

}  // namespace lines::gummy
