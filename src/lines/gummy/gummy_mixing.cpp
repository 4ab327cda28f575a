// Scene 12, gummy: mixing on the stove. The controller brings the stove in
// and turns it on; everything after that is the drag script's.
#include "components/hints.h"
#include "frame/game.h"
#include "frame/scene_controller.h"
#include "lines/gummy/draggummy.h"

namespace lines::gummy {

using game::find;
using game::tweens;

namespace {
// The water bottle, once it has come in.
constexpr platform::Vec3 kBottleHint{1.59f, 1.0f, 0};

using components::Gesture;
using components::HintStep;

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

class GummyMixing : public frame::SceneController<GummyMixing> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<GummyMixing>& t) {
    describeController(t);
    // The knob wakes up once its hint has shown.
    t.needs({"hand", "Btn", "BottleWater", "A", "Flavor1", "Flavor2", "Flavor3", "Flavor4", "Spoon", "PlateA", "Next"});
    t.op("BtnStove", &GummyMixing::BtnStove);
  }

  void begin() {
    tweens().jump(find("Stove"), {0, -1.97f, 0}, 1, 1, 1, false).delay(0.5f);
    game::scaleNow(find("hand"), {0.7f, 0.7f, 1}, 3).onComplete(bind(&GummyMixing::btnenable));
    components::idleHints(kIdleSteps);
  }

  void btnenable() { game::setButtonEnabled("Btn", true); }

  // The knob turns a quarter to the right, then the flame comes on.
  void BtnStove() {
    game::destroy("hand");
    game::setButtonEnabled("Btn", false);
    game::playAudio("Knob");
    tweens()
        .rotateBy(find("Btn"), {0, 0, -90}, 2, platform::Space::World)
        .onComplete(bind(&GummyMixing::fireenabe));
  }

  void fireenabe() {
    game::setKeyframesEnabled("fire", true);
    game::playAudio("fire");
    tweens().moveX(find("BottleWater"), 1.59f, 1).delay(1);
    components::aimClip("hand1", kBottleHint, "Water");
    components::showHintFor("hand1", "BottleWater", 0.7f, 2, waitsToBeTaken);
  }
};

SUGARPLUM_COMPONENT(GummyMixing, "GummyMixing")

}  // namespace lines::gummy
