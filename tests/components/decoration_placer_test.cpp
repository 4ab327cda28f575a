// The decoration placer: arming by choice, placing on a touch of the sweet,
// the stick that stays armed, locked items and their interstitial unlock,
// and the landing of candies, icing and face layers.
#include "components/decoration_placer.h"

#include <gtest/gtest.h>

#include "../frame/fake_ads.h"
#include "../platform/engine_fixture.h"
#include "frame/game_manager.h"

namespace components {
namespace {

using frame::GameManager;
using platform::GameObject;
using platform::Vec3;

// Each case plays on one small scene: a sweet that carries the placer, an empty ToppingParent that
// gathers the copies, and bare objects whose scale, sprite or active flag shows what the placer
// did. Cases act through choose() and the pointer, then read the scene, the store, the log and
// GameManager.
class DecorationPlacerTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The manager is one shared instance that outlives a case, so a fresh one is assigned;
    // otherwise A, C or selctstick set by one case would leak into the next.
    GameManager::Instance() = GameManager();
    write("sprites.json", R"({"sprites": {"box": {"image": "a.png", "size": [1, 1]},
      "icing-0": {"image": "a.png", "size": [1, 1]}, "icing-2": {"image": "a.png", "size": [1, 1]},
      "char-1": {"image": "a.png", "size": [1, 1]}}})");
    // Each topping list starts with null because choices count from 1: stick 5 is the last of
    // topping0's six entries. Btn, Button, ICE and Char start at scale 0, so a case can tell when
    // one has been shown.
    scene(0, R"({"objects": [
      {"name": "Sweet", "sprite": "box", "scale": 6, "collider": true,
       "components": [{"type": "ToppingScript",
         "topping0": [null, "s", "s", "s", "s", "s"], "topping1": [null, "c", "c", "c", "c"],
         "topping2": [null, "i", "i"], "topping3": [null, "c", "c"], "Sotia": ["Lock2", "Lock5", "Lock8"]}]},
      {"name": "ToppingParent"},
      {"name": "Stick", "position": [0, 2, 0]}, {"name": "Icing", "position": [0, -1, 0]},
      {"name": "GM2", "position": [1, 1, 0]}, {"name": "GM3", "position": [-1, 1, 0]},
      {"name": "Btn", "sprite": "box", "scale": 0}, {"name": "Button", "sprite": "box", "scale": 0},
      {"name": "ICE", "sprite": "box", "scale": 0}, {"name": "Char", "sprite": "box", "scale": 0},
      {"name": "Lock2"}, {"name": "Lock5"}, {"name": "Lock8"},
      {"name": "par3", "particles": {"preset": "sparkle"}, "audio": {"sound": "pop"}},
      {"name": "PFinal", "particles": {"preset": "sparkle"}, "audio": {"sound": "pop"}},
      {"name": "10", "audio": {"sound": "pop"}}, {"name": "11", "audio": {"sound": "pop"}},
      {"name": "P2", "audio": {"sound": "pop"}}, {"name": "click", "audio": {"sound": "pop"}}
    ], "templates": [{"name": "s", "sprite": "box"}, {"name": "c", "sprite": "box"}, {"name": "i", "sprite": "box"}]})");
    start();
    engine_->setAds(&ads_);
    // Fixes the network answer, so that results do not depend on the machine running the tests;
    // the offline case turns it off again.
    engine_->system.setReachabilityOverride(true);
    engine_->frame();
  }
  void TearDown() override {
    // The engine holds only a pointer to ads_, and a derived fixture's members are destroyed
    // before its base's, so the pointer must be cleared first.
    engine_->setAds(nullptr);
    EngineFixture::TearDown();
  }
  DecorationPlacer& placer() { return *engine_->find("Sweet")->get<DecorationPlacer>(); }
  // Chooses as a panel button does, with the finger at a world point.
  void choose(void (DecorationPlacer::*op)(int), int n, Vec3 finger = {0, 0, 0}) {
    // The finger is put in place before the op runs, because its position decides the outcome:
    // over the sweet, as at the default origin, a copy is placed at once; elsewhere the choice
    // only arms.
    engine_->input.setPointer(false, engine_->camera.worldToScreen(finger));
    engine_->callInPointerPhase([&] { (placer().*op)(n); });
    engine_->frame();
  }
  size_t copies() { return engine_->find("ToppingParent")->children().size(); }
  // Matches a whole log line exactly, not a part of one.
  bool logged(const std::string& t) {
    for (auto& l : engine_->log.lines())
      if (l.text == t) return true;
    return false;
  }
  frame::testing::FakeAds ads_;
};

