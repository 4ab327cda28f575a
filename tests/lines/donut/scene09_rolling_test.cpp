// A release of the pin in the very frame the rolling ends, which a
// playthrough cannot time.
#include <gtest/gtest.h>

#include "../../platform/engine_fixture.h"
#include "lines/donut/donut_drag.h"

namespace lines::donut {
namespace {

using RollingTest = platform::testing::EngineFixture;

TEST_F(RollingTest, ReleasingThePinAsTheRollingEndsLeavesTheHandGone) {
  scene(0, R"({"objects": [
    {"name": "Bailna", "sprite": "box", "collider": true, "components": [{"type": "Drag"}]},
    {"name": "hand1", "sprite": "box", "position": [1, 1, 0], "scale": 0},
    {"name": "hand2", "sprite": "box", "position": [1, 2, 0], "scale": 0},
    {"name": "Dough", "sprite": "f1", "animator": {"clips": [{"name": "Roll", "frames": ["f1", "f2"]}]}},
    {"name": "Cutter", "sprite": "box", "position": [6, 3, 0]},
    {"name": "1", "audio": {"sound": "pop"}},
    {"name": "TP", "particles": {"preset": "sparkle"}, "audio": {"sound": "pop"}}
  ]})");
  start();
  DonutDrag* pin = engine_->find("Bailna")->get<DonutDrag>();
  platform::AnimClip clip;
  // Both in one frame: the clip's end, then the finger lifting from the pin
  // (whose drag component goes only at the end of the frame).
  pin->rolledOut(*engine_->find("Dough")->get<platform::SpriteAnimator>(), clip);
  pin->onPointerUp();
  seconds(2.5f);
  EXPECT_EQ(engine_->find("hand1"), nullptr);
  EXPECT_EQ(engine_->find("Bailna")->get<DonutDrag>(), nullptr);
  EXPECT_NEAR(engine_->find("hand2")->localScale().x, 0.8f, 1e-5f);
}

}  // namespace
}  // namespace lines::donut
