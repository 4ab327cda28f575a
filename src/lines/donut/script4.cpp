// Scene 10, donut: frying. The drag script drops the donuts into the oil
// and scoops them out; the controller only settles the tray and the stove
// when their entrance clips end (the scene data calls trayys and Cuhla from
// the last event of those clips), and the tray's arrival shows the first
// hint.
#include "components/drag_frame.h"
#include "frame/game.h"
#include "frame/scene_controller.h"

namespace lines::donut {

class Script4 : public frame::SceneController<Script4> {
 public:
  SUGARPLUM_TYPE(Script4)
  static void describe(platform::TypeBuilder<Script4>& t) {
    describeController(t);
    t.op("trayys", &Script4::trayys);
    t.op("Cuhla", &Script4::Cuhla);
  }

  void trayys() { settle("Tray1", true); }
  void Cuhla() { settle("Stove", false); }

 private:
  void settle(const char* name, bool hint) {
    if (hint) components::showHand("hand1", 0.7f);
    game::setKeyframesEnabled(name, false);
    game::tweens().rotate(game::find(name), {0, 0, 0}, 0);
  }
};

SUGARPLUM_COMPONENT(Script4)

}  // namespace lines::donut
