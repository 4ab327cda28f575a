/*
 * Takes a tap on a mold through the unlock test and, if the mold is open, sets it on the table and
 * slides the pot in. A locked mold leads to a video instead, and its result only refreshes the
 * locks, so choosing takes another tap. Two numbers are kept apart: selectmold in the game manager
 * is the last mold tapped, while chosen_ changes only when an open mold is confirmed.
 */
#include "lines/candy/script_slection.h"

#include <memory>
#include <string>

#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/unlocks.h"
#include "components/hints.h"
#include "lines/candy/candy_look.h"
#include "lines/candy/drag50.h"
#include "platform/ads.h"

namespace lines::candy {

using frame::Chooser;
using frame::GameManager;
using game::find;
using game::tweens;

namespace {
// The hand drags the pot down into the pouring area.
constexpr platform::Vec3 kPotAtRest{1.2f, 1.7f, 0};
// Straight below the resting point by 1.2 units, and shared by the hand and the idle hint so both
// show the same drag.
constexpr platform::Vec3 kPourHint{1.2f, 0.5f, 0};

using components::Gesture;
using components::tapWhenOpen;

// An open mold, the pot down over it, Next.
const components::HintStep kIdleSteps[] = {
    tapWhenOpen<Chooser::CandyMold, 1>("Mold1"),
    tapWhenOpen<Chooser::CandyMold, 2>("Mold2"),
    tapWhenOpen<Chooser::CandyMold, 3>("Mold3"),
    {.gesture = Gesture::Glide, .object = "Bowl", .to = kPourHint, .waits = components::takesDrag<Drag50>},
    {.gesture = Gesture::Pulse, .object = "Button"},
};
}  // namespace

void ScriptSlection::describe(platform::TypeBuilder<ScriptSlection>& t) {
  describeController(t);
  t.needs({"Mold1", "Mold2", "Mold3", "Bowl", "Button"});
  t.field("Icons", &ScriptSlection::Icons);
  t.op("Selection", &ScriptSlection::Selection);
}

void ScriptSlection::begin() {
  game::setSprite("Liquid", "Flavor" + std::to_string(flavourChoice()));
  removeIcon();
  components::idleHints(kIdleSteps);
}

void ScriptSlection::removeIcon() { frame::refreshIcons(Chooser::CandyMold, Icons); }

// The number is stored before the lock test, so a locked tap leaves it
// pending for the video; only an open mold brings the pot.
void ScriptSlection::Selection(int select) {
  GameManager::Instance().selectmold = select;
  game::logInfo("Mold" + std::to_string(select));
  if (select < 1 || select > 3) return;
  frame::ChooseOutcome out = frame::choose(
      Chooser::CandyMold, select, [this, select] { confirm(select); }, [this] { ShowRewardedVideo(); });
  if (out == frame::ChooseOutcome::Offline) game::playAudio("LockSound");
}

void ScriptSlection::confirm(int mold) {
  std::string name = "Mold" + std::to_string(mold);
  platform::GameObject* m = find(name);
  if (!m) return;
  chosen_ = mold;
  // With its button off, the placed mold cannot be tapped again and restart the moves below.
  game::setButtonEnabled(name, false);
  game::destroy("hand1");
  components::glide("hand", kPotAtRest, kPourHint, 1, 2);
  // The mold changes parent before "A" is destroyed, so it survives even if it sat beneath it.
  m->setParent(find("Tabletop"));
  game::destroy("A");
  game::playAudio("Pick");
  tweens().jump(m, {0, -1.68f, 0}, 1, 1, 0.5f, false);
  tweens().scale(m, {1, 1, 1}, 1).ease(platform::Ease::InElastic).onComplete(bind(&ScriptSlection::TPart));
  // The pot waits one second, the length of the mold's scaling, and its sound plays from onStart
  // so that it matches the move and not the tap.
  tweens()
      .moveX(find("Bowl"), 1.13f, 1)
      .delay(1)
      .ease(platform::Ease::OutBounce)
      .onStart([] { game::playAudio("Whoosh"); });
}

void ScriptSlection::TPart() { game::playEffect("par3"); }

// A missing camera or controller also gives 0, the same answer as no choice yet.
int chosenMold() {
  platform::GameObject* cam = find("Main Camera");
  auto* c = cam ? cam->get<ScriptSlection>() : nullptr;
  return c ? c->chosenMold() : 0;
}

void ScriptSlection::ShowRewardedVideo() {
  // The callback holds this shared pointer, so the controller object still exists when the video
  // reports back.
  auto self = std::static_pointer_cast<ScriptSlection>(shared_from_this());
  frame::showRewardedVideo([self](int result) { self->HandleShowResult(result); });
}

// A finished video opens the mold; the child taps it again to choose it.
void ScriptSlection::HandleShowResult(int result) {
  // The mold number is read when the result arrives: a tap on locked mold 2 stores 2, and that
  // must still be there when the video ends.
  frame::handleShowResult(result, Chooser::CandyMold, GameManager::Instance().selectmold, [this] {
    removeIcon();
    game::playEffect("UnlockSound");
  });
  if (result != int(platform::ShowResult::Finished)) game::playAudio("LockSound");
}

SUGARPLUM_COMPONENT(ScriptSlection, "ScriptSlection")

}  // namespace lines::candy
