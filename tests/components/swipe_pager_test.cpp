// The swipe pager in its four configurations: where each strip can go, one
// move per direction at a time, taps that move nothing, and swipes the
// strip must not see (the system's own among them).
#include "components/swipe_pager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace components {
namespace {

using platform::Vec2;

struct Pager {
  const char* name;
  std::function<SwipePager*(platform::GameObject*)> add;
  std::vector<float> rightStops;  // reached one by one from x = 0
  std::vector<float> leftStops;
};
// Names the case in test listings (instead of a dump of its bytes).
void PrintTo(const Pager& p, std::ostream* os) { *os << p.name; }

template <class T>
SwipePager* add(platform::GameObject* o) {
  return o->addComponent<T>();
}

const Pager kPagers[] = {
    {"CandyFlavourPager", add<CandyFlavourPager>, {2.4f, 4.8f}, {-2.4f}},
    {"GlitterPager", add<GlitterPager>, {2.4f, 4.8f, 7.2f}, {-2.4f, -4.8f, -7.2f}},
    {"GummyFlavourPager", add<GummyFlavourPager>, {}, {-2.4f}},
    {"GummyMoldPager", add<GummyMoldPager>, {3.2f}, {-3.2f}},
};

class SwipePagerTest : public ::testing::TestWithParam<Pager> {
 protected:
  void SetUp() override {
    strip = engine.create("Strip");
    pager = GetParam().add(strip);
    engine.frame();
  }
  void wait(float seconds) {
    for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) engine.frame();
  }
  // A press at the middle of the screen and a release dx pixels away.
  void swipe(float dx) {
    Vec2 at{270, 480};
    engine.input.setPointer(true, at);
    engine.frame();
    engine.input.setPointer(false, {at.x + dx, at.y + 30});
    engine.frame();
  }
  void swipeToward(float direction) { swipe(direction > 0 ? 150.f : -150.f); }
  float x() const { return strip->position().x; }
  // The first direction this pager can move in from 0.
  float firstDirection() const { return GetParam().rightStops.empty() ? -1.f : 1.f; }
  // Every right stop, one swipe more, then left through the start to the
  // leftmost stop and one swipe more.
  void walkTheStops(float origin);

  platform::Engine engine{"/nonexistent", "/nonexistent"};
  platform::GameObject* strip = nullptr;
  SwipePager* pager = nullptr;
};

// From 0, and from a strip that stands off centre when its scene enables
// it (scene 12's comes in at -0.34): the stops move with the start.
TEST_P(SwipePagerTest, StopsAtItsBoundsInBothDirections) {
  for (float origin : {0.f, -0.34f}) {
    SCOPED_TRACE(origin);
    strip->setPosition({origin, 0, 0});
    pager->startFrom(origin);
    walkTheStops(origin);
  }
}

void SwipePagerTest::walkTheStops(float origin) {
  const Pager& p = GetParam();
  std::vector<float> path = p.rightStops;
  path.push_back(path.empty() ? 0.f : path.back());  // one more swipe stays
  for (float expected : path) {
    swipe(150);
    wait(1.1f);
    EXPECT_NEAR(x(), origin + expected, 1e-4) << p.name << " right";
  }
  // Back left from the rightmost stop, through 0, to the leftmost.
  std::vector<float> back(p.rightStops.rbegin(), p.rightStops.rend());
  back.push_back(0);
  back.insert(back.end(), p.leftStops.begin(), p.leftStops.end());
  back.erase(back.begin());
  back.push_back(back.back());
  for (float expected : back) {
    swipe(-150);
    wait(1.1f);
    EXPECT_NEAR(x(), origin + expected, 1e-4) << p.name << " left";
  }
  EXPECT_FLOAT_EQ(pager->targetX, x());
}

TEST_P(SwipePagerTest, OneMovePerDirectionAtATime) {
  float dir = firstDirection();
  float step = dir * pager->config().step;
  swipeToward(dir);
  wait(0.3f);
  swipeToward(dir);  // ignored: the first move is still running
  wait(1.2f);
  EXPECT_NEAR(x(), step, 1e-4) << GetParam().name;
  swipeToward(-dir);  // once it has arrived, the next swipe moves again
  wait(1.1f);
  EXPECT_NEAR(x(), 0, 1e-4) << GetParam().name;
}

TEST_P(SwipePagerTest, OppositeSwipeDuringAMoveTurnsTheStripBack) {
  float dir = firstDirection();
  swipeToward(dir);
  wait(0.3f);
  swipeToward(-dir);
  EXPECT_EQ(pager->targetX, 0);
  EXPECT_TRUE(pager->movingRight && pager->movingLeft);
  // The first move's end frees both directions while the second still runs.
  wait(0.75f);
  EXPECT_FALSE(pager->movingRight || pager->movingLeft);
  EXPECT_GT(std::abs(x()), 0.01f);
  wait(0.4f);
  EXPECT_NEAR(x(), 0, 1e-4);
}

TEST_P(SwipePagerTest, TapOrVerticalSwipeMovesNothing) {
  swipe(0);
  engine.input.setPointer(true, {100, 100});
  engine.frame();
  engine.input.setPointer(false, {100, 700});
  engine.frame();
  wait(1.1f);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(pager->targetX, 0);
}

// The system's own edge swipe takes the touch over: the strip stays.
TEST_P(SwipePagerTest, ASwipeTheSystemTookOverMovesNothing) {
  engine.input.setPointer(true, {270, 480});
  engine.frame();
  engine.input.setPointer(true, {270 + 150 * firstDirection(), 480});
  engine.input.cancelPointer();
  engine.frame();
  wait(1.1f);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(pager->targetX, 0);
}

TEST_P(SwipePagerTest, IgnoresSwipesWhileDisabledOrBegunSoOrWhileAnAdHoldsTheInput) {
  pager->setEnabled(false);
  swipeToward(firstDirection());
  wait(1.1f);
  EXPECT_EQ(x(), 0);
  // Pressed while disabled, released once awake.
  engine.input.setPointer(true, {270, 480});
  engine.frame();
  pager->setEnabled(true);
  engine.frame();
  engine.input.setPointer(false, {270 + 150 * firstDirection(), 480});
  engine.frame();
  wait(1.1f);
  EXPECT_EQ(x(), 0);
  pager->setEnabled(false);

  pager->setEnabled(true);
  engine.input.setCaptured(true);
  swipeToward(firstDirection());
  // A press on the ad card, released after the card has gone.
  engine.input.setPointer(true, {270, 480});
  engine.frame();
  engine.input.setCaptured(false);
  engine.input.setPointer(false, {270 + 150 * firstDirection(), 480});
  engine.frame();
  wait(1.1f);
  EXPECT_EQ(x(), 0);

  swipeToward(firstDirection());
  wait(1.1f);
  EXPECT_NEAR(x(), firstDirection() * pager->config().step, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(AllFour, SwipePagerTest, ::testing::ValuesIn(kPagers),
                         [](const ::testing::TestParamInfo<Pager>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace components
