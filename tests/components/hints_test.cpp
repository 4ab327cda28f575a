// The idle hint: which step it shows and when, and what takes it away.
#include "components/hints.h"

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "frame/game.h"

namespace components {
namespace {

// Shared by the whole file and read on every call of the predicate below, so a test can end the
// apple's step midway; SetUp puts it back to true because it outlives each test.
bool appleWaits = true;
bool appleStillWaits(const GameObject&) { return appleWaits; }

// The order is the priority: the first step that can be shown wins. Only the apple's has a
// condition here, so clearing appleWaits leads on to the pear, and destroying the pear as well
// leads to Next.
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
    // Pear is a child of Strip so that it can be moved without its own local position changing.
    // "hand" starts at scale 0, which is how a hand is hidden here.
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
  // The idle hint's hand goes by the default name in IdleOptions and is a different object from
  // the scene's "hand": one can be in view while the other is at scale 0.
  float handScale() { return find(IdleOptions{}.hand)->localScale().x; }
  Vec3 handAt() { return find(IdleOptions{}.hand)->position(); }
  // Lands away from every object in the scene, so what it changes comes from the touch itself and
  // not from something being pressed.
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
  // Without a touch the idle time keeps running, so the next step comes within 0.7 seconds of the
  // change instead of after another three.
  seconds(0.6f);
  EXPECT_GT(handScale(), 0);
  // The wide tolerance leaves room for the glide, which is already under way from the pear at y 1
  // down to the bowl at y -2.
  EXPECT_NEAR(handAt().y, 1 - 0.12f, 0.6f) << "gliding from the pear";
}

TEST_F(IdleHintTest, AnObjectRidingOnSomethingThatMovesWaitsUntilItHasStoodStillAMoment) {
  appleWaits = false;
  game::tweens().moveX(find("Strip"), 0.5f, 4);
  // The three idle seconds are long over by now; only the strip's stop at 4 seconds counts. Half a
  // second of rest is too little, 0.7 is enough.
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
  // Enough without a new three-second wait, since hiding the scene's hand is not a touch.
  seconds(0.7f);
  EXPECT_GT(handScale(), 0);
  find("hand")->setLocalScale({1, 1, 1});
  seconds(0.1f);
  EXPECT_EQ(handScale(), 0) << "a scene hand coming in takes the idle hand away";
}

TEST_F(IdleHintTest, APulseBreathesAndGivesTheButtonItsOwnScaleBackOnATouch) {
  appleWaits = false;
  game::destroy("Pear");
  seconds(3.3f);
  EXPECT_GT(find("Next")->localScale().x, 0.8f);
  EXPECT_EQ(handScale(), 0) << "a pulse needs no hand";
  touch();
  // Compared with the exact scale from the scene, because a pulse cut off midway must leave
  // nothing of its swell behind.
  EXPECT_FLOAT_EQ(find("Next")->localScale().x, 0.8f);
}

// A scene may give its steps by hand, without waiting for them to rest.
std::optional<HintStep> pulseNextOnceShown() {
  GameObject* next = platform::Engine::current().find("Next");
  if (next && next->localScale().x > 0) return HintStep{.gesture = Gesture::Pulse, .object = "Next"};
  return std::nullopt;
}

TEST_F(IdleHintTest, APulseWaitsUntilTheButtonStandsStillAndBreathesAroundTheSizeItGrewTo) {
  GameObject* next = find("Next");
  next->setLocalScale({0, 0, 0});
  // Replaces the choice made from kSteps; otherwise the apple, which still waits, would be shown
  // first.
  find("IdleHint")->get<IdleHint>()->next = pulseNextOnceShown;
  seconds(3.5f);
  // Chosen without a touch: Next grows while the child has long been idle.
  game::tweens().scale(next, {0.8f, 0.8f, 0.8f}, 1).delay(1);
  // The tween ends at 2 seconds, one of delay and one of growth, so the checks at 1.9 and 2.1 fall
  // on either side of it.
  seconds(1.9f);
  EXPECT_LT(next->localScale().x, 0.8f) << "still growing";
  seconds(0.2f);
  EXPECT_GT(next->localScale().x, 0.8f) << "breathing once grown";
  // Growing again while it breathes: it breathes around the new size.
  game::tweens().scale(next, {1, 1, 1}, 1);
  seconds(1.2f);
  EXPECT_GT(next->localScale().x, 1.f);
  touch();
  // The size given back is the 1 it grew to, not the 0.8 it had when the breathing began.
  EXPECT_FLOAT_EQ(next->localScale().x, 1);
  EXPECT_FLOAT_EQ(next->localScale().y, 1);
}

TEST_F(IdleHintTest, WhatTakesATouchNow) {
  GameObject* apple = find("Apple");
  EXPECT_TRUE(takesTap(*apple));
  apple->get<platform::BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(takesTap(*apple)) << "a collider not yet woken";
  EXPECT_FALSE(takesTap(*find("Bowl"))) << "nothing to touch";
}

// A hand showing a gesture on a spoon, and a clip hand hanging from its
// anchor, both tied to the spoon.
class GestureOnToolTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The clip moves hand1 within its parent, so placing Anchor shifts the whole rub while the
    // clip keeps driving the hand.
    scene(0, R"({"objects": [
      {"name": "Spoon", "sprite": "box", "position": [1, 0, 0], "collider": true},
      {"name": "hand", "sprite": "box", "scale": 0},
      {"name": "Anchor", "children": [
        {"name": "hand1", "sprite": "box", "scale": 0, "keyframes": {"clip": "Rub", "clips": [
          {"name": "Rub", "length": 1, "loop": true, "position": [[0, [0, 0, 0]], [0.5, [-0.8, 0, 0]], [1, [0, 0, 0]]]}]}}]}
    ]})");
    start();
  }
  Vec3 at(const char* name) { return engine_->find(name)->position(); }
};

