// The gummy drag script's dispatch: its sixteen places in order, the strict
// drop areas, and the freezer rows that hold only for the chosen mold.
#include <gtest/gtest.h>

#include "../../platform/engine_fixture.h"
#include "frame/game_manager.h"
#include "lines/gummy/gummy_drag.h"

namespace lines::gummy {
namespace {

using frame::GameManager;
using platform::GameObject;
using platform::Vec3;

class GummyDragDispatchTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene(0, R"({"objects": []})");
    start();
  }
  void TearDown() override {
    GameManager::Instance().Gummymold = 0;
    EngineFixture::TearDown();
  }
  std::vector<int> rows(const char* name, Vec3 at) {
    GameObject* o = engine_->create(name);
    o->setPosition(at);
    return GummyDrag::rowsHolding(*o);
  }
};

TEST_F(GummyDragDispatchTest, SixteenPlacesInTheOrderOfPlay) {
  EXPECT_EQ(GummyDrag::places(), 16);
  GameManager::Instance().Gummymold = 3;
  struct Case {
    const char* name;
    Vec3 at;
    std::vector<int> rows;
  } cases[] = {
      // Over the pot and the air over its rim, each bottle up to a little
      // under where it waits: the water, the four flavours; the spoon; the
      // bowl over the mold.
      {"BottleWater", {2.9f, -3.4f}, {1}}, {"BottleWater", {0, 0.74f}, {1}}, {"BottleWater", {0, 0.75f}, {}},
      {"Flavor1", {0, 1.19f}, {2}},       {"Flavor4", {0, 0.3f}, {5}},      {"Flavor4", {0, 1.2f}, {}},
      {"Spoon", {0, 0}, {6}},             {"Spoon", {0, 0.42f}, {}},
      {"BowlAA", {-2.9f, 0.69f}, {7}},    {"BowlAA", {0, 0.7f}, {}},        {"BowlAA", {2.98f, 0}, {}},
      {"Flavor5", {0, 0}, {}},
      // The freezer's band, for the chosen mold only.
      {"Mold500C", {0, 0.37f}, {10}},  {"Mold500C", {0, 0.38f}, {}},  {"Mold500C", {0, -0.86f}, {}},
      {"Mold500", {0, 0}, {}},         {"Mold500D", {0, 0}, {}},
      // Up to just past the tray's right edge: the sugar pack and the gummies.
      {"SugarPack", {0.64f, 2.9f}, {12}}, {"SugarPack", {0.65f, 0}, {}}, {"Liq1", {-2.8f, -2.9f}, {13}},
      {"Liq4", {0, 0}, {16}},          {"Liq11", {0, 0}, {}},         {"Liq2", {-1, 3}, {}},
  };
  for (auto& c : cases) EXPECT_EQ(rows(c.name, c.at), c.rows) << c.name << " at " << c.at.x << ", " << c.at.y;
}

TEST_F(GummyDragDispatchTest, EachFreezerMoldHoldsOnlyWhenItIsTheChosenOne) {
  const char* molds[] = {"Mold500", "Mold500B", "Mold500C", "Mold500D"};
  for (int chosen = 0; chosen <= 4; ++chosen) {
    GameManager::Instance().Gummymold = chosen;
    for (int m = 1; m <= 4; ++m)
      EXPECT_EQ(rows(molds[m - 1], {0, 0}), m == chosen ? std::vector<int>{7 + m} : std::vector<int>{})
          << molds[m - 1] << " with mold " << chosen;
  }
}

}  // namespace
}  // namespace lines::gummy
