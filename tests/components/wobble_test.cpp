// The wobble: a swing between minus and plus its amplitude, and none at 0.
#include "components/wobble.h"

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"

namespace components {
namespace {

class WobbleTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // "Still" sets no amplitude and rests at 30, so a wobble that wrote its angle anyway would
    // show.
    scene(0, R"({"objects": [
      {"name": "Swing", "sprite": "box", "components": [{"type": "Rotstion", "rotationvalue": 10, "time": 0.5}]},
      {"name": "Still", "sprite": "box", "rotation": 30, "components": [{"type": "Rotstion"}]}
    ]})");
    start();
  }
};

TEST_F(WobbleTest, SwingsBetweenMinusAndPlusItsAmplitude) {
  engine_->frame();
  // The extremes start far outside the swing, so the first sample replaces both.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 120; ++i) {
    engine_->frame();
    // Taken as a signed difference from 0: an angle given as 350 counts as -10, not as a new high.
    float z = platform::deltaDegrees(0, engine_->find("Swing")->euler().z);
    lo = std::min(lo, z), hi = std::max(hi, z);
  }
  EXPECT_NEAR(lo, -10, 0.5f);
  EXPECT_NEAR(hi, 10, 0.5f);
  EXPECT_NEAR(engine_->find("Still")->euler().z, 30, 1e-3f) << "amplitude 0 does not move";
}

}  // namespace
}  // namespace components
