// Scene 3's pot, here within the finger's reach from the start: it pours
// only over a mold chosen in this visit, and a scene started on its own
// (no flavour made before) shows and pours flavour 1, its stream ending as
// the pot leaves.
#include "lines/candy/scene03_mold_choice.h"

#include <gtest/gtest.h>

#include "../../platform/engine_fixture.h"
#include "frame/game_manager.h"
#include "lines/candy/candy_drag.h"

namespace lines::candy {
namespace {

using platform::Vec3;

class PotTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    write("sprites.json", R"({"sprites": {
      "box": {"image": "art/box.png", "size": [1, 1]},
      "hand": {"image": "art/box.png", "size": [1, 1]},
      "Flavor1": {"image": "art/box.png", "size": [1, 1]},
      "Shape3Color1": {"image": "art/box.png", "size": [1, 1]}}})");
    write("particles.json", R"({"presets": {"stream": {"sprite": "box", "rate": 40, "duration": 5}}})");
    scene(0, R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "ScriptSlection", "Icons": ["Lock1"]}]},
      {"name": "Tabletop"},
      {"name": "A", "children": [
        {"name": "Mold1", "sprite": "box", "position": [-1.8, 3, 0],
         "button": {"onClick": {"target": "Main Camera", "op": "Selection", "arg": 1}},
         "children": [{"name": "Lock1", "sprite": "box"}, {"name": "Liq1", "sprite": "box", "scale": 0}]},
        {"name": "Mold3", "sprite": "box", "position": [1.8, 3, 0],
         "button": {"onClick": {"target": "Main Camera", "op": "Selection", "arg": 3}},
         "children": [{"name": "Liq3", "sprite": "box", "scale": 0}]}]},
      {"name": "Bowl", "sprite": "box", "position": [1.13, 1.4, 0], "collider": true,
       "components": [{"type": "Drag50"}],
       "children": [{"name": "Liquid", "sprite": "box"}]},
      {"name": "Mold2"},
      {"name": "Part1", "particles": {"preset": "stream"}, "audio": {"sound": "pop"}},
      {"name": "hand", "sprite": "box", "scale": 0},
      {"name": "Button", "sprite": "box", "scale": 0}
    ]})");
    frame::GameManager::Instance().Flavorsss = 0;
    start();
    engine_->system.setReachabilityOverride(false);
    engine_->frame();
  }

  bool potTakesDrags() { return engine_->findAny("Bowl")->get<PotDrag>() != nullptr; }
  Vec3 pot() { return engine_->findAny("Bowl")->position(); }
  // The pot by its middle down into the pouring area, and let go there.
  void pourAttempt() {
    pointer(true, {1.13f, 1.4f, 0});
    pointer(true, {1.13f, 0, 0});
    pointer(false, {1.13f, 0, 0});
  }
  void tap(Vec3 at) {
    pointer(true, at);
    pointer(false, at);
  }
  size_t errors() const {
    size_t n = 0;
    for (auto& l : engine_->log.lines()) n += l.level == platform::LogLevel::Error;
    return n;
  }
};

TEST_F(PotTest, ThePotPoursOnlyOverAMoldChosenInThisVisit) {
  // Before any tap, and after a tap on a locked mold (offline, so it stays
  // locked with its number pending), the pot only goes back.
  for (bool tapLocked : {false, true}) {
    SCOPED_TRACE(tapLocked ? "a locked mold tapped" : "nothing tapped");
    if (tapLocked) tap({-1.8f, 3, 0});
    pourAttempt();
    EXPECT_TRUE(potTakesDrags());
    EXPECT_FLOAT_EQ(pot().y, 1.4f);
  }
  EXPECT_EQ(frame::GameManager::Instance().selectmold, 1);

  tap({1.8f, 3, 0});
  seconds(2.5f);
  EXPECT_EQ(chosenMold(), 3);
  pointer(true, pot());
  pointer(true, pot() + Vec3{0, -1.4f, 0});
  EXPECT_FALSE(potTakesDrags());
  pointer(false, pot());
  seconds(1.1f);
  EXPECT_EQ(engine_->findAny("Liq3")->get<platform::SpriteRenderer>()->sprite(), "Shape3Color1");
}

TEST_F(PotTest, StartedOnItsOwnItShowsAndPoursFlavourOne) {
  EXPECT_EQ(engine_->findAny("Liquid")->get<platform::SpriteRenderer>()->sprite(), "Flavor1");
  tap({1.8f, 3, 0});
  seconds(2.5f);
  pointer(true, pot());
  pointer(true, pot() + Vec3{0, -1.4f, 0});
  pointer(false, pot());
  seconds(0.7f);
  platform::GameObject* stream = engine_->findAny("Part1");
  EXPECT_TRUE(stream->get<platform::AudioSource>()->isPlaying());
  EXPECT_TRUE(stream->get<platform::ParticleSystem>()->isPlaying());
  seconds(1);
  EXPECT_GT(engine_->findAny("Bowl")->position().x, 1.5f) << "the pot is on its way out";
  EXPECT_FALSE(stream->get<platform::ParticleSystem>()->isPlaying()) << "no stream hangs where the pot was";
  EXPECT_EQ(errors(), 0u);
}

}  // namespace
}  // namespace lines::candy
