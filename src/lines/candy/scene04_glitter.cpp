// Scene 4, candy: glitter. The filled mold hops in, the strip of nine
// glitter bottles runs through and comes back, and then the bottles can be
// swiped through and dragged: a bottle over the mold is taken out of the
// strip (which goes, with the other bottles), tilts, sprinkles its glitter
// onto the syrup and leaves.
#include "components/hints.h"
#include "components/landing.h"
#include "components/swipe_pager.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/scene_controller.h"
#include "lines/candy/candy_drag.h"
#include "lines/candy/candy_look.h"

namespace lines::candy {

using components::Area;
using components::numbered;
using game::find;
using game::tweens;

// --- the strip ------------------------------------------------------------------------------

namespace {

using components::Gesture;
using components::HintStep;

constexpr HintStep sprinkle(const char* bottle) {
  return {.gesture = Gesture::Glide, .object = bottle, .target = "Mold50", .waits = components::takesDrag<MoldDrag>};
}

// Whichever bottle is in view, over the mold; then Next.
constexpr HintStep kIdleSteps[] = {
    sprinkle("B1"), sprinkle("B2"), sprinkle("B3"), sprinkle("B4"), sprinkle("B5"),
    sprinkle("B6"), sprinkle("B7"), sprinkle("B8"), sprinkle("B9"),
    {.gesture = Gesture::Pulse, .object = "Btn"},
};

}  // namespace

class GlitterScene : public frame::SceneController<GlitterScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<GlitterScene>& t) {
    describeController(t);
    // The bottles wake up once the strip is back and the hint has shown.
    t.needs({"A", "hand", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "Btn"});
  }

  void begin() {
    game::logInfo("Mold=" + std::to_string(frame::GameManager::Instance().selectmold));
    game::setSprite("Mold50", moldSprite());
    game::setSprite("Liq", syrupSprite());
    for (int n = 1; n <= 9; ++n) {
      game::setSprite(numbered("Gli#", n), glitterSprite(n));
      components::keepGrainsOn(find(numbered("P#", n)), find("Liq"));
    }
    // Along the table, under the strip of shakers, never across them.
    tweens().jump(find("Mold50"), {0, -1.71f, 0}, 0.6f, 1, 0.8f, false).delay(0.2f);
    game::playAudio("Whoosh");
    platform::GameObject* strip = find("A");
    tweens().moveX(strip, 6.3f, 0.8f);
    tweens().moveX(strip, 0, 0.8f).delay(0.8f).onComplete(bind(&GlitterScene::stripBack));
    components::idleHints(kIdleSteps);
  }

  // The strip is back: the hint shows, then the bottles wake up.
  void stripBack() { game::scaleNow(find("hand"), {0.8f, 0.8f, 0.8f}).onComplete(bind(&GlitterScene::wakeBottles)); }

  // Until now the bottles had no colliders, so none could be picked up
  // while the strip was running.
  void wakeBottles() {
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

// --- a bottle over the mold -----------------------------------------------------------------

namespace {

// Every bottle, "B1" too, needs both ranges of the area: with x alone a
// bottle resting on the strip is already inside and would sprinkle on a
// mere tap. A bottle sprinkles held with its foot just over the mold's top
// (y -0.59), well under the strip where the bottles wait.
constexpr components::Box kOverTheMold{-2.98f, 2.98f, -3.42f, 0.8f};
constexpr components::DragRow<MoldDrag> kRows[] = {
    {.name = "B#", .area = Area::fixed(kOverTheMold), .family = 9, .numberedStep = &MoldDrag::glitterDrop},
};

}  // namespace

components::LineTable<MoldDrag> MoldDrag::glitterPart() { return {.rows = kRows}; }

void MoldDrag::glitterDrop(int bottle) {
  components::acceptDrop(*this, {.reparent = true});
  game::destroy("hand");
  game::destroy("A");
  frame::GameManager::Instance().AddGlitter = bottle;
  platform::GameObject* b = gameObject();
  auto keep = std::static_pointer_cast<MoldDrag>(shared_from_this());
  tweens().move(b, {0.8f, 0.15f, 0}, 0.6f);
  tweens().rotate(b, {0, 0, 80}, 0.6f).onComplete([keep, bottle] { keep->sprinkleGlitter(bottle); });
  tweens().move(b, {1.12f, 0.61f, 0}, 0.6f).delay(0.6f);
}

void MoldDrag::sprinkleGlitter(int bottle) {
  platform::GameObject* b = find(numbered("B#", bottle));
  game::playEffect(numbered("P#", bottle));
  if (b && b->childCount() > 0) game::scaleNow(b->child(0), {0, 0, 0});
  tweens().moveX(b, 8, 0.6f).delay(1).onStart(bind(&MoldDrag::glitterBottleLeaves));
  tweens().scale(find(numbered("Gli#", bottle)), {1, 1, 1}, 0.8f).delay(0.2f);
}

void MoldDrag::glitterBottleLeaves() {
  game::stopParticles(numbered("P#", frame::GameManager::Instance().AddGlitter));
  tweens().punchScale(find("Mold50"), {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.1f);
  game::playEffect("PArt");
  tweens().scale(find("Btn"), {0.8f, 0.8f, 0.8f}, 1).delay(0.1f);
}

SUGARPLUM_COMPONENT(GlitterScene, "GillterADD")

}  // namespace lines::candy
