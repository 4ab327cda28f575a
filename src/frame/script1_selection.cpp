#include "frame/script1_selection.h"

#include <cmath>
#include <memory>
#include <optional>

#include "components/hints.h"
#include "frame/bgs.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/unlocks.h"

namespace frame {

namespace {

constexpr float kCardSpacing = 14;
constexpr float kLastCardX = -2 * kCardSpacing;
constexpr float kChoiceVolume = 0.3f;

// The first scene of each recipe, by Selectmenuthings.
constexpr struct {
  int recipe, scene;
} kFirstScene[] = {{1, 2}, {2, 8}, {3, 12}};

// Next once a recipe is chosen, else a tap on the card in view (once the
// cards take taps).
std::optional<components::HintStep> idleStep() {
  using components::Gesture;
  if (game::GameObject* n = game::find("Next"); n && n->localScale().x > 0)
    return components::HintStep{.gesture = Gesture::Pulse, .object = "Next"};
  for (const char* card : {"Card1", "Card2", "Card3"}) {
    game::GameObject* c = game::find(card);
    auto* b = c ? c->get<platform::Button>() : nullptr;
    if (b && b->interactable && std::abs(c->position().x) < 1)
      return components::HintStep{.gesture = Gesture::Tap, .object = card};
  }
  return std::nullopt;
}

}  // namespace

void Script1Selection::describe(platform::TypeBuilder<Script1Selection>& t) {
  t.field("Menus", &Script1Selection::Menus);
  // The cards wake up with the strip, and the arrows page to the other two.
  t.needs({"Selectionbg", "Btn", "Btn1", "Next"});
  t.op("Selection", &Script1Selection::Selection);
  t.op("F", &Script1Selection::F);
  t.op("B", &Script1Selection::B);
  t.op("next", &Script1Selection::next);
  t.op("Flavors", &Script1Selection::Flavors);
  t.op("removeicons", &Script1Selection::removeicons);
  t.op("ShowRewardedVideo", &Script1Selection::ShowRewardedVideo);
  t.op("HandleShowResult", &Script1Selection::HandleShowResult);
}

// The strip slides to the last card and back once as a preview; the cards
// and arrows wake up when it is home.
void Script1Selection::begin() {
  if (game::GameObject* strip = game::find("Selectionbg")) {
    game::tweens().moveX(strip, kLastCardX, 2);
    game::tweens().moveX(strip, 0, 2).delay(2).onComplete(bind(&Script1Selection::Flavors));
  }
  if (auto* m = music()) m->volume = kChoiceVolume;
  removeicons();
  components::idleHints(idleStep);
}

void Script1Selection::Flavors() {
  if (game::GameObject* strip = game::find("Selectionbg"))
    for (auto& card : strip->children())
      if (auto* b = card->get<platform::Button>()) b->interactable = true;
  game::setButtonEnabled("Btn", true);
  game::setButtonEnabled("Btn1", true);
}

void Script1Selection::removeicons() { refreshIcons(Chooser::Recipe, Menus); }

// Positions reached here are whole multiples of the spacing, so the exact
// comparison holds.
void Script1Selection::page(float wrapAt, float wrapTo, float step) {
  game::GameObject* strip = game::find("Selectionbg");
  if (!strip) return;
  if (strip->position().x == wrapAt) {
    game::logInfo("Called");
    strip->setPosition({wrapTo, 0, 0});
  }
  strip->setPosition({strip->position().x + step, 0, 0});
}

void Script1Selection::F() { page(kLastCardX, kCardSpacing, -kCardSpacing); }

void Script1Selection::B() { page(0, kLastCardX - kCardSpacing, kCardSpacing); }

void Script1Selection::Selection(int Select) {
  GameManager::Instance().Selectmenuthings = Select;
  choose(Chooser::Recipe, Select, [this] { confirm(); }, [this] { ShowRewardedVideo(); });
}

void Script1Selection::confirm() {
  game::playParticles("par4");
  if (game::GameObject* next = game::find("Next"))
    game::tweens().scale(next, {0.8f, 0.8f, 0.8f}, 1).delay(1).ease(game::Ease::Linear);
}

void Script1Selection::ShowRewardedVideo() {
  auto self = std::static_pointer_cast<Script1Selection>(shared_from_this());
  showRewardedVideo([self](int result) { self->HandleShowResult(result); });
}

// A finished video opens the card; the player taps it again to choose it.
void Script1Selection::HandleShowResult(int result) {
  handleShowResult(result, Chooser::Recipe, GameManager::Instance().Selectmenuthings, [this] { removeicons(); });
}

// The choice is stored before its lock is tested, so a tap on a locked card
// leaves it pending: Next starts only a recipe that is open.
void Script1Selection::next() {
  int recipe = GameManager::Instance().Selectmenuthings;
  if (!isOpen(Chooser::Recipe, recipe)) return;
  for (auto& f : kFirstScene)
    if (f.recipe == recipe) game::loadScene(f.scene);
}

SUGARPLUM_COMPONENT(Script1Selection, "Script1Selection")

}  // namespace frame
