// Landing points where the sweet's picture cannot be read (the browser's
// build draws its art without one): drawn from the mode's box, never on a
// button there, and apart from what is on already.
#include "components/landing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../platform/engine_fixture.h"

namespace components {
namespace {

using platform::Vec3;

class LandingTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // "box" names a picture the fixture never writes; the button covers
    // the left half of the box the decorations land in.
    scene(0, R"({"objects": [
      {"name": "Sweet", "sprite": "box", "scale": 4},
      {"name": "Tab", "sprite": "box", "position": [-1, 0, 0], "scale": 2,
       "button": {}}
    ]})");
    start();
  }
  LandingRule rule() { return {engine_->find("Sweet"), 0.2f, kBox}; }
  static constexpr Box kBox{-2, 2, -1, 1};
};

TEST_F(LandingTest, WithoutAPictureTheBoxLessItsButtons) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    auto p = pickLanding(rule(), {}, seed);
    ASSERT_TRUE(p) << "seed " << seed;
    EXPECT_TRUE(kBox.minX <= p->x && p->x <= kBox.maxX && kBox.minY <= p->y && p->y <= kBox.maxY)
        << "seed " << seed << ": " << p->x << ", " << p->y;
    // The button's box reaches x 0; a decoration keeps its margin from it.
    EXPECT_GT(p->x, 0.2f) << "seed " << seed << ": on the button";
  }
}

// With the free part of the box well filled, a point drawn at random would
// often land next to one already there.
TEST_F(LandingTest, TheNextKeepsAwayFromThoseOnAlready) {
  std::vector<Vec3> taken;
  for (float x : {0.5f, 1.1f, 1.7f})
    for (float y : {-0.8f, -0.2f, 0.4f, 1.0f}) taken.push_back({x, y, 0});
  for (unsigned seed = 1; seed <= 50; ++seed) {
    auto p = pickLanding(rule(), taken, seed);
    ASSERT_TRUE(p);
    float gap = 10;
    for (const Vec3& t : taken) gap = std::min(gap, std::hypot(t.x - p->x, t.y - p->y));
    EXPECT_GT(gap, 0.2f) << "seed " << seed << ": " << p->x << ", " << p->y;
  }
}

}  // namespace
}  // namespace components
