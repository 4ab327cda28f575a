#include "lines/candy/scenemixingcandy.h"

#include <memory>

#include "components/hints.h"
#include "frame/game.h"
#include "frame/unlocks.h"
#include "lines/candy/drag50.h"
#include "platform/ads.h"

namespace lines::candy {

using frame::Chooser;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {
constexpr int kApple = 1;  // Flavorsss of the apple
constexpr Vec3 kKnobHint{1.6f, -2.25f, 0};
constexpr Vec3 kWaterHint{-1.1f, 2.1f, 0};

using components::Gesture;
using components::HintStep;

bool takes(const platform::GameObject& o) { return components::takesDrag<Drag50>(o); }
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

void Scenemixingcandy::describe(platform::TypeBuilder<Scenemixingcandy>& t) {
  describeController(t);
  // The knob wakes up once the stove has landed and its hint has shown; the
  // drops' fall brings the spoon.
  t.needs({"Stove", "hand1", "Btn", "A", "Bowl", "BottleWater", "Sugar", "Syrup", "DropA", "Spoon", "PlateA", "B",
           "Blueberry", "bubblegum", "lemon", "Rainbow", "Strawberry", "Apple", "SpoonA", "ButtonN"});
  t.field("Icons", &Scenemixingcandy::Icons);
  t.op("StoveOn", &Scenemixingcandy::StoveOn);
}

// The knob wakes up when the stove has landed: nothing else would call Indi.
void Scenemixingcandy::begin() {
  tweens()
      .jump(find("Stove"), {0, -1.909f, 1}, 1, 1, 1, false)
      .delay(0.5f)
      .onComplete(bind(&Scenemixingcandy::Indi));
  removeIcon();
  components::idleHints(kIdleSteps);
}

void Scenemixingcandy::Indi() {
  game::playAudio("Pop");
  game::scaleNow(find("hand1"), {0.6f, 0.6f, 0.6f}).onComplete(bind(&Scenemixingcandy::btnena));
  if (platform::GameObject* h = find("hand1")) h->setPosition(kKnobHint);
}

void Scenemixingcandy::btnena() { game::setButtonEnabled("Btn", true); }

void Scenemixingcandy::StoveOn() {
  game::destroy("hand1");
  game::setButtonEnabled("Btn", false);
  game::playAudio("KnobSound");
  tweens()
      .rotateBy(find("Btn"), {0, 0, -90}, 1, platform::Space::Local)
      .onComplete(bind(&Scenemixingcandy::rotcomplete));
}

void Scenemixingcandy::rotcomplete() {
  game::setKeyframesEnabled("fire", true);
  game::playEffect("FireSound");
  tweens().moveX(find("A"), 0.39f, 1).delay(2.5f).onComplete(bind(&Scenemixingcandy::pointAtWater));
}

// The first ingredient is the water: the hand points at it once it is in.
void Scenemixingcandy::pointAtWater() { components::glide("hand", kWaterHint, kPotHint); }

void Scenemixingcandy::removeIcon() { frame::refreshIcons(Chooser::AppleFlavour, Icons); }

void Scenemixingcandy::unlockApple() {
  frame::ChooseOutcome out =
      frame::choose(Chooser::AppleFlavour, kApple, nullptr, [this] { ShowRewardedVideo(); });
  if (out == frame::ChooseOutcome::Offline) game::playAudio("LockSound");
}

void Scenemixingcandy::ShowRewardedVideo() {
  auto self = std::static_pointer_cast<Scenemixingcandy>(shared_from_this());
  frame::showRewardedVideo([self](int result) { self->HandleShowResult(result); });
}

// A finished video opens the apple for good; the child then pours it.
void Scenemixingcandy::HandleShowResult(int result) {
  frame::handleShowResult(result, Chooser::AppleFlavour, kApple, [this] {
    removeIcon();
    game::playEffect("UnlockSound");
  });
  if (result != int(platform::ShowResult::Finished)) game::playAudio("LockSound");
}

SUGARPLUM_COMPONENT(Scenemixingcandy, "Scenemixingcandy")

}  // namespace lines::candy
