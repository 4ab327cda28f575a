// Scene 5's controller around the placer: the system pointer that the
// placer hides when a stick is chosen from its button comes back when the
// finger lifts, as it does after any other touch.
#include <gtest/gtest.h>

#include "../../platform/engine_fixture.h"
#include "frame/game_manager.h"

namespace lines::candy {
namespace {

class StickChoiceSceneTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene(0, R"json({"objects": [
      {"name": "Cam", "components": [{"type": "StickSelection"}]},
      {"name": "Stick", "position": [0, -1, 0]},
      {"name": "Panel (1)"}, {"name": "Btn"},
      {"name": "ToppingParent"},
      {"name": "Placer", "components": [{"type": "ToppingScript", "topping0": [null, "s"]}]},
      {"name": "StickIcon1", "sprite": "box", "position": [0, 3, 0],
       "button": {"onClick": {"target": "Placer", "op": "StickSelect", "arg": 1}}}
    ], "templates": [{"name": "s", "sprite": "box"}]})json");
    start();
    engine_->frame();
  }
  void TearDown() override {
    frame::GameManager::Instance().selctstick = 0;
    EngineFixture::TearDown();
  }
};

TEST_F(StickChoiceSceneTest, PointerComesBackWhenTheFingerLiftsFromAStick) {
  pointer(true, {0, 3, 0});
  pointer(false, {0, 3, 0});
  EXPECT_EQ(frame::GameManager::Instance().selctstick, 1);
  EXPECT_TRUE(engine_->input.cursorVisible());
}

}  // namespace
}  // namespace lines::candy
