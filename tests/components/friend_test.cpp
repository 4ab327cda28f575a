// The plum friend away from the table (as another screen shows it): its own
// place and size kept through a cheer, an arm held toward what it points
// at, and no call on a friend that has gone.
#include "components/friend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../platform/engine_fixture.h"
#include "components/eating.h"

namespace components {
namespace {

// An edible "Bg" and a friend with all its parts, eating along or placed
// as another screen places it (at (1, -2), at 0.6).
std::string friendScene(bool eatsAlong) {
  std::string placed = eatsAlong ? "" : R"("position": [1, -2, 0], "scale": 0.6,)";
  return R"({"objects": [
    {"name": "Bg", "sprite": "box", "scale": 10, "collider": true,
     "components": [{"type": "EatScript"}, {"type": "EatRect"}]},
    {"name": "Container"},
    {"name": "Friend", )" + placed + R"(
     "components": [{"type": "FriendScript", "eatsAlong": )" + (eatsAlong ? "true" : "false") + R"(}],
     "children": [
       {"name": "FriendArmL", "sprite": "box"}, {"name": "FriendArmR", "sprite": "box"},
       {"name": "FriendBody", "sprite": "box"}, {"name": "FriendMouth", "sprite": "box"},
       {"name": "FriendEyeL", "sprite": "box"}, {"name": "FriendEyeR", "sprite": "box"}]}
  ]})";
}

class FriendTest : public platform::testing::EngineFixture {
 protected:
  void play(bool eatsAlong) {
    scene(0, friendScene(eatsAlong));
    start();
    engine_->frame();
  }
  platform::GameObject* friendObject() { return engine_->find("Friend"); }
  Friend* plum() { return friendObject()->get<Friend>(); }
  float arm(const char* name) { return engine_->find(name)->localEuler().z; }
};

TEST_F(FriendTest, ACheerHopsAboutItsOwnPlaceAndSizeAndSettlesThere) {
  play(false);
  // The screen showing it moves it about; at rest the friend leaves its
  // place to the screen.
  friendObject()->setLocalPosition({-1, 0.5f, 0});
  seconds(0.1f);
  EXPECT_NEAR(friendObject()->localPosition().y, 0.5f, 1e-4f);
  plum()->cheer();
  seconds(0.2f);
  EXPECT_GT(friendObject()->localPosition().y, 0.5f + 0.05f) << "it hops";
  EXPECT_NEAR(friendObject()->localScale().x, 0.6f, 1e-4f);
  seconds(2.5f);
  EXPECT_EQ(plum()->mood(), Friend::Mood::Rest);
  EXPECT_NEAR(friendObject()->localPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(friendObject()->localPosition().x, -1, 1e-4f);
  EXPECT_NEAR(friendObject()->localScale().y, 0.6f, 1e-4f);
}

TEST_F(FriendTest, PointingHoldsTheArmOnTheTargetsSideTowardIt) {
  // The shoulders sit 0.46 out and 0.235 down, in the friend's own units.
  play(false);
  const float shoulderY = -2 - 0.235f * 0.6f;
  struct Case {
    platform::Vec3 at;
    const char* arm;
    float degrees;
  } cases[] = {
      {{1 + 0.46f * 0.6f + 1, shoulderY + 1, 0}, "FriendArmR", 45},
      {{1 - 0.46f * 0.6f - 1, shoulderY + 1, 0}, "FriendArmL", 135},
      {{1 - 0.46f * 0.6f, shoulderY + 2, 0}, "FriendArmL", 90},
  };
  for (const Case& c : cases) {
    plum()->point(c.at);
    seconds(0.5f);
    EXPECT_EQ(plum()->mood(), Friend::Mood::Pointing);
    float z = arm(c.arm);
    EXPECT_NEAR(std::fmod(z + 360, 360), c.degrees, 0.5f) << c.arm;
  }
}

TEST_F(FriendTest, AGoneFriendHearsNoMoreBites) {
  // An eating friend subscribes to the sweet's bites; once it is destroyed
  // a bite must not reach it.
  play(true);
  auto* input = engine_->find("Bg")->get<BiteInput>();
  ASSERT_EQ(input->bitten.subscribers(), 1u) << "the friend listens once the sweet is edible";
  engine_->destroy(engine_->find("Friend"));
  engine_->frame();
  EXPECT_EQ(input->bitten.subscribers(), 0u);
  EXPECT_EQ(input->marks->allGone.subscribers(), 0u);
  pointer(true, {0, 0, 0});
  pointer(false, {0, 0, 0});
  for (int i = 0; i < 12; ++i) {
    pointer(true, {0.1f * float(i), 0, 0});
    pointer(false, {0.1f * float(i), 0, 0});
  }
  EXPECT_NEAR(input->touchedAt.x, 1.1f, 1e-4f) << "the taps reached the sweet";
  input->marks->allGone.fire();
  engine_->frame();
}

}  // namespace
}  // namespace components
