// Scene 9, donut: rolling and cutting. The drag script rolls the dough and
// settles the cutter; the controller runs the four cuts, one per press of
// the cutter's button, and the pop of the cut donuts.
#include <array>

#include "components/drag_frame.h"
#include "components/hints.h"
#include "frame/game.h"
#include "frame/scene_controller.h"
#include "lines/donut/cutter.h"
#include "lines/donut/drag.h"

namespace lines::donut {

using game::find;
using game::tweens;

namespace {

// One cut per press: its sparkle, the donut it shows, where the cutter moves
// next (along one axis), and the button's next press-down operation.
struct Cut {
  const char* sparkle;
  const char* donut;
  bool alongX;
  float to;
  const char* nextOp;  // null: the last cut
};
constexpr std::array<Cut, 4> kCuts{{
    {"Gli1", "Cutt1", true, 1.28f, "Cutting1"},
    {"Gli2", "Cutt2", false, -1.58f, "Cutting2"},
    {"Gli3", "Cutt3", true, -1.17f, "Cutting3"},
    {"Gli4", "Cutt4", true, -8, nullptr},
}};

using components::Gesture;

bool takes(const platform::GameObject& o) { return components::takesDrag<Drag>(o); }

// Roll the dough out, lay the cutter on it, press the cutter, Next.
constexpr components::HintStep kIdleSteps[] = {
    {.gesture = Gesture::Rub, .object = "Bailna", .to = {0, -1.5f, 0}, .waits = takes},
    {.gesture = Gesture::Glide, .object = "Cutter", .target = "Dough", .waits = takes},
    {.gesture = Gesture::Tap, .object = "Cutter", .waits = components::takesTap},
    {.gesture = Gesture::Pulse, .object = "Button"},
};

}  // namespace

void enableCutter() {
  game::setButtonEnabled("Cutter", true);
  platform::GameObject* hand = find("hand11");
  platform::GameObject* cutter = find("Cutter");
  if (hand && cutter) hand->setPosition(cutter->position());
  components::showHand("hand11", 0.8f);
}

class Script3 : public frame::SceneController<Script3> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Script3>& t) {
    describeController(t);
    t.needs({"Bailna", "Dough", "Cutter", "Button"});
    t.op("Cutting", &Script3::Cutting);
    // The cutter's next press, which cutting() binds.
    t.opBoundByCode("Cutting1", &Script3::Cutting1);
    t.opBoundByCode("Cutting2", &Script3::Cutting2);
    t.opBoundByCode("Cutting3", &Script3::Cutting3);
  }

  void begin() {
    components::showHand("hand1", 0.8f, 1);
    components::idleHints(kIdleSteps);
  }

  void cutenable() { enableCutter(); }
  void Cutting() { cutting(0); }
  void Cutting1() { cutting(1); }
  void Cutting2() { cutting(2); }
  void Cutting3() { cutting(3); }

  // The fourth cut is done: the dough's leftovers go, the donuts pop.
  void bahir() {
    game::destroy("Dough");
    game::playEffect("TP");
    for (int i = 0; i < 4; ++i)
      tweens()
          .punchScale(find(kCuts[size_t(i)].donut), {0.1f, 0.1f, 0.1f}, 1, 1, 1)
          .delay(0.5f * float(i))
          .onStart(bind(&Script3::A));
    tweens().scale(find("Button"), {0.8f, 0.8f, 0.8f}, 1).delay(2);
  }

  void A() { game::playAudio("Dip"); }

 private:
  void cutting(size_t i) {
    const Cut& c = kCuts[i];
    game::setButtonEnabled("Cutter", false);
    components::hideHand("hand11");
    game::playParticles(c.sparkle);
    game::playAudio("Cut");
    game::scaleNow(find(c.donut), {1, 1, 1});
    platform::GameObject* cutter = find("Cutter");
    platform::Tween move = c.alongX ? tweens().moveX(cutter, c.to, 1) : tweens().moveY(cutter, c.to, 1);
    move.delay(1).onComplete(bind(c.nextOp ? &Script3::cutenable : &Script3::bahir));
    if (c.nextOp)
      if (auto* b = game::button("Cutter")) b->setPressDownOp(c.nextOp);
  }
};

SUGARPLUM_COMPONENT(Script3, "Script3")

}  // namespace lines::donut
