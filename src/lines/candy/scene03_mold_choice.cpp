// Scene 3, candy: mold choice and pouring. A tap on an open mold brings it
// down with the pot of syrup; the pot dragged over it tilts and fills it.
#include "lines/candy/scene03_mold_choice.h"

#include <memory>
#include <string>

#include "components/hints.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/unlocks.h"
#include "lines/candy/candy_drag.h"
#include "lines/candy/candy_look.h"
#include "platform/ads.h"

namespace lines::candy {

using components::Area;
using frame::Chooser;
using frame::GameManager;
using game::find;
using game::tweens;

// --- the mold choice ------------------------------------------------------------------------

namespace {
// The hand drags the pot down into the pouring area.
constexpr platform::Vec3 kPotAtRest{1.2f, 1.7f, 0};
constexpr platform::Vec3 kPourHint{1.2f, 0.5f, 0};

using components::Gesture;
using components::tapWhenOpen;

// An open mold, the pot down over it, Next.
const components::HintStep kIdleSteps[] = {
    tapWhenOpen<Chooser::CandyMold, 1>("Mold1"),
    tapWhenOpen<Chooser::CandyMold, 2>("Mold2"),
    tapWhenOpen<Chooser::CandyMold, 3>("Mold3"),
    {.gesture = Gesture::Glide, .object = "Bowl", .to = kPourHint, .waits = components::takesDrag<PotDrag>},
    {.gesture = Gesture::Pulse, .object = "Button"},
};
}  // namespace

void MoldChoiceScene::describe(platform::TypeBuilder<MoldChoiceScene>& t) {
  describeController(t);
  t.needs({"Mold1", "Mold2", "Mold3", "Bowl", "Button"});
  t.field("Icons", &MoldChoiceScene::locks);
  t.op("Selection", &MoldChoiceScene::choose);
}

void MoldChoiceScene::begin() {
  game::setSprite("Liquid", "Flavor" + std::to_string(flavourChoice()));
  refreshLocks();
  components::idleHints(kIdleSteps);
}

void MoldChoiceScene::refreshLocks() { frame::refreshIcons(Chooser::CandyMold, locks); }

// The number is stored before the lock test, so a locked tap leaves it
// pending for the video; only an open mold brings the pot.
void MoldChoiceScene::choose(int mold) {
  GameManager::Instance().selectmold = mold;
  game::logInfo("Mold" + std::to_string(mold));
  if (mold < 1 || mold > 3) return;
  frame::choose(Chooser::CandyMold, mold, locks, [this, mold] { confirm(mold); }, [this] { showVideo(); });
}

void MoldChoiceScene::confirm(int mold) {
  std::string name = "Mold" + std::to_string(mold);
  platform::GameObject* m = find(name);
  if (!m) return;
  chosen_ = mold;
  game::setButtonEnabled(name, false);
  game::destroy("hand1");
  components::glide("hand", kPotAtRest, kPourHint, 1, 1.1f);
  m->setParent(find("Tabletop"));
  game::destroy("A");
  game::playAudio("Pick");
  tweens().jump(m, {0, -1.68f, 0}, 1, 1, 0.5f, false);
  tweens().scale(m, {1, 1, 1}, 1).ease(platform::Ease::InElastic).onComplete(bind(&MoldChoiceScene::moldLanded));
  tweens()
      .moveX(find("Bowl"), 1.13f, 0.8f)
      .delay(0.3f)
      .ease(platform::Ease::OutBounce)
      .onStart([] { game::playAudio("Whoosh"); });
}

void MoldChoiceScene::moldLanded() { game::playEffect("par3"); }

int chosenMold() {
  platform::GameObject* cam = find("Main Camera");
  auto* c = cam ? cam->get<MoldChoiceScene>() : nullptr;
  return c ? c->chosenMold() : 0;
}

void MoldChoiceScene::showVideo() {
  auto self = std::static_pointer_cast<MoldChoiceScene>(shared_from_this());
  frame::showRewardedVideo([self](int result) { self->videoEnded(result); });
}

// A finished video opens the mold and chooses it: one tap asked for it.
void MoldChoiceScene::videoEnded(int result) {
  int mold = GameManager::Instance().selectmold;
  bool opened = frame::handleShowResult(result, Chooser::CandyMold, mold, [this] {
    refreshLocks();
    game::playEffect("UnlockSound");
  });
  if (opened)
    choose(mold);
  else
    game::playAudio("LockSound");
}

// --- pouring --------------------------------------------------------------------------------

namespace {

// The pot pours only over a mold chosen in this visit.
bool overChosenMold(const platform::GameObject&, int) { return chosenMold() != 0; }

constexpr components::DragRow<PotDrag> kRows[] = {
    {.name = "Bowl", .area = Area::fixed(kWorkingArea), .step = &PotDrag::tiltPot, .when = overChosenMold},
};

}  // namespace

components::LineTable<PotDrag> PotDrag::pouringPart() { return {.rows = kRows}; }

void PotDrag::tiltPot() {
  components::acceptDrop(*this, {});
  game::destroy("hand");
  platform::GameObject* pot = gameObject();
  tweens().move(pot, {0.8f, 0.15f, 0}, 0.6f);
  tweens().rotate(pot, {0, 0, 70}, 0.6f).onComplete(bind(&PotDrag::fillMold));
  tweens().move(pot, {1.12f, 0.61f, 0}, 0.6f).delay(0.6f);
}

// Only a mold that is really open is ever filled, even if something else
// set the mold after the choice. A scene started on its own pours flavour 1.
void PotDrag::fillMold() {
  int mold = GameManager::Instance().selectmold;
  if (mold < 1 || mold > 3 || !frame::isOpen(frame::Chooser::CandyMold, mold)) return;
  std::string liquid = "Liq" + std::to_string(mold);
  tweens().scale(find(liquid), {1, 1, 1}, 1).ease(platform::Ease::Linear);
  game::setSprite(liquid, syrupSprite());
  std::string part = "Part" + std::to_string(flavourChoice());
  game::playParticles(part);
  game::playAudio(part);
  tweens().moveX(find("Bowl"), 8, 0.6f).delay(1).onStart(bind(&PotDrag::potLeaves));
}

void PotDrag::potLeaves() {
  game::stopParticles("Part" + std::to_string(flavourChoice()));
  tweens().punchScale(find("Bowl"), {0.1f, 0.1f, 0.1f}, 0.1f, 1, 2);
  tweens().scale(find("Button"), {0.8f, 0.8f, 0.8f}, 1).delay(0.1f);
  game::playEffect("ParGli");
}

SUGARPLUM_COMPONENT(MoldChoiceScene, "ScriptSlection")

}  // namespace lines::candy
