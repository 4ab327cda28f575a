#pragma once
// A strip of items that a horizontal swipe anywhere on the screen slides one
// stop left or right. One mechanism; the four pagers the scenes name differ
// only in their step and bounds. A pager starts disabled in the scene data
// and its scene enables it when the items become usable.
#include "platform/engine.h"

namespace components {

struct SwipeConfig {
  float step;
  float rightBound;  // a right swipe moves while the strip's target x is below
  float leftBound;   // a left swipe moves while it is above
};

class SwipePager : public platform::Component {
 public:
  explicit SwipePager(SwipeConfig c) : config_(c) {}
  void start() override;
  void update() override { Swipe(); }

  void Swipe();
  void setFalse();
  // Pages from `x`, where the strip really stands: its stops and bounds move
  // with it, so a strip that came in off centre still has the same pages.
  void startFrom(float x) { CurrentA = origin_ = x; }
  const SwipeConfig& config() const { return config_; }

  platform::Vec2 firstPressPos{};
  platform::Vec2 secondPressPos{};
  platform::Vec2 currentSwip{};
  bool upValue = false;    // a rightward move is running
  bool downValue = false;  // a leftward move is running
  float CurrentA = 0;      // the strip's target x, absolute

 protected:
  template <class T>
  static void describePager(platform::TypeBuilder<T>& t) {
    t.field("CurrentA", static_cast<float T::*>(&SwipePager::CurrentA));
  }

 private:
  void moveTo(float x);
  SwipeConfig config_;
  bool ignoreRelease_ = false;  // the press landed on an ad card
  float origin_ = 0;            // the bounds are measured from here
};

// Scene 2, the flavour bottles.
class Swiping : public SwipePager {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Swiping>& t) { describePager(t); }
  Swiping() : SwipePager({2.4f, 3.46f, -2.4f}) {}
};

// Scene 4, the glitter bottles.
class SwipingA : public SwipePager {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<SwipingA>& t) { describePager(t); }
  SwipingA() : SwipePager({2.4f, 7.2f, -7.2f}) {}
};

// Scene 12, the gummy flavours.
class Swipinggummy : public SwipePager {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Swipinggummy>& t) { describePager(t); }
  Swipinggummy() : SwipePager({2.4f, 0, -2.4f}) {}
};

// Scene 13, the gummy molds.
class SwipinggummyA : public SwipePager {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<SwipinggummyA>& t) { describePager(t); }
  SwipinggummyA() : SwipePager({3.2f, 3.2f, -3.2f}) {}
};

}  // namespace components
