// Eating: bites only on the sweet, the buttons growing after the first bite,
// and every bite taken back at once.
#include "components/eating.h"

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "frame/scene_flow.h"

namespace components {
namespace {

class EatingTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene(0, R"({"objects": [
      {"name": "Bg", "sprite": "box", "scale": 10, "collider": true,
       "components": [{"type": "EatScript"}, {"type": "EatRect"}]},
      {"name": "DepthMask", "sprite": "box", "active": false},
      {"name": "Container"},
      {"name": "EatSound", "audio": {"sound": "pop"}},
      {"name": "ReEat", "sprite": "box", "scale": 0}, {"name": "Back", "sprite": "box", "scale": 0}
    ]})");
    start();
  }
  size_t bites() { return engine_->find("Container")->children().size(); }
  void tap(float x, float y) {
    pointer(true, {x, y, 0});
    pointer(false, {x, y, 0});
  }
};

TEST_F(EatingTest, BitesLandOnlyStrictlyInsideTheSweet) {
  struct Case {
    float x, y;
    bool bites;
  } cases[] = {{0, 0, true}, {2.99f, 3.89f, true}, {3, 0, false}, {-3, 0, false}, {0, 3.9f, false}, {0, -4, false}};
  size_t expected = 0;
  for (auto& c : cases) {
    tap(c.x, c.y);
    expected += c.bites;
    EXPECT_EQ(bites(), expected) << c.x << ", " << c.y;
  }
  auto* marks = engine_->find("Bg")->get<BiteInput>()->marks.get();
  EXPECT_FLOAT_EQ(marks->askedY, -4) << "a bite off the sweet is still remembered as asked";
  platform::GameObject* bite = engine_->find("Container")->child(0);
  EXPECT_TRUE(bite->activeSelf()) << "the copy of a hidden template shows";
  EXPECT_NEAR(bite->position().x, 0, 1e-4f);
}

TEST_F(EatingTest, TheFirstBiteSoonGrowsTheButtonsAndReTakesEveryBiteBack) {
  tap(0, 5);
  seconds(3.1f);
  EXPECT_EQ(engine_->find("ReEat")->localScale().x, 0) << "a bite off the sweet grows nothing";
  tap(1, 1);
  tap(-1, 1);
  seconds(0.4f);
  EXPECT_EQ(engine_->find("ReEat")->localScale().x, 0);
  seconds(1.2f);
  EXPECT_NEAR(engine_->find("ReEat")->localScale().x, 0.7f, 1e-4f);
  EXPECT_NEAR(engine_->find("Back")->localScale().x, 0.8f, 1e-4f);
  EXPECT_EQ(engine_->find("EatSound")->get<platform::AudioSource>()->playCount(), 2);
  frame::takeBitesBack(*frame::row(16));
  engine_->frame();
  EXPECT_EQ(bites(), 0u);
  tap(0, 0);
  EXPECT_EQ(bites(), 1u) << "after Re new bites land again";
}

}  // namespace
}  // namespace components
