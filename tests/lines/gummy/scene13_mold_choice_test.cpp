// Scene 13's rewarded unlocks when videos overlap: each video unlocks the
// mold it was started for, whatever the player tapped while it played.
#include "lines/gummy/scene13_mold_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../frame/fake_ads.h"
#include "../../platform/engine_fixture.h"
#include "frame/game_manager.h"

namespace lines::gummy {
namespace {

using platform::ShowResult;

// A video service whose videos end only when the test says so.
struct PendingVideos : frame::testing::FakeAds {
  std::vector<ResultFn> running;
  void show(const std::string& placement, ResultFn done) override {
    calls.push_back("video.show " + placement);
    running.push_back(std::move(done));
  }
};

class MoldVideoTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene(0, R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "ScriptSeleGumy", "iconss": ["Lock1", "Lock2"]}]},
      {"name": "A", "children": [
        {"name": "Mold2", "sprite": "box", "children": [{"name": "Lock1", "sprite": "box"}]},
        {"name": "Mold4", "sprite": "box", "children": [{"name": "Lock2", "sprite": "box"}]}]},
      {"name": "Mold1"}, {"name": "Mold3"}, {"name": "Btn"}
    ]})");
    start();
    engine_->setAds(&ads_);
    engine_->system.setReachabilityOverride(true);
    engine_->frame();
    molds_ = engine_->find("Main Camera")->get<GummyMoldChoiceScene>();
  }
  void TearDown() override {
    engine_->setAds(nullptr);
    frame::GameManager::Instance().Gummymold = 0;
    EngineFixture::TearDown();
  }
  int stored(const char* key) { return engine_->store().getInt(key); }

  PendingVideos ads_;
  GummyMoldChoiceScene* molds_ = nullptr;
};

TEST_F(MoldVideoTest, EachVideoUnlocksTheMoldItWasStartedFor) {
  molds_->choose(4);
  molds_->choose(2);  // tapped while the first video still plays
  ASSERT_EQ(ads_.running.size(), 2u);
  EXPECT_EQ(frame::GameManager::Instance().Gummymold, 2);

  ads_.running[0](ShowResult::Finished);
  EXPECT_EQ(stored("MoldIcon2"), 2);
  EXPECT_EQ(stored("MoldIcon1"), 0);
  EXPECT_FALSE(engine_->findAny("Lock2")->activeSelf());
  EXPECT_TRUE(engine_->findAny("Lock1")->activeSelf());

  ads_.running[1](ShowResult::Skipped);
  EXPECT_EQ(stored("MoldIcon1"), 0);
  EXPECT_TRUE(engine_->findAny("Lock1")->activeSelf());
}

}  // namespace
}  // namespace lines::gummy