TEST_F(GestureOnToolTest, StartsOverWhereTheToolWasLeftWhileTheHandWasAway) {
  rubOn("hand", "Spoon", {0.1f, -0.1f, 0}, {-0.8f, 0, 0});
  aimClipOn("hand1", "Spoon", {-0.3f, 0, 0}, "Rub");
  showHand("hand1");
  seconds(0.1f);
  // The stroke runs from 1.1 (spoon at 1 plus 0.1) to 0.3, so its middle, 0.7, with 0.41 to each
  // side takes in any moment of it.
  EXPECT_NEAR(at("hand").x, 1.1f - 0.4f, 0.41f) << "rubbing from the spoon";
  EXPECT_FLOAT_EQ(at("Anchor").x, 0.7f);
  // Hidden while the child stirs, then let go on the pot's edge.
  hideHand("hand");
  hideHand("hand1");
  seconds(0.1f);
  engine_->find("Spoon")->setPosition({-1, 0.5f, 0});
  seconds(0.1f);
  showHand("hand");
  showHand("hand1");
  engine_->frame();
  EXPECT_NEAR(at("hand").x, -0.9f - 0.4f, 0.41f) << "rubbing from where the spoon lies now";
  EXPECT_NEAR(at("hand").y, 0.4f, 0.01f);
  EXPECT_FLOAT_EQ(at("Anchor").x, -1.3f);
  EXPECT_FLOAT_EQ(at("Anchor").y, 0.5f);
  // Another gesture unties the hand from the spoon.
  pointAt("hand", {2, 2, 0});
  engine_->frame();
  // A hand still tied to the spoon would now rub between 0.1 and -0.7 instead of staying at 2.
  engine_->find("Spoon")->setPosition({0, 0, 0});
  engine_->frame();
  EXPECT_FLOAT_EQ(at("hand").x, 2);
}

}  // namespace
}  // namespace components
