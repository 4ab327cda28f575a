// Scene 4, candy: glitter. The filled mold drops in, the strip of nine
// glitter bottles runs through and comes back, and then the bottles can be
// swiped through and dragged (the drag is Drag60's, drag60_scene04.cpp).
#include "components/hints.h"
#include "components/swipe_pager.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/scene_controller.h"
#include "lines/candy/candy_look.h"
#include "lines/candy/drag60.h"

namespace lines::candy {

using game::find;
using game::tweens;

namespace {

using components::Gesture;
using components::HintStep;

constexpr HintStep sprinkle(const char* bottle) {
  return {.gesture = Gesture::Glide, .object = bottle, .target = "Mold50", .waits = components::takesDrag<Drag60>};
}

// Whichever bottle is in view, over the mold; then Next.
constexpr HintStep kIdleSteps[] = {
    sprinkle("B1"), sprinkle("B2"), sprinkle("B3"), sprinkle("B4"), sprinkle("B5"),
    sprinkle("B6"), sprinkle("B7"), sprinkle("B8"), sprinkle("B9"),
    {.gesture = Gesture::Pulse, .object = "Btn"},
};

}  // namespace

class GillterADD : public frame::SceneController<GillterADD> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<GillterADD>& t) {
    describeController(t);
    // The bottles wake up once the strip is back and the hint has shown.
    t.needs({"A", "hand", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "Btn"});
  }

  void begin() {
    game::logInfo("Mold=" + std::to_string(frame::GameManager::Instance().selectmold));
    game::setSprite("Mold50", moldSprite());
    game::setSprite("Liq", syrupSprite());
    tweens().jump(find("Mold50"), {0, -1.71f, 0}, 1, 1, 1, false).delay(1);
    game::playAudio("Whoosh");
    platform::GameObject* strip = find("A");
    tweens().moveX(strip, 6.3f, 2);
    tweens().moveX(strip, 0, 2).delay(2).onComplete(bind(&GillterADD::indien));
    components::idleHints(kIdleSteps);
  }

  // The strip is back: the hint shows, then the bottles wake up.
  void indien() { game::scaleNow(find("hand"), {0.8f, 0.8f, 0.8f}).onComplete(bind(&GillterADD::SwiEnable)); }

  // Until now the bottles had no colliders, so none could be picked up
  // while the strip was running.
  void SwiEnable() {
    platform::GameObject* strip = find("A");
    if (!strip) return;
    if (auto* pager = strip->get<components::GlitterPager>()) pager->setEnabled(true);
    for (auto& bottle : strip->children()) {
      auto* c = bottle->addComponent<platform::BoxCollider>();
      c->size = kGrip;
    }
  }

 private:
  // A bottle's grip: a little more than the bottle, at least a fingertip wide.
  static constexpr platform::Vec2 kGrip{1.0f, 1.4f};
};

SUGARPLUM_COMPONENT(GillterADD, "GillterADD")

}  // namespace lines::candy