TEST_F(DecorationPlacerTest, AChoiceOffTheSweetArmsAndTheNextTouchPlaces) {
  // The sweet is a 1 x 1 sprite at scale 6, centred near the origin, so y = 30 is far outside it.
  choose(&DecorationPlacer::chooseCandy, 2, {0, 30, 0});
  EXPECT_TRUE(placer().candyArmed);
  EXPECT_EQ(copies(), 0u);
  pointer(true, {0.5f, 0.5f, 0});
  pointer(false, {0.5f, 0.5f, 0});
  ASSERT_EQ(copies(), 1u);
  EXPECT_FALSE(placer().candyArmed) << "a candy disarms after one copy";
  EXPECT_TRUE(GameManager::Instance().A);
  seconds(1.1f);
  Vec3 at = engine_->find("ToppingParent")->child(0)->position();
  EXPECT_TRUE(-1.25f <= at.x && at.x <= 1.25f && -2.03f <= at.y && at.y <= 1.07f) << at.x << ", " << at.y;
  // It lands with no icing put on yet: the icing layer stays hidden.
  EXPECT_EQ(engine_->find("ICE")->localScale().x, 0);
  EXPECT_TRUE(engine_->input.cursorVisible()) << "the pointer comes back when the finger lifts";
  // A number outside the family places nothing.
  choose(&DecorationPlacer::chooseCandy, 9);
  // Character 0 lands on the null that opens the list, while candy 9 above is past the end of a
  // list of five entries.
  choose(&DecorationPlacer::chooseCharacter, 0);
  EXPECT_EQ(copies(), 1u);
}

TEST_F(DecorationPlacerTest, TheStickStaysArmedButALockedStickIsNotPlaced) {
  choose(&DecorationPlacer::chooseStick, 1);
  choose(&DecorationPlacer::chooseStick, 3);
  EXPECT_EQ(copies(), 2u);
  EXPECT_EQ(GameManager::Instance().selctstick, 3);
  seconds(2.1f);
  EXPECT_NEAR(engine_->find("Btn")->localScale().x, 0.8f, 1e-4f);
  // The copy ends at y = 2, the height of the scene's Stick object, not at the origin where the
  // finger was.
  EXPECT_NEAR(engine_->find("ToppingParent")->child(0)->position().y, 2, 1e-4f);
  // Stick 5 is locked: until its video is watched the armed mode places
  // nothing, not even the stick chosen before it; a finished video chooses
  // and places it at once.
  choose(&DecorationPlacer::chooseStick, 5);
  EXPECT_EQ(engine_->store().getInt("SotiaICon2"), 0);
  EXPECT_TRUE(engine_->findAny("Lock5")->activeSelf());
  EXPECT_EQ(copies(), 2u);
  pointer(true, {0, 0, 0});
  pointer(false, {0, 0, 0});
  EXPECT_EQ(copies(), 2u);
  EXPECT_EQ(GameManager::Instance().selctstick, 3);
  // From here on the fake reports a video watched to its end, so the same choice that was refused
  // above now unlocks stick 5.
  ads_.videoResult = platform::ShowResult::Finished;
  choose(&DecorationPlacer::chooseStick, 5);
  EXPECT_EQ(engine_->store().getInt("SotiaICon2"), 2);
  EXPECT_FALSE(engine_->findAny("Lock5")->activeSelf());
  EXPECT_EQ(copies(), 3u);
  EXPECT_EQ(GameManager::Instance().selctstick, 5);
}

TEST_F(DecorationPlacerTest, ALockedCandyOfflinePlacesNothingAndStoresNothing) {
  engine_->system.setReachabilityOverride(false);
  choose(&DecorationPlacer::chooseCandy, 1);
  EXPECT_TRUE(logged("Error No Internet Connection"));
  EXPECT_FALSE(placer().candyArmed);
  EXPECT_EQ(copies(), 0u);
  EXPECT_EQ(engine_->store().getInt("CandyCandy1"), 0);
  // A turns true when a candy is placed, as the first case shows, so false here confirms that the
  // refused choice left no mark.
  EXPECT_FALSE(GameManager::Instance().A);
}

TEST_F(DecorationPlacerTest, IcingAndFaceCopiesGoAfterTwoSecondsLeavingTheirLayers) {
  GameManager::Instance().C = true;
  choose(&DecorationPlacer::chooseCandy, 2);
  choose(&DecorationPlacer::chooseIcing, 2);
  EXPECT_TRUE(logged("DOne Sprite"));
  choose(&DecorationPlacer::chooseCharacter, 1);
  EXPECT_EQ(copies(), 3u);
  // Just over the two seconds that icing and face copies live, so both are gone and the count
  // falls from 3 to 1.
  seconds(2.1f);
  EXPECT_EQ(copies(), 1u) << "only the candy stays";
  // The layer's sprite name ends in the number chosen: icing 2 gives icing-2, and character 1
  // gives char-1.
  EXPECT_EQ(engine_->find("ICE")->get<platform::SpriteRenderer>()->sprite(), "icing-2");
  EXPECT_EQ(engine_->find("Char")->get<platform::SpriteRenderer>()->sprite(), "char-1");
  EXPECT_NEAR(engine_->find("Char")->localScale().x, 1, 1e-4f);
  EXPECT_NEAR(engine_->find("Button")->localScale().y, 0.8f, 1e-4f);
}

}  // namespace
}  // namespace components
