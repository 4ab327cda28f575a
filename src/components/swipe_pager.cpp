#include "components/swipe_pager.h"

#include "frame/game.h"

namespace components {

void SwipePager::start() {
  game::tweens().init();
  movingRight = movingLeft = false;
}

// Only the sign of the swipe's x counts; there is no minimum length.
void SwipePager::followSwipes() {
  auto& e = game::engine();
  auto& in = e.input;
  // A press that went down while the pager slept is not its swipe: a child
  // still stirring when the strip wakes would page it on letting go.
  if (lastFrame_ != e.frameCount() - 1) pressHere_ = false;
  lastFrame_ = e.frameCount();
  if (in.pointerDown()) {
    pressHere_ = !in.captured();
    if (pressHere_) pressedAt = in.pointerPosition();
  }
  if (!in.pointerUp()) return;
  // A swipe the system took over (its own edge swipe) pages nothing.
  bool mine = pressHere_ && !in.captured() && !in.pointerCancelled();
  pressHere_ = false;
  if (!mine) return;
  releasedAt = in.pointerPosition();
  swipe = (releasedAt - pressedAt).normalized();
  // Steps added to an off-centre start come out a hair off; the slack keeps
  // a bound that falls on a stop (GlitterPager's 7.2, three steps) from
  // letting one more step through.
  constexpr float kSlack = 1e-3f;
  float offset = targetX - origin_;
  if (offset < config_.rightBound - kSlack && swipe.x > 0 && !movingRight) {
    targetX += config_.step;
    moveTo(targetX);
    movingRight = true;
  }
  if (targetX - origin_ > config_.leftBound + kSlack && swipe.x < 0 && pressedAt.x > releasedAt.x && !movingLeft) {
    targetX -= config_.step;
    moveTo(targetX);
    movingLeft = true;
  }
}

void SwipePager::moveDone() { movingRight = movingLeft = false; }

void SwipePager::moveTo(float x) {
  game::tweens().moveX(gameObject(), x, 1).ease(game::Ease::Linear).onComplete(bind(&SwipePager::moveDone));
}

SUGARPLUM_COMPONENT(CandyFlavourPager, "Swiping")
SUGARPLUM_COMPONENT(GlitterPager, "SwipingA")
SUGARPLUM_COMPONENT(GummyFlavourPager, "Swipinggummy")
SUGARPLUM_COMPONENT(GummyMoldPager, "SwipinggummyA")

}  // namespace components
