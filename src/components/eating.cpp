#include "components/eating.h"

#include "frame/game.h"

namespace components {

// The sweet's box on screen: a tap outside it leaves no mark.
constexpr Box kSweet{-3, 3, -3.9f, 3.9f};

void BiteMarks::describe(platform::TypeBuilder<BiteMarks>& t) {
  t.field("xay", &BiteMarks::askedX);
  t.field("yay", &BiteMarks::askedY);
}

void BiteMarks::start() { game::tweens().init(); }

void BiteMarks::bite(float x, float y) {
  askedX = x;
  askedY = y;
  if (!kSweet.containsStrict({x, y, 0})) return;
  if (left_ >= 0.05f && (left_ -= 0.1f) < 0.05f) allGone.fire();
  auto& e = game::engine();
  // The template may be kept inactive, out of the picture.
  if (GameObject* mask = e.findAny("DepthMask")) {
    GameObject* mark = e.instantiate(*mask, {x, y, 0}, game::find("Container"));
    mark->setActive(true);
  }
  game::playAudio("EatSound");
  game::tweens().scale(game::find("ReEat"), {0.7f, 0.7f, 0.7f}, 1).delay(0.5f).ease(platform::Ease::Linear);
  game::tweens().scale(game::find("Back"), {0.8f, 0.8f, 0.8f}, 1).delay(0.5f).ease(platform::Ease::Linear);
}

void BiteInput::onPointerDown() {
  game::logInfo("EatScript Here");
  touchedAt = fingerInWorld();
  lastBiteOnSweet = kSweet.containsStrict(touchedAt);
  marks->bite(touchedAt.x, touchedAt.y);
  game::setCursorVisible(false);
  bitten.fire();
}

void BiteInput::onPointerUp() { game::setCursorVisible(true); }

SUGARPLUM_COMPONENT(BiteMarks, "EatRect")
SUGARPLUM_COMPONENT(BiteInput, "EatScript")

}  // namespace components
