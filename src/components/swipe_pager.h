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
  void update() override { followSwipes(); }

  // Once per frame while enabled: a release ends a swipe, which moves the
  // strip one stop its way.
  void followSwipes();
  void moveDone();  // the end of every move frees both directions
  // Pages from `x`, where the strip really stands: its stops and bounds move
  // with it, so a strip that came in off centre still has the same pages.
  void startFrom(float x) { targetX = origin_ = x; }
  const SwipeConfig& config() const { return config_; }

  // The last swipe, in screen pixels: where it was pressed and released,
  // and its direction.
  platform::Vec2 pressedAt{};
  platform::Vec2 releasedAt{};
  platform::Vec2 swipe{};
  bool movingRight = false;  // a rightward move is running
  bool movingLeft = false;   // a leftward move is running
  float targetX = 0;         // the strip's target x, absolute

 protected:
  template <class T>
  static void describePager(platform::TypeBuilder<T>& t) {
    t.field("CurrentA", static_cast<float T::*>(&SwipePager::targetX));
  }

 private:
  void moveTo(float x);
  SwipeConfig config_;
  bool pressHere_ = false;  // the press went down while awake, and not on an ad card
  long lastFrame_ = -2;     // the frame of the last update
  float origin_ = 0;        // the bounds are measured from here
};

// Scene 2, the flavour bottles.
class CandyFlavourPager : public SwipePager {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<CandyFlavourPager>& t) { describePager(t); }
  CandyFlavourPager() : SwipePager({2.4f, 3.46f, -2.4f}) {}
};

// Scene 4, the glitter bottles.
class GlitterPager : public SwipePager {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<GlitterPager>& t) { describePager(t); }
  GlitterPager() : SwipePager({2.4f, 7.2f, -7.2f}) {}
};

// Scene 12, the gummy flavours.
class GummyFlavourPager : public SwipePager {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<GummyFlavourPager>& t) { describePager(t); }
  GummyFlavourPager() : SwipePager({2.4f, 0, -2.4f}) {}
};

// Scene 13, the gummy molds.
class GummyMoldPager : public SwipePager {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<GummyMoldPager>& t) { describePager(t); }
  GummyMoldPager() : SwipePager({3.2f, 3.2f, -3.2f}) {}
};

}  // namespace components
