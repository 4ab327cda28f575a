// The idle hint: which step it shows and when, and what takes it away.
#include "components/hints.h"

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "frame/game.h"

namespace components {
namespace {

// Lets game time pass over a small scene and checks which of three hint steps is on show, read
// from the scale and position of the idle hand or from the scale of a pulsing button. The steps
// are tried in table order, so a test reaches a later one by making the earlier ones unavailable.
// This flag is how the apple's step is switched off in the middle of a test; it outlives each
// test, so SetUp sets it back to true.
bool appleWaits = true;
bool appleStillWaits(const GameObject&) { return appleWaits; }

constexpr HintStep kSteps[] = {
    {.gesture = Gesture::Tap, .object = "Apple", .waits = appleStillWaits},
    {.gesture = Gesture::Glide, .object = "Pear", .target = "Bowl"},
    {.gesture = Gesture::Pulse, .object = "Next"},
};

class IdleHintTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    appleWaits = true;
    scene(0, R"({"objects": [
      {"name": "Apple", "sprite": "box", "position": [-1, 0, 0], "collider": true},
      {"name": "Strip", "position": [0, 0, 0], "children": [
        {"name": "Pear", "sprite": "box", "position": [1, 1, 0], "collider": true}]},
      {"name": "Bowl", "sprite": "box", "position": [0, -2, 0]},
      {"name": "Next", "sprite": "box", "position": [1, -3, 0], "scale": 0.8},
      {"name": "hand", "sprite": "box", "scale": 0}
    ]})");
    start();
    idleHints(kSteps);
  }
  GameObject* find(const char* name) { return engine_->find(name); }
  // The idle hand goes by the default name in IdleOptions. It is a separate object from the
  // scene's own "hand", which one test shows and hides.
  float handScale() { return find(IdleOptions{}.hand)->localScale().x; }
  Vec3 handAt() { return find(IdleOptions{}.hand)->position(); }
  // The point (3, 4) is clear of the objects in the scene, so what hides a hint is the touch
  // itself and not a hit.
  void touch() {
    pointer(true, {3, 4, 0});
    pointer(false, {3, 4, 0});
  }
};

TEST_F(IdleHintTest, ShowsTheFirstWaitingStepAfterThreeIdleSecondsAndHidesOnAnyTouch) {
  seconds(2.9f);
  EXPECT_EQ(handScale(), 0);
  seconds(0.2f);
  EXPECT_GT(handScale(), 0);
  EXPECT_NEAR(handAt().x, -1 + 0.12f, 0.1f) << "on the apple, its fingertip a little off the centre";
  touch();
  EXPECT_EQ(handScale(), 0) << "gone in the frame of the touch";
  seconds(2.9f);
  EXPECT_EQ(handScale(), 0) << "the timer starts over";
}

TEST_F(IdleHintTest, AStepThatStopsWaitingIsTakenBackAndTheNextOneShown) {
  seconds(3.1f);
  ASSERT_GT(handScale(), 0);
  appleWaits = false;
  seconds(0.1f);
  EXPECT_EQ(handScale(), 0) << "no longer pointing at what is done";
  // The next step comes within 0.7 seconds of the change, without another three idle seconds.
  seconds(0.6f);
  EXPECT_GT(handScale(), 0);
  // The wide tolerance allows for a glide already under way, yet still rules out the bowl at y =
  // -2.
  EXPECT_NEAR(handAt().y, 1 - 0.12f, 0.6f) << "gliding from the pear";
}

TEST_F(IdleHintTest, AnObjectRidingOnSomethingThatMovesWaitsUntilItHasStoodStillAMoment) {
  appleWaits = false;
  // The pear is a child of the strip and rides along for 4 seconds. At 4.5 the idle time is long
  // past, but the pear has stood still for only half a second; at 4.7 it has rested long enough.
  game::tweens().moveX(find("Strip"), 0.5f, 4);
  seconds(4.5f);
  EXPECT_EQ(handScale(), 0) << "the strip has just stopped";
  seconds(0.2f);
  EXPECT_GT(handScale(), 0);
}

TEST_F(IdleHintTest, TheScenesOwnHandInViewLeavesTheWayToIt) {
  find("hand")->setLocalScale({1, 1, 1});
  seconds(3.5f);
  EXPECT_EQ(handScale(), 0);
  find("hand")->setLocalScale({0, 0, 0});
  seconds(0.7f);
  EXPECT_GT(handScale(), 0);
  find("hand")->setLocalScale({1, 1, 1});
  seconds(0.1f);
  EXPECT_EQ(handScale(), 0) << "a scene hand coming in takes the idle hand away";
}

TEST_F(IdleHintTest, APulseBreathesAndGivesTheButtonItsOwnScaleBackOnATouch) {
  appleWaits = false;
  // With the apple done and the pear gone, only the pulse on Next is left to show.
  game::destroy("Pear");
  seconds(3.3f);
  EXPECT_GT(find("Next")->localScale().x, 0.8f);
  EXPECT_EQ(handScale(), 0) << "a pulse needs no hand";
  touch();
  EXPECT_FLOAT_EQ(find("Next")->localScale().x, 0.8f);
}

TEST_F(IdleHintTest, WhatTakesATouchNow) {
  GameObject* apple = find("Apple");
  EXPECT_TRUE(takesTap(*apple));
  apple->get<platform::BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(takesTap(*apple)) << "a collider not yet woken";
  EXPECT_FALSE(takesTap(*find("Bowl"))) << "nothing to touch";
}

}  // namespace
}  // namespace components
