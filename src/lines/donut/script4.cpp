// Scene 10, donut: frying. The drag script drops the donuts into the oil
// and scoops them out; the controller only settles the tray and the stove
// when their entrance clips end (the scene data calls trayys and Cuhla from
// the last event of those clips), and the tray's arrival shows the first
// hint.
#include <string>

#include "components/drag_frame.h"
#include "components/hints.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/scene_controller.h"
#include "lines/donut/drag.h"

namespace lines::donut {

namespace {

using components::Gesture;
using frame::member;

bool takes(const platform::GameObject& o) { return components::takesDrag<Drag>(o); }

bool anyDonut(bool (*is)(int)) {
  for (int n = 1; n <= 4; ++n)
    if (is(n)) return true;
  return false;
}

bool goldenInOil(int n) { return *member(frame::kDonutFried, n) && *member(frame::kDonutInOil, n); }
bool onSpoon(int n) {
  platform::GameObject* t = game::engine().findWithTag("Tag" + std::to_string(n));
  return *member(frame::kDonutScooped, n) && t && t->localScale().x == 0;
}

// The spoon takes the donuts it passes over, and leaves them on the tray.
template <int N>
bool scoops(const platform::GameObject& spoon) { return takes(spoon) && goldenInOil(N); }
bool carriesToTray(const platform::GameObject& spoon) { return takes(spoon) && anyDonut(onSpoon); }

// Each raw donut into the oil; once all are golden, the spoon to a donut
// still in the oil, and with donuts on it to the tray; Next.
constexpr platform::Vec3 kOil{0, -1.3f, 0};
constexpr components::HintStep kIdleSteps[] = {
    {.gesture = Gesture::Glide, .object = "Donut1", .to = kOil, .waits = takes},
    {.gesture = Gesture::Glide, .object = "Donut2", .to = kOil, .waits = takes},
    {.gesture = Gesture::Glide, .object = "Donut3", .to = kOil, .waits = takes},
    {.gesture = Gesture::Glide, .object = "Donut4", .to = kOil, .waits = takes},
    {.gesture = Gesture::Glide, .object = "Chamach", .target = "Tray1", .waits = carriesToTray},
    {.gesture = Gesture::Glide, .object = "Chamach", .target = "Donut1", .waits = scoops<1>},
    {.gesture = Gesture::Glide, .object = "Chamach", .target = "Donut2", .waits = scoops<2>},
    {.gesture = Gesture::Glide, .object = "Chamach", .target = "Donut3", .waits = scoops<3>},
    {.gesture = Gesture::Glide, .object = "Chamach", .target = "Donut4", .waits = scoops<4>},
    {.gesture = Gesture::Pulse, .object = "Next"},
};

}  // namespace

class Script4 : public frame::SceneController<Script4> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Script4>& t) {
    describeController(t);
    t.needs({"Donut1", "Donut2", "Donut3", "Donut4", "Chamach", "Next"});
    t.op("trayys", &Script4::trayys);
    t.op("Cuhla", &Script4::Cuhla);
  }

  void begin() { components::idleHints(kIdleSteps); }
  void trayys() { settle("Tray1", true); }
  void Cuhla() { settle("Stove", false); }

 private:
  void settle(const char* name, bool hint) {
    if (hint) components::showHand("hand1", 0.7f);
    game::setKeyframesEnabled(name, false);
    game::tweens().rotate(game::find(name), {0, 0, 0}, 0);
  }
};

SUGARPLUM_COMPONENT(Script4, "Script4")

}  // namespace lines::donut
