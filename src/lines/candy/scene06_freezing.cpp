// Scene 6, candy: freezing. The candy as it was made waits on the table,
// the freezer drops in and grows, and the hint points the mold into it; the
// mold dragged into the freezer goes through the shared freezer step, and
// inside the syrup sets and the candy drops out.
#include "components/freezer.h"
#include "components/hints.h"
#include "frame/game.h"
#include "frame/scene_controller.h"
#include "lines/candy/candy_drag.h"
#include "lines/candy/candy_look.h"

namespace lines::candy {

using game::find;
using game::tweens;

// --- the freezer arrives --------------------------------------------------------------------

namespace {

using components::Gesture;

// The mold into the freezer, then Next.
constexpr components::HintStep kIdleSteps[] = {
    {.gesture = Gesture::Glide, .object = "Mold", .target = "Freezer", .waits = components::takesDrag<MoldDrag>},
    {.gesture = Gesture::Pulse, .object = "Btn"},
};

}  // namespace

class FreezingScene : public frame::SceneController<FreezingScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<FreezingScene>& t) {
    describeController(t);
    t.needs({"Freezer", "Mold", "Door", "Dot", "Btn"});
  }

  void begin() {
    game::setSprite("Mold", moldSprite());
    game::setSprite("Liq", syrupSprite());
    game::setSprite("Gli", glitterSprite());
    game::setSprite("Stick", stickSprite());
    game::setSprite("Frost", frostSprite());
    platform::GameObject* freezer = find("Freezer");
    tweens().jump(freezer, {0, 1.13f, 0}, 1, 1, 0.8f, false).delay(0.2f);
    tweens()
        .scale(freezer, {1, 1, 1}, 0.8f)
        .delay(0.5f)
        .ease(game::Ease::InElastic)
        .onComplete(bind(&FreezingScene::showHint));
    components::idleHints(kIdleSteps);
  }

  void showHint() { game::scaleNow(find("hand1"), {1, 1, 1}); }
};

// --- the mold in the freezer ----------------------------------------------------------------

namespace {

constexpr components::DragRow<MoldDrag> kRows[] = {
    {.name = "Mold", .area = components::Area::fixed(components::kFreezerBand), .step = &MoldDrag::intoFreezer},
};

}  // namespace

components::LineTable<MoldDrag> MoldDrag::freezingPart() { return {.rows = kRows}; }

void MoldDrag::intoFreezer() {
  components::freezerDrop(*this, &MoldDrag::doorShut);
  game::playParticles("10");  // a puff of cold as it goes in
}

void MoldDrag::doorShut() { components::freezerRun(*this, &MoldDrag::frozen); }

void MoldDrag::frozen() {
  game::destroy("Liq");
  components::freezerOpen("Btn");
  game::setSprite("Liqnew", syrupSprite());
  game::scaleNow(find("Liqnew"), {1, 1, 1});
  // The same syrup, set: a frosty sheen shows that it froze.
  tweens().scale(find("Frost"), {1, 1, 1}, 0.5f).ease(game::Ease::OutBack);
  platform::GameObject* mold = find("Mold");
  tweens().moveY(mold, -2.21f, 0.8f).delay(0.2f).ease(game::Ease::OutBounce);
  // It went in squashed into the freezer's depth; it comes out whole.
  tweens().scale(mold, {1, 1, 1}, 0.8f).delay(0.2f).ease(game::Ease::OutBounce);
}

SUGARPLUM_COMPONENT(FreezingScene, "ScriptFreezing")

}  // namespace lines::candy
