#include "lines/donut/scene11_decorating.h"

#include <array>
#include <memory>
#include <string>

#include "components/plain_drag.h"
#include "components/hints.h"
#include "components/landing.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/unlocks.h"
#include "lines/donut/donut_drag.h"

namespace lines::donut {

using frame::Chooser;
using frame::GameManager;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {

using components::Gesture;
using components::HintStep;

// A part of the decoration not done yet, whose button takes taps.
template <bool GameManager::*Done>
bool lacks(const platform::GameObject& o) {
  return !(GameManager::Instance().*Done) && components::takesTap(o);
}

// An open item of a part not done yet.
template <bool GameManager::*Done, Chooser C, int N>
bool offersFor(const platform::GameObject& o) {
  return lacks<Done>(o) && components::offers<C, N>(o);
}

// Served (the panels are gone) and not bitten yet.
bool waitsForABite(const platform::GameObject&) {
  platform::GameObject* bites = find("Container");
  return !find("Canvas") && bites && bites->childCount() == 0;
}

// Candies, icing, glitter, each from its panel (an item is in view only
// while its panel is open, else the panel's button), the glitter bottle
// over the donut, serve; then a first bite.
constexpr HintStep kIdleSteps[] = {
    {.gesture = Gesture::Tap, .object = "CandyItem2", .waits = offersFor<&GameManager::A, Chooser::DonutCandy, 2>},
    {.gesture = Gesture::Tap, .object = "Candy", .waits = lacks<&GameManager::A>},
    {.gesture = Gesture::Tap, .object = "IcingItem2", .waits = offersFor<&GameManager::B, Chooser::Icing, 2>},
    {.gesture = Gesture::Tap, .object = "Ice", .waits = lacks<&GameManager::B>},
    {.gesture = Gesture::Tap, .object = "GlitterItem2", .waits = offersFor<&GameManager::C, Chooser::DonutGlitter, 2>},
    {.gesture = Gesture::Tap, .object = "Gliterry", .waits = lacks<&GameManager::C>},
    {.gesture = Gesture::Glide, .object = "Bottle", .target = "Donut50", .waits = components::takesDrag<DonutDrag>},
    {.gesture = Gesture::Pulse, .object = "Button"},
    {.gesture = Gesture::Tap, .object = "Donut50", .waits = waitsForABite},
};

// The glitter layer kept to the donut's ring, out of its hole.
std::string glitterOnTheDonut(const std::string& n) { return "glitter-" + n + "-donut"; }

// Where the glitter bottle comes to rest: its body wholly on the screen.
constexpr float kBottleRestX = 2.3f;

}  // namespace

// --- the controller ----------------------------------------------------------------------

void DecoratingScene::describe(platform::TypeBuilder<DecoratingScene>& t) {
  describeFinalScene(t);
  t.needs({"Bottle", "Donut50", "Button", "Bg", "DepthMask", "Container", "Home", "Reply"});
  t.field("toippingss", &DecoratingScene::panels);
  t.field("iconsG", &DecoratingScene::glitterLocks);
  t.op("GlitterSS", &DecoratingScene::chooseGlitter);
  t.op("candy", &DecoratingScene::showCandyPanel);
  t.op("ice", &DecoratingScene::showIcingPanel);
  t.op("Gliter", &DecoratingScene::showGlitterPanel);
}

void DecoratingScene::begin() {
  refreshGlitterLocks();
  for (int n = 1; n <= 9; ++n) components::keepGrainsOn(find("P" + std::to_string(n)), find("Donut50"));
  components::showHand("hand2", 0.8f, 1);
  components::idleHints(kIdleSteps);
}

// The hint at the candies goes once anything is on the donut, the hint
// to eat with the first bite.
void DecoratingScene::update() {
  SceneController::update();
  const GameManager& g = GameManager::Instance();
  if ((g.A || g.B || g.C) && find("hand2")) game::destroy("hand2");
  platform::GameObject* bites = find("Container");
  if (bites && !bites->children().empty() && find("hand11")) game::destroy("hand11");
}

void DecoratingScene::refreshGlitterLocks() { frame::refreshIcons(Chooser::DonutGlitter, glitterLocks); }

SUGARPLUM_COMPONENT(DecoratingScene, "Script5")

// --- the panels ---------------------------------------------------------------------------

void DecoratingScene::showCandyPanel() { showPanel(0); }
void DecoratingScene::showIcingPanel() { showPanel(1); }
void DecoratingScene::showGlitterPanel() { showPanel(2); }

void DecoratingScene::showPanel(size_t shown) {
  for (size_t i = 0; i < panels.size() && i < 3; ++i)
    if (platform::GameObject* p = panels[i].get()) p->setActive(i == shown);
}

// --- choosing a glitter -------------------------------------------------------------------

void DecoratingScene::chooseGlitter(int glitter) {
  GameManager::Instance().Gliterss = glitter;
  if (glitter < 1 || glitter > 9) return;
  frame::choose(
      Chooser::DonutGlitter, glitter, glitterLocks, [&] { applyGlitter(glitter); },
      [this, glitter] { showVideo(glitter); });
}

// A finished video opens the glitter and chooses it: one tap asked for it.
void DecoratingScene::showVideo(int glitter) {
  auto self = std::static_pointer_cast<DecoratingScene>(shared_from_this());
  frame::showRewardedVideo([self, glitter](int result) {
    if (frame::handleShowResult(result, Chooser::DonutGlitter, glitter, [&] { self->refreshGlitterLocks(); }))
      self->chooseGlitter(glitter);
  });
}

void DecoratingScene::applyGlitter(int n) {
  if (panels.size() > 2)
    if (platform::GameObject* panel = panels[2].get()) panel->setActive(false);
  game::destroy("Gliterry");
  game::playAudio("11");
  components::showHand("hand1", 0.7f, 1);
  tweens().moveX(find("Bottle"), kBottleRestX, 0.8f).delay(0.2f).ease(game::Ease::Linear);
  const std::string s = std::to_string(n);
  // The bottle's second child is its body, the third its top.
  if (platform::GameObject* bottle = find("Bottle"); bottle && bottle->children().size() > 2) {
    if (auto* body = bottle->children()[1]->get<platform::SpriteRenderer>()) body->setSprite("glitter-bottle-" + s);
    if (auto* top = bottle->children()[2]->get<platform::SpriteRenderer>()) top->setSprite("glitter-bottle-top-" + s);
  }
  game::setSprite("Gli", glitterOnTheDonut(s));
}

// --- the drag script's part: the glitter bottle over the donut ------------------------------

namespace {

// Over the donut, or held just over its top; the bottle waits beside it.
constexpr components::DragRow<DonutDrag> kRows[] = {
    {.name = "Bottle", .area = components::Area::of("Donut50").above(1.0f), .step = &DonutDrag::pourGlitter},
};
const DonutDrag::Part kPart{.rows = kRows};

// The bottle shakes its glitter out along these points, as long as it falls.
constexpr std::array<Vec3, 4> kShake{{{0.476f, 0.668f, 0}, {-0.215f, 1.704f, 0}, {0.388f, 2.884f, 0}, {1.958f, 2.521f, 0}}};
constexpr float kShakeEvery = 0.45f;

}  // namespace

const DonutDrag::Part& DonutDrag::decoratingPart() { return kPart; }

void DonutDrag::pourGlitter() {
  components::acceptDrop(*this, {});
  tweens().rotate(find("Bottle"), {0, 0, 80}, 0.4f).delay(0.1f).onComplete(bind(&DonutDrag::uncapAndShake));
  game::destroy("hand1");
}

// The glitter falls on: with candies and icing on too, Next comes while the
// bottle still shakes.
void DonutDrag::uncapAndShake() {
  GameManager& g = GameManager::Instance();
  g.C = true;
  const std::string n = std::to_string(g.Gliterss);
  game::scaleNow(find("Cap"), {0, 0, 0});
  game::setSprite("Gli", glitterOnTheDonut(n));
  tweens().fade(find("Gli"), 1, 1.6f).delay(0.2f);
  game::playEffect("P" + n);
  platform::GameObject* bottle = find("Bottle");
  for (size_t i = 0; i < kShake.size(); ++i) {
    platform::Tween t = tweens().move(bottle, kShake[i], 0.4f).delay(kShakeEvery * float(i));
    if (i + 1 == kShake.size()) t.onComplete(bind(&DonutDrag::bottleLeaves));
  }
  if (!(g.A && g.B)) return;
  game::logInfo("DOne Sprite");
  tweens().scale(find("Button"), {0.8f, 0.8f, 1}, 0.6f).delay(0.5f).ease(platform::Ease::OutBounce);
}

void DonutDrag::bottleLeaves() { tweens().moveX(find("Bottle"), 8, 0.7f); }

// --- serving: the eating view and the end screen -------------------------------------------

void DecoratingScene::next() {
  for (const char* n : {"Canvas", "Gliterry", "Candy", "Ice", "Button"}) game::destroy(n);
  auto& e = game::engine();
  if (platform::GameObject* bg = find("Bg")) {
    e.addComponent(bg, "EatRect");
    e.addComponent(bg, "EatScript");
    e.addComponent(bg, "AlbumCamera");
  }
  // The decorations stay where they are, and taps on them reach the donut.
  if (platform::GameObject* parent = find("ToppingParent"))
    for (auto& child : parent->children()) {
      child->removeComponent<components::PlainDrag>();
      child->removeComponent<platform::BoxCollider>();
    }
  tweens().moveY(find("Text"), 4.09f, 1.5f).delay(0.3f).ease(game::Ease::OutBounce);
  for (const char* n : {"Home", "Reply", "Rate"})
    tweens().moveY(find(n), 2.86f, 1.5f).delay(0.6f).ease(game::Ease::OutBounce);
  game::playEffect("TP");
  components::showHand("hand11", 0.8f, 2.1f);
}

}  // namespace lines::donut
