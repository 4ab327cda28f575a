// Scene 13, gummy: mold choice.
#include "lines/gummy/scene13_mold_choice.h"

#include <memory>
#include <string>

#include "components/drag_frame.h"
#include "components/hints.h"
#include "components/swipe_pager.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/unlocks.h"

namespace lines::gummy {

using frame::Chooser;
using game::find;
using game::tweens;

namespace {

using components::tapWhenOpen;

// An open mold in view, then Next.
constexpr components::HintStep kIdleSteps[] = {
    tapWhenOpen<Chooser::GummyMold, 1>("Mold1"), tapWhenOpen<Chooser::GummyMold, 2>("Mold2"),
    tapWhenOpen<Chooser::GummyMold, 3>("Mold3"), tapWhenOpen<Chooser::GummyMold, 4>("Mold4"),
    {.gesture = components::Gesture::Pulse, .object = "Btn"},
};

}  // namespace

void GummyMoldChoiceScene::describe(platform::TypeBuilder<GummyMoldChoiceScene>& t) {
  describeController(t);
  t.needs({"A", "Mold1", "Mold2", "Mold3", "Mold4", "Btn"});
  t.field("iconss", &GummyMoldChoiceScene::locks);
  t.op("MoldSelect", &GummyMoldChoiceScene::choose);
}

// The strip slides left to show its further molds and comes back; the
// molds take taps all the while, a swipe only once the strip is back.
void GummyMoldChoiceScene::begin() {
  platform::GameObject* strip = find("A");
  tweens().moveX(strip, -3.3f, 0.8f).delay(0.2f);
  tweens().moveX(strip, 0, 0.8f).delay(1.1f).onComplete(bind(&GummyMoldChoiceScene::wakeStrip));
  for (int m = 1; m <= 4; ++m) game::setButtonEnabled("Mold" + std::to_string(m), true);
  refreshLocks();
  components::idleHints(kIdleSteps);
}

void GummyMoldChoiceScene::wakeStrip() {
  if (platform::GameObject* strip = find("A"))
    if (auto* pager = strip->get<components::GummyMoldPager>()) pager->setEnabled(true);
  game::playAudio("StripSound");
  components::showHand("hand", 0.7f);
}

void GummyMoldChoiceScene::refreshLocks() { frame::refreshIcons(Chooser::GummyMold, locks); }

void GummyMoldChoiceScene::choose(int mold) {
  // Once a mold is chosen the others are gone with the strip; a second
  // tap on the chosen one changes nothing.
  if (chosen_) return;
  frame::GameManager::Instance().Gummymold = mold;
  frame::choose(Chooser::GummyMold, mold, locks, [this, mold] { select(mold); }, [this, mold] { showVideo(mold); });
}

void GummyMoldChoiceScene::showVideo(int mold) {
  auto self = std::static_pointer_cast<GummyMoldChoiceScene>(shared_from_this());
  frame::showRewardedVideo([self, mold](int result) { self->videoEnded(mold, result); });
}

void GummyMoldChoiceScene::videoEnded(int mold, int result) {
  bool opened = frame::handleShowResult(result, Chooser::GummyMold, mold, [this] {
    refreshLocks();
    game::playAudio("Unlock");
  });
  if (opened) choose(mold);
}

void GummyMoldChoiceScene::select(int m) {
  chosen_ = true;
  const std::string name = "Mold" + std::to_string(m);
  platform::GameObject* mold = find(name);
  if (!mold) return;
  mold->setParent(find("Tabletop"));
  game::setButtonEnabled(name, false);
  game::destroy("A");
  game::destroy("Hint");
  game::playAudio("Pick");
  tweens().jump(mold, {0, -1.7f, 1}, 1, 1, 0.5f, false).delay(0.1f);
  tweens()
      .scale(mold, {1, 1, 1}, 0.7f)
      .delay(0.1f)
      .ease(game::Ease::InElastic)
      .onComplete(bind(&GummyMoldChoiceScene::moldLanded));
  tweens().scale(find("Btn"), {0.8f, 0.8f, 0}, 0.8f).delay(0.6f);
}

void GummyMoldChoiceScene::moldLanded() { game::playEffect("par3"); }

SUGARPLUM_COMPONENT(GummyMoldChoiceScene, "ScriptSeleGumy")

}  // namespace lines::gummy
