// The scene table: it keeps its rules and agrees with the catalogue, a scene
// file without its controller is refused, each scene clears its own step flags
// when it starts, and Back first closes what is up over the scene.
#include "frame/scene_flow.h"

#include <gtest/gtest.h>

#include <functional>

#include "../platform/engine_fixture.h"
#include "frame/advertising.h"
#include "frame/game_manager.h"
#include "frame/parents_gate.h"
#include "platform/ads.h"
#include "platform/data_files.h"
#include "platform/registry.h"

namespace frame {
namespace {

// The shipped catalogue and table agree and keep the table's rules, and
// each controller made from the registry finds its own row by the name it
// was registered under.
TEST(SceneTable, TheShippedTableKeepsItsRulesAndEachControllerFindsItsRow) {
  std::vector<platform::SceneEntry> catalogue;
  std::string scenes = std::string(SUGARPLUM_SOURCE_ASSETS) + "/scenes";
  ASSERT_EQ(platform::loadSceneCatalogue(scenes + "/catalogue.json", "catalogue.json", scenes, catalogue), "");
  EXPECT_EQ(checkSceneList(catalogue), "");
  for (const SceneRow& r : sceneTable()) {
    SCOPED_TRACE(r.controller);
    EXPECT_EQ(rowOf(platform::Registry::global().find(r.controller)->create()->typeName()), &r);
  }
}

// Each rule of the table, broken once in a copy of it, refuses the game's
// start naming the scene and the rule.
TEST(SceneTable, ATableThatBreaksARuleIsRefusedNamingIt) {
  struct Case {
    const char* broken;
    std::function<void(std::vector<SceneRow>&, std::vector<platform::SceneEntry>&)> edit;
    const char* message;
  } cases[] = {
      {"a catalogue scene without a row", [](auto& t, auto&) { t.erase(t.begin() + 3); },
       "scene 3 (scene03.json) has no row in the table"},
      {"a row without a file", [](auto&, auto& c) { c.erase(c.begin() + 3); },
       "scene 3 (ScriptSlection) has no file in the catalogue"},
      {"an index twice", [](auto& t, auto&) { t.push_back(t[3]); },
       "scene 3 (ScriptSlection): the index is in the table twice"},
      {"an unknown controller", [](auto& t, auto&) { t[4].controller = "Nobody"; },
       "scene 4 (Nobody): no component type of that name is registered"},
      {"a controller twice", [](auto& t, auto&) { t[5].controller = "GillterADD"; },
       "scene 4 (GillterADD): scene 5 has the same controller"},
      {"Next backwards", [](auto& t, auto&) { t[9].next = 8; },
       "scene 9 (Script3): Next goes to scene 8; it only goes forward"},
      {"Next to itself", [](auto& t, auto&) { t[9].next = 9; }, "scene 9 (Script3): Next goes to scene 9"},
      {"Next off the table", [](auto& t, auto&) { t[9].next = 40; }, "scene 9 (Script3): Next goes to scene 40"},
      {"Back forwards", [](auto& t, auto&) { t[9].backTo = 10; },
       "scene 9 (Script3): Back goes to scene 10; it only goes back"},
      {"a final scene with a next", [](auto& t, auto&) { t[11].next = 12; },
       "scene 11 (Script5): a final scene's Next serves the sweet"},
      {"an end-screen controller on a scene that is not final",
       [](auto& t, auto&) { t[11].controller = "Script3", t[9].controller = "Script5"; },
       "scene 9 (Script5): only a final scene (with `end`) offers the end screen"},
      {"a final scene whose controller has no end screen",
       [](auto& t, auto&) { t[10].end = EndScreen{}, t[10].next.reset(); },
       "scene 10 (Script4): a final scene's controller offers the end screen"},
  };
  std::vector<platform::SceneEntry> shipped;
  std::string scenes = std::string(SUGARPLUM_SOURCE_ASSETS) + "/scenes";
  ASSERT_EQ(platform::loadSceneCatalogue(scenes + "/catalogue.json", "catalogue.json", scenes, shipped), "");
  for (auto& c : cases) {
    SCOPED_TRACE(c.broken);
    std::vector<SceneRow> table(sceneTable().begin(), sceneTable().end());
    std::vector<platform::SceneEntry> catalogue = shipped;
    c.edit(table, catalogue);
    std::string err = checkSceneTable(table, catalogue);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

class SceneStartTest : public platform::testing::EngineFixture {};

TEST_F(SceneStartTest, ASceneFileWithoutItsControllerIsRefused) {
  scene(0, R"({"objects": [{"name": "Main Camera", "components": [{"type": "Script0"}]}]})");
  scene(2, R"({"objects": [{"name": "Main Camera", "components": [{"type": "Script0"}]}]})");
  start();
  engine_->sceneCheck = checkSceneController;
  std::string err = engine_->loadScene(2);
  EXPECT_NE(err.find("s2.json"), std::string::npos) << err;
  EXPECT_NE(err.find("\"Scenemixingcandy\""), std::string::npos) << err;
  EXPECT_EQ(engine_->sceneIndex(), 0) << "the running scene stays";
}

TEST_F(SceneStartTest, EachSceneClearsTheFlagsItOwnsAndKeepsTheChoices) {
  struct Case {
    int scene;
    const char* controller;
    const char* field;
    bool flagAfter;  // for bool fields
    int numberAfter;
  } cases[] = {
      {2, "Scenemixingcandy", "FlavBlue", false, 0}, {2, "Scenemixingcandy", "Anim", false, 0},
      {2, "Scenemixingcandy", "Flavorsss", false, 7},  // kept from the last run
      {3, "ScriptSlection", "selectmold", false, 0},   {5, "StickSelection", "selctstick", false, 0},
      {8, "Script1", "EggB", false, 0},                {10, "Script4", "DonutReact3", true, 0},
      {10, "Script4", "Do2", false, 0},                {11, "Script5", "C", false, 0},
      {12, "GummyMixing", "GummyFlavor", false, 0},    {14, "ScriptAddGummy", "gummyBowl", false, 0},
      {16, "ScriptGumyToping", "GummyD", false, 0},    {16, "ScriptGumyToping", "Gummymold", false, 7},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.controller) + " " + c.field);
    std::string objects = std::string(R"({"name": "Main Camera", "components": [{"type": ")") + c.controller + "\"}]}";
    // With what the controller cannot start without.
    for (auto& need : platform::Registry::global().find(c.controller)->needs)
      objects += R"(, {"name": ")" + need + "\"}";
    scene(c.scene, R"({"objects": [)" + objects + "]}");
    auto& g = GameManager::Instance();
    auto* f = GameManager::field(c.field);
    ASSERT_NE(f, nullptr);
    // Every field set away from its start value, then the scene starts.
    for (auto& each : GameManager::fields())
      std::visit([&](auto m) {
        if constexpr (std::is_same_v<decltype(m), Flag>) g.*m = !(c.flagAfter);
        else g.*m = 7;
      }, each.member);
    start(c.scene);
    std::visit([&](auto m) {
      if constexpr (std::is_same_v<decltype(m), Flag>) EXPECT_EQ(g.*m, c.flagAfter);
      else EXPECT_EQ(g.*m, c.numberAfter);
    }, f->member);
    g = GameManager();
  }
}

// While the parents' gate or an ad card is up, Back closes it and does
// nothing else (a video closed so is skipped); the next press goes back.
TEST_F(SceneStartTest, BackClosesWhatIsUpOverTheSceneAndOnlyThat) {
  std::vector<platform::ShowResult> results;
  struct Case {
    const char* object;
    std::function<void(platform::AdServices&)> open;
  } cases[] = {
      {"ParentsGate", [](platform::AdServices&) { askParents(nullptr); }},
      {"HouseVideo",
       [&results](platform::AdServices& a) {
         a.video().show("rewardedVideo", [&results](platform::ShowResult r) { results.push_back(r); });
       }},
      {"HouseInterstitial",
       [](platform::AdServices& a) {
         a.interstitials().start("app", "sign");
         a.interstitials().cacheInterstitial(platform::InterstitialNetwork::kDefaultLocation);
         a.interstitials().showInterstitial(platform::InterstitialNetwork::kDefaultLocation);
       }},
  };
  scene(0, R"({"objects": [{"name": "Main Camera", "components": [{"type": "Script0"}]}]})");
  scene(1, R"({"objects": [{"name": "Main Camera", "components": [{"type": "Script1Selection"}]},
                {"name": "Selectionbg"}, {"name": "Btn"}, {"name": "Btn1"}, {"name": "Next"}]})");
  auto back = [this] {
    engine_->inputFeed.key(platform::kKeyBack, true);
    engine_->frame();
    engine_->inputFeed.key(platform::kKeyBack, false);
    engine_->frame();
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.object);
    platform::Engine& e = start(1);
    e.adScript.cards = true;  // the cards as a window shows them
    for (const char* art : {"ad-shade", "ad-close", "ad-video", "ad-interstitial"})
      e.sprites.add({art, "art/box.png", {1, 1}});
    e.frame();
    c.open(adServices(e));
    e.frame();
    ASSERT_NE(e.find(c.object), nullptr);
    back();
    EXPECT_EQ(e.find(c.object), nullptr);
    EXPECT_EQ(e.sceneIndex(), 1);
    back();
    EXPECT_EQ(e.sceneIndex(), 0);
  }
  EXPECT_EQ(results, std::vector{platform::ShowResult::Skipped});
}

}  // namespace
}  // namespace frame
