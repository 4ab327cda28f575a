#include "components/swipe_pager.h"

#include "frame/game.h"

namespace components {

void SwipePager::start() {
  game::tweens().init();
  upValue = downValue = false;
}

// Only the sign of the swipe's x counts; there is no minimum length.
void SwipePager::Swipe() {
  auto& in = game::engine().input;
  if (in.pointerDown()) {
    ignoreRelease_ = in.captured();
    if (!ignoreRelease_) firstPressPos = in.pointerPosition();
  }
  if (!in.pointerUp()) return;
  if (ignoreRelease_ || in.captured()) {
    ignoreRelease_ = false;
    return;
  }
  secondPressPos = in.pointerPosition();
  currentSwip = (secondPressPos - firstPressPos).normalized();
  // Steps added to an off-centre start come out a hair off; the slack keeps
  // a bound that falls on a stop (SwipingA's 7.2, three steps) from letting
  // one more step through.
  constexpr float kSlack = 1e-3f;
  float offset = CurrentA - origin_;
  if (offset < config_.rightBound - kSlack && currentSwip.x > 0 && !upValue) {
    CurrentA += config_.step;
    moveTo(CurrentA);
    upValue = true;
  }
  if (CurrentA - origin_ > config_.leftBound + kSlack && currentSwip.x < 0 && firstPressPos.x > secondPressPos.x &&
      !downValue) {
    CurrentA -= config_.step;
    moveTo(CurrentA);
    downValue = true;
  }
}

void SwipePager::setFalse() { upValue = downValue = false; }

void SwipePager::moveTo(float x) {
  game::tweens().moveX(gameObject(), x, 1).ease(game::Ease::Linear).onComplete(bind(&SwipePager::setFalse));
}

SUGARPLUM_COMPONENT(Swiping, "Swiping")
SUGARPLUM_COMPONENT(SwipingA, "SwipingA")
SUGARPLUM_COMPONENT(Swipinggummy, "Swipinggummy")
SUGARPLUM_COMPONENT(SwipinggummyA, "SwipinggummyA")

}  // namespace components
