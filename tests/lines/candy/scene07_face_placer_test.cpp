// The face placer: the serve button follows what was placed, eyes and ears
// change the face, and a locked toffee is placed once its video is watched.
#include "lines/candy/scene07_face_placer.h"

#include <gtest/gtest.h>

#include "../../frame/fake_ads.h"
#include "../../platform/engine_fixture.h"

namespace lines::candy {
namespace {

using platform::Vec3;

// Each test drives one FacePlacer on a candy at the origin, with the ads faked and the connection
// on, so a locked choice goes to the video instead of the offline cue. Tests make choices through
// choose() and read the results from the scene objects and the store.
class FacePlacerTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    write("sprites.json", R"({"sprites": {"box": {"image": "a.png", "size": [1, 1]},
      "Eyes-1": {"image": "a.png", "size": [1, 1]}, "Eyes-2": {"image": "a.png", "size": [1, 1]},
      "Ear-1": {"image": "a.png", "size": [1, 1]}}})");
    // Choices count from 1, so slot 0 of each topping list is null. Eye, Kan and Button start at
    // scale 0, and both keyframe sets start disabled, so whatever a test later sees shown or
    // running was turned on by a choice.
    scene(0, R"({"objects": [
      {"name": "Candy", "sprite": "box", "scale": 6, "collider": true,
       "components": [{"type": "ToppingScriptA", "topping1": [null, "t", "t", "t"], "topping2": [null, "t", "t"],
                       "topping3": [null, "t", "t"], "topping4": [null, "t"], "iconCandiesss": ["Lock1"]}]},
      {"name": "ToppingParent"}, {"name": "Lock1"},
      {"name": "Eye", "sprite": "box", "position": [0, 1, 0], "scale": 0,
       "keyframes": {"enabled": false, "clips": [{"name": "blink", "scale": [[0, [1, 1, 1]], [1, [1, 1, 1]]]}]}},
      {"name": "Kan", "sprite": "box", "position": [0, 2, 0], "scale": 0,
       "keyframes": {"enabled": false, "clips": [{"name": "wag", "scale": [[0, [1, 1, 1]], [1, [1, 1, 1]]]}]}},
      {"name": "Button", "sprite": "box", "scale": 0},
      {"name": "P", "particles": {"preset": "sparkle"}, "audio": {"sound": "pop"}},
      {"name": "11", "audio": {"sound": "pop"}}, {"name": "Click", "audio": {"sound": "pop"}}
    ], "templates": [{"name": "t", "sprite": "box"}]})");
    start();
    engine_->setAds(&ads_);
    engine_->system.setReachabilityOverride(true);
    engine_->frame();
  }
  void TearDown() override {
    // The engine holds a pointer to ads_, a member of this fixture, so it is cleared before the
    // base teardown runs.
    engine_->setAds(nullptr);
    EngineFixture::TearDown();
  }
  FacePlacer& placer() { return *engine_->find("Candy")->get<FacePlacer>(); }
  // Taking a member pointer lets one helper drive all four kinds of choice. The pointer rests
  // unpressed at the candy's middle, the operation runs in the pointer phase, and one frame
  // follows.
  void choose(void (FacePlacer::*op)(int), int n) {
    engine_->input.setPointer(false, engine_->camera.worldToScreen({0, 0, 0}));
    engine_->callInPointerPhase([&] { (placer().*op)(n); });
    engine_->frame();
  }
  size_t copies() { return engine_->find("ToppingParent")->children().size(); }
  float button() { return engine_->find("Button")->localScale().x; }
  frame::testing::FakeAds ads_;
};

TEST_F(FacePlacerTest, TheServeButtonFollowsWhatWasPlaced) {
  choose(&FacePlacer::chooseToffee, 2);
  choose(&FacePlacer::chooseToffee, 3);
  seconds(1.1f);
  EXPECT_EQ(button(), 0) << "toffees alone never show it";
  choose(&FacePlacer::chooseSprinkle, 2);
  seconds(1.1f);
  EXPECT_NEAR(button(), 0.8f, 1e-4f);
  for (auto& c : engine_->find("ToppingParent")->children()) {
    // The allowed area is not centred on zero: x runs from -1.13 to 1.25 and y from -1.19 to 1.11,
    // edges included.
    Vec3 p = c->position();
    EXPECT_TRUE(-1.13f <= p.x && p.x <= 1.25f && -1.19f <= p.y && p.y <= 1.11f) << p.x << ", " << p.y;
  }
  choose(&FacePlacer::chooseEyes, 1);
  choose(&FacePlacer::chooseEars, 1);
  seconds(1.1f);
  EXPECT_TRUE(placer().eyesOn && placer().earsOn);
  // With the wait above, this makes 3.15 seconds since the eyes and ears were chosen. The three
  // copies left are toffees 2 and 3 and sprinkle 2.
  seconds(2.05f);
  EXPECT_NEAR(button(), 1, 1e-4f) << "all four kinds on: full size";
  EXPECT_EQ(copies(), 3u) << "the flying eyes and ears are gone";
}

TEST_F(FacePlacerTest, EyesChosenTwiceShowTheSecondAndWakeTheFace) {
  choose(&FacePlacer::chooseEyes, 1);
  seconds(1.1f);
  choose(&FacePlacer::chooseEyes, 2);
  seconds(1.1f);
  EXPECT_EQ(engine_->find("Eye")->get<platform::SpriteRenderer>()->sprite(), "Eyes-2");
  EXPECT_TRUE(engine_->find("Eye")->get<platform::KeyframeAnimation>()->enabled());
  // One play for each of the two choices.
  EXPECT_EQ(engine_->find("P")->get<platform::AudioSource>()->playCount(), 2);
}

// One tap asks for the video; a finished one opens the toffee and places
// it once, with no second tap. Any other result leaves it locked.
TEST_F(FacePlacerTest, ALockedToffeeIsPlacedOnceItsVideoIsWatched) {
  // The failing results must come first: once a finished video stores 2 under the key, the toffee
  // stays open and no later tap would need a video.
  for (auto result : {platform::ShowResult::Skipped, platform::ShowResult::Failed}) {
    ads_.videoResult = result;
    choose(&FacePlacer::chooseToffee, 1);
    EXPECT_EQ(engine_->store().getInt("IconTOFi1"), 0);
    EXPECT_TRUE(engine_->findAny("Lock1")->activeSelf());
    EXPECT_EQ(copies(), 0u);
  }
  ads_.videoResult = platform::ShowResult::Finished;
  choose(&FacePlacer::chooseToffee, 1);
  EXPECT_EQ(ads_.calls.back(), "video.show rewardedVideo");
  EXPECT_EQ(engine_->store().getInt("IconTOFi1"), 2);
  EXPECT_FALSE(engine_->findAny("Lock1")->activeSelf());
  // Exactly one copy: the tap that asked for the video must not place a second besides the
  // reward's.
  EXPECT_EQ(copies(), 1u);
  EXPECT_TRUE(placer().toffeeOn);
}

}  // namespace
}  // namespace lines::candy
