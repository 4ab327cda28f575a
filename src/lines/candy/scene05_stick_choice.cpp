// Scene 5, candy: the stick. The glittered candy waits in its mold, the
// panel of nine sticks slides in, and a tap on a stick throws it into the
// mold (the decoration placer's stick mode, components/decoration_placer.h;
// sticks 2, 5 and 8 are unlocked once by a video).
#include "components/drag_frame.h"
#include "components/hints.h"
#include "components/decoration_placer.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/scene_controller.h"
#include "frame/unlocks.h"
#include "lines/candy/candy_look.h"

namespace lines::candy {

using game::find;
using game::tweens;

namespace {

using components::Gesture;

bool noStickYet(const platform::GameObject& icon) {
  return frame::GameManager::Instance().selctstick == 0 && components::offers<frame::Chooser::Stick, 1>(icon);
}

// The first stick, which is always open, until one is thrown; then Next.
constexpr components::HintStep kIdleSteps[] = {
    {.gesture = Gesture::Tap, .object = "StickIcon1", .waits = noStickYet},
    {.gesture = Gesture::Pulse, .object = "Btn"},
};

}  // namespace

class StickChoiceScene : public frame::SceneController<StickChoiceScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<StickChoiceScene>& t) {
    describeController(t);
    t.needs({"Panel (1)", "Btn"});
  }

  void begin() {
    game::setSprite("Mold", moldSprite());
    game::setSprite("Liq", syrupSprite());
    game::setSprite("Gli", glitterSprite());
    // The panel is laid out in world units here: x 0 is the middle of the view.
    tweens().moveX(find("Panel (1)"), 0, 1);
    game::playAudio("Whoosh");
    components::showHand("hand", 0.8f, 1);
    hinting_ = true;
    components::idleHints(kIdleSteps);
  }

  void update() override {
    SceneController::update();
    // The hint taps a stick until the first one is thrown.
    if (hinting_ && frame::GameManager::Instance().selctstick != 0) {
      game::destroy("hand");
      hinting_ = false;
    }
    cheerUnlocks();
    // The placer hides the system pointer when a stick is chosen and shows
    // it again only on a lift from its own collider; a stick is chosen from
    // a button, so the lift never reaches it. Once no finger is down, the
    // pointer comes back.
    auto& in = game::engine().input;
    if (!in.pointerHeld() && !in.cursorVisible()) game::setCursorVisible(true);
  }

 private:
  bool hinting_ = false;
  int locksShown_ = -1;  // lock badges still showing; -1 before the first look

  // A lock that goes (its stick unlocked) is a success too: a jingle and a
  // sparkle. Badges hidden when the scene starts are not cheered.
  void cheerUnlocks() {
    platform::GameObject* placer = find("Placer");
    auto* p = placer ? placer->get<components::DecorationPlacer>() : nullptr;
    if (!p) return;
    int shown = 0;
    for (auto& lock : p->stickLocks)
      if (lock && lock->activeSelf()) ++shown;
    if (locksShown_ >= 0 && shown < locksShown_) game::playEffect("Unlock");
    locksShown_ = shown;
  }
};

SUGARPLUM_COMPONENT(StickChoiceScene, "StickSelection")

}  // namespace lines::candy
