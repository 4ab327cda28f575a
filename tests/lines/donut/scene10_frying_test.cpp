// The spoon waiting over the tray, where several landings in one frame
// each ask whether the frying is over: a timing a playthrough cannot pin
// down.
#include <gtest/gtest.h>

#include "../../platform/engine_fixture.h"
#include "frame/game_manager.h"
#include "lines/donut/donut_drag.h"

namespace lines::donut {
namespace {

using frame::GameManager;

class FryingTest : public platform::testing::EngineFixture {
 protected:
  void TearDown() override {
    for (int n = 1; n <= 4; ++n) *frame::member(frame::kDonutScooped, n) = false;
    EngineFixture::TearDown();
  }
  platform::GameObject* find(const char* name) { return engine_->find(name); }
  int plays(const char* name) { return find(name)->get<platform::AudioSource>()->playCount(); }
};

TEST_F(FryingTest, TheSpoonOverTheTrayPlopsEachDonutOnceAndEndsTheFryingOnce) {
  scene(0, R"({"objects": [
    {"name": "Chamach", "sprite": "box", "position": [-1.5, 1.3, 0], "collider": true,
     "components": [{"type": "Drag"}], "children": [{"name": "DO", "sprite": "box", "scale": 0.6}]},
    {"name": "T1", "tag": "Tag1", "sprite": "box", "scale": 0},
    {"name": "T2", "tag": "Tag2", "sprite": "box", "scale": 0},
    {"name": "T3", "tag": "Tag3", "sprite": "box", "scale": 0},
    {"name": "T4", "tag": "Tag4", "sprite": "box", "scale": 0},
    {"name": "Next", "sprite": "box", "scale": 0},
    {"name": "Dip", "audio": {"sound": "pop"}},
    {"name": "TrayCheer", "particles": {"preset": "sparkle"}, "audio": {"sound": "pop"}}
  ]})");
  start();
  DonutDrag* spoon = find("Chamach")->get<DonutDrag>();
  auto& g = GameManager::Instance();
  g.Do1 = true;
  // Many frames over the tray with one donut scooped: it lands once.
  for (int i = 0; i < 5; ++i) {
    spoon->ontoTray();
    engine_->frame();
  }
  EXPECT_EQ(plays("Dip"), 1);
  EXPECT_NE(find("Chamach")->get<DonutDrag>(), nullptr);
  EXPECT_NEAR(find("T1")->localScale().x, 0.6f, 1e-5f);

  // The other three land in one frame: three plops, and the end of the
  // frying (spoon away, Next in) happens once although each landing asks.
  g.Do2 = g.Do3 = g.Do4 = true;
  spoon->ontoTray();
  engine_->frame();
  EXPECT_EQ(plays("Dip"), 4);
  EXPECT_EQ(find("Chamach")->get<DonutDrag>(), nullptr);
  EXPECT_EQ(engine_->tweens.countFor(find("Chamach")), 1u);
  EXPECT_EQ(engine_->tweens.countFor(find("Next")), 1u);
  EXPECT_EQ(plays("TrayCheer"), 1);
}

}  // namespace
}  // namespace lines::donut
