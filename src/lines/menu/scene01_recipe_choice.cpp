#include "lines/menu/scene01_recipe_choice.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "components/hints.h"
#include "frame/background_music.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/unlocks.h"

namespace lines::menu {

using frame::Chooser;
using frame::GameManager;

namespace {

constexpr float kCardSpacing = 14;
constexpr float kLastCardX = -2 * kCardSpacing;
constexpr float kChoiceVolume = 0.3f;

// The first scene of each recipe, by Selectmenuthings.
constexpr struct {
  int recipe, scene;
} kFirstScene[] = {{1, 2}, {2, 8}, {3, 12}};

// Next once a recipe is chosen, else a tap on the card in view (once the
// preview is over).
std::optional<components::HintStep> idleStep() {
  using components::Gesture;
  if (game::GameObject* n = game::find("Next"); n && n->localScale().x > 0)
    return components::HintStep{.gesture = Gesture::Pulse, .object = "Next"};
  if (game::GameObject* cam = game::find("Main Camera"))
    if (auto* c = cam->get<RecipeChoiceScene>(); c && c->touring()) return std::nullopt;
  for (const char* card : {"Card1", "Card2", "Card3"}) {
    game::GameObject* c = game::find(card);
    auto* b = c ? c->get<platform::Button>() : nullptr;
    if (b && b->interactable && std::abs(c->position().x) < 1)
      return components::HintStep{.gesture = Gesture::Tap, .object = card};
  }
  return std::nullopt;
}

}  // namespace

void RecipeChoiceScene::describe(platform::TypeBuilder<RecipeChoiceScene>& t) {
  t.field("Menus", &RecipeChoiceScene::locks);
  // The cards wake up with the strip, and the arrows page to the other two.
  t.needs({"Selectionbg", "Btn", "Btn1", "Next"});
  t.op("Selection", &RecipeChoiceScene::choose);
  t.op("F", &RecipeChoiceScene::pageForward);
  t.op("B", &RecipeChoiceScene::pageBack);
  t.op("next", &RecipeChoiceScene::next);
}

// The strip stops at each card on its way to the last and slides home, as a
// preview. A child who knows what to pick need not sit through it: the
// cards and arrows take taps from the start.
void RecipeChoiceScene::begin() {
  wakeCards();
  if (game::GameObject* strip = game::find("Selectionbg")) {
    auto& tw = game::tweens();
    constexpr auto kHop = game::Ease::InOutQuad;
    touring_ = true;
    tour_ = {
        tw.moveX(strip, -kCardSpacing, 0.5f).ease(kHop),
        tw.moveX(strip, kLastCardX, 0.5f).delay(0.75f).ease(kHop),
        tw.moveX(strip, 0, 0.8f).delay(1.5f).ease(kHop).onComplete(bind(&RecipeChoiceScene::tourDone)),
    };
  }
  if (auto* m = frame::music()) m->volume = kChoiceVolume;
  refreshLocks();
  components::idleHints(idleStep);
}

void RecipeChoiceScene::tourDone() {
  touring_ = false;
  tour_.clear();
}

// A touch during the preview ends it where it is.
void RecipeChoiceScene::stopTour() {
  for (platform::Tween& t : tour_) t.kill();
  tour_.clear();
  touring_ = false;
}

// Onto the card nearest, so that paging goes on from whole stops.
void RecipeChoiceScene::settle() {
  stopTour();
  game::GameObject* strip = game::find("Selectionbg");
  if (!strip) return;
  float x = std::round(strip->position().x / kCardSpacing) * kCardSpacing;
  strip->setPosition({std::clamp(x, kLastCardX, 0.f), 0, 0});
}

void RecipeChoiceScene::wakeCards() {
  if (game::GameObject* strip = game::find("Selectionbg"))
    for (auto& card : strip->children())
      if (auto* b = card->get<platform::Button>()) b->interactable = true;
  game::setButtonEnabled("Btn", true);
  game::setButtonEnabled("Btn1", true);
}

void RecipeChoiceScene::refreshLocks() { frame::refreshIcons(Chooser::Recipe, locks); }

// Positions reached here are whole multiples of the spacing, so the exact
// comparison holds.
void RecipeChoiceScene::page(float wrapAt, float wrapTo, float step) {
  game::GameObject* strip = game::find("Selectionbg");
  if (!strip) return;
  if (strip->position().x == wrapAt) {
    game::logInfo("Called");
    strip->setPosition({wrapTo, 0, 0});
  }
  strip->setPosition({strip->position().x + step, 0, 0});
}

void RecipeChoiceScene::pageForward() {
  settle();
  page(kLastCardX, kCardSpacing, -kCardSpacing);
}

void RecipeChoiceScene::pageBack() {
  settle();
  page(0, kLastCardX - kCardSpacing, kCardSpacing);
}

// A card tapped while the strip moves glides home before it is chosen.
void RecipeChoiceScene::choose(int recipe) {
  if (game::GameObject* strip = game::find("Selectionbg"); strip && !tour_.empty() && recipe >= 1 && recipe <= 3) {
    stopTour();
    tour_ = {game::tweens().moveX(strip, -kCardSpacing * float(recipe - 1), 0.3f).onComplete(
        bind(&RecipeChoiceScene::tourDone))};
  }
  GameManager::Instance().Selectmenuthings = recipe;
  frame::choose(Chooser::Recipe, recipe, locks, [this] { confirm(); }, [this] { showVideo(); });
}

void RecipeChoiceScene::confirm() {
  game::playParticles("par4");
  if (game::GameObject* next = game::find("Next"))
    game::tweens().scale(next, {0.8f, 0.8f, 0.8f}, 1).delay(1).ease(game::Ease::Linear);
}

void RecipeChoiceScene::showVideo() {
  auto self = std::static_pointer_cast<RecipeChoiceScene>(shared_from_this());
  frame::showRewardedVideo([self](int result) { self->videoEnded(result); });
}

// A finished video opens the card and chooses it: one tap asked for it.
void RecipeChoiceScene::videoEnded(int result) {
  int recipe = GameManager::Instance().Selectmenuthings;
  if (frame::handleShowResult(result, Chooser::Recipe, recipe, [this] { refreshLocks(); })) choose(recipe);
}

// The choice is stored before its lock is tested, so a tap on a locked card
// leaves it pending: Next starts only a recipe that is open.
void RecipeChoiceScene::next() {
  int recipe = GameManager::Instance().Selectmenuthings;
  if (!frame::isOpen(Chooser::Recipe, recipe)) return;
  for (auto& f : kFirstScene)
    if (f.recipe == recipe) game::loadScene(f.scene);
}

SUGARPLUM_COMPONENT(RecipeChoiceScene, "Script1Selection")

}  // namespace lines::menu
