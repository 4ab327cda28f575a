// The donut drag script's dispatch, its scenes' parts joined in scene
// order: which rows run for which object, where, and in what order; and the
// tray drop step, which no scene of the line has.
#include <gtest/gtest.h>

#include "../../platform/engine_fixture.h"
#include "frame/game_manager.h"
#include "lines/donut/donut_drag.h"

namespace lines::donut {
namespace {

using frame::GameManager;
using platform::GameObject;
using platform::Vec3;

// Scene 0 holds the four frying donuts, the glitter donut and the tray, and SetUp raises both
// flags of each frying donut. A spoon row that fails to hold therefore does so because of
// position, or because the test itself changed something.
class DragDispatchTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The box is one unit square, so an object's rendered box reaches 0.5 each way from its
    // position: Donut1 at (-2, -2) covers -2.5 to -1.5 on both axes. The spoon and bottle numbers
    // below rest on this size.
    write("sprites.json", R"({"sprites": {
      "box": {"image": "art/box.png", "size": [1, 1]},
      "Microwave-Close": {"image": "art/m.png", "size": [1, 1]}}})");
    auto& g = GameManager::Instance();
    g.DonutReact1 = g.DonutReact2 = g.DonutReact3 = g.DonutReact4 = true;
    g.donut1 = g.donut2 = g.donut3 = g.donut4 = true;
    scene(0, R"({"objects": [
      {"name": "Donut1", "sprite": "box", "position": [-2, -2, 0]},
      {"name": "Donut2", "sprite": "box", "position": [0, -2, 0]},
      {"name": "Donut3", "sprite": "box", "position": [2, -2, 0]},
      {"name": "Donut4", "sprite": "box", "position": [-2, -4, 0]},
      {"name": "Donut50", "sprite": "box", "position": [2, -4, 0]},
      {"name": "Tray1", "sprite": "box", "position": [-2, 2, 0]}
    ]})");
    start();
  }
  void TearDown() override {
    // The flags live in the shared GameManager, not in the engine, so they would carry over into
    // the next test if they were not lowered here.
    auto& g = GameManager::Instance();
    g.DonutReact1 = g.DonutReact2 = g.DonutReact3 = g.DonutReact4 = false;
    g.donut1 = g.donut2 = g.donut3 = g.donut4 = false;
    EngineFixture::TearDown();
  }
  // Makes a bare object with no sprite or drag component, since rowsHolding is asked directly.
  // Nothing removes it afterwards, so objects of the same name pile up during a test. A null tag
  // leaves the object untagged.
  GameObject* thing(const char* name, const char* tag, Vec3 at) {
    GameObject* o = engine_->create(name);
    if (tag) o->setTag(tag);
    o->setPosition(at);
    return o;
  }
};

struct Rect {
  float minX, maxX, minY, maxY;
};
// A null tag marks a row matched by name. Row 22 goes by its tag, so its name is arbitrary.
struct Expected {
  int order;
  const char* name;
  const char* tag;
  Rect area;
};
constexpr Rect kBowl{-2.98f, 2.98f, -3.42f, 0.42f};
// Differs from kBowl only in its top, 1.125 instead of 0.42.
constexpr Rect kOverTheBowl{-2.98f, 2.98f, -3.42f, 1.125f};
constexpr Rect kOil{-3.09f, 3, 0.09f, 1.23f};
// The rows with a fixed area, as the game's scenes rely on them.
constexpr Expected kFixedRows[] = {
    {1, "Milk", nullptr, kOverTheBowl},
    {2, "Baking", nullptr, kOverTheBowl},
    {3, "Floor", nullptr, kOverTheBowl},
    {4, "Chene", nullptr, kOverTheBowl},
    {5, "Salt", nullptr, kOverTheBowl},
    {6, "ButterP", nullptr, kOverTheBowl},
    {7, "Egg", nullptr, kOverTheBowl},
    {8, "Egg1", nullptr, kOverTheBowl},
    {9, "Spoon", nullptr, kBowl},
    {10, "Bailna", nullptr, {-2.8f, 2.4f, -3, 1.9f}},
    {11, "Cutter", nullptr, {-3, 3, 2.16f, 2.54f}},
    {12, "Donut1", nullptr, kOil},
    {13, "Donut2", nullptr, kOil},
    {14, "Donut3", nullptr, kOil},
    {15, "Donut4", nullptr, kOil},
    {22, "Anything", "Tray", {-2.66f, 2.19f, -0.5f, 0.82f}},
};

TEST_F(DragDispatchTest, FixedAreasHoldStrictlyInsideAndNotOnTheirBounds) {
  for (const Expected& e : kFixedRows) {
    const Rect& r = e.area;
    // Each point tries one bound and stays midway on the other axis, so a failure points to a
    // single edge. For kBowl the middle is (0, -1.5), and the left edge is tried at x -2.979 and
    // -2.98.
    float cx = (r.minX + r.maxX) / 2, cy = (r.minY + r.maxY) / 2, d = 1e-3f;
    const Vec3 inside[] = {{r.minX + d, cy}, {r.maxX - d, cy}, {cx, r.minY + d}, {cx, r.maxY - d}};
    const Vec3 onBound[] = {{r.minX, cy}, {r.maxX, cy}, {cx, r.minY}, {cx, r.maxY}};
    for (Vec3 p : inside)
      EXPECT_EQ(DonutDrag::rowsHolding(*thing(e.name, e.tag, p)), std::vector<int>{e.order})
          << "row " << e.order << " at " << p.x << ", " << p.y;
    for (Vec3 p : onBound)
      EXPECT_TRUE(DonutDrag::rowsHolding(*thing(e.name, e.tag, p)).empty())
          << "row " << e.order << " at " << p.x << ", " << p.y;
  }
}

// The spoon scoops a donut its head passes over, within 0.2 of the donut's
// box; the bottle pours over the donut and up to 1 over its top; the spoon
// lays its donuts anywhere over the tray.
TEST_F(DragDispatchTest, SpoonAndBottleRowsUseTheRenderedBoxOfTheirDonut) {
  // The values sit just inside and exactly on each limit. Donut2 ends at x 0.5, so with the 0.2
  // margin 0.69 holds and 0.7 does not. Donut50's top is -3.5, so the bottle holds at -2.51 but
  // not at -2.5. The tray has no margin: its top is 2.5.
  struct Case {
    const char* name;
    Vec3 at;
    std::vector<int> rows;
  } cases[] = {
      {"Chamach", {-2, -2}, {17}},      {"Chamach", {0.69f, -2}, {18}},
      {"Chamach", {2, -1.31f}, {19}},   {"Chamach", {-2.69f, -4}, {20}},
      {"Chamach", {0.7f, -2}, {}},      {"Chamach", {-2, -1.3f}, {}},
      {"Chamach", {-2, 2.49f}, {16}},   {"Chamach", {-2, 2.5f}, {}},
      {"Bottle", {2, -4}, {21}},        {"Bottle", {2, -2.51f}, {21}},
      {"Bottle", {2.5f, -4}, {}},       {"Bottle", {2, -2.5f}, {}},
      {"Bottle", {-2, -2}, {}},  // the bottle has only the glitter donut
  };
  for (auto& c : cases)
    EXPECT_EQ(DonutDrag::rowsHolding(*thing(c.name, nullptr, c.at)), c.rows) << c.name << " " << c.at.x << ", " << c.at.y;

  // A donut still frying, one already scooped, or one the scene does not
  // hold, is passed over.
  GameManager::Instance().donut1 = false;
  // This spot gave row 17 above, so only the lowered flag can empty the result. The next check
  // does the same with the other flag of the pair.
  EXPECT_TRUE(DonutDrag::rowsHolding(*thing("Chamach", nullptr, {-2, -2})).empty());
  GameManager::Instance().DonutReact2 = false;
  EXPECT_TRUE(DonutDrag::rowsHolding(*thing("Chamach", nullptr, {0, -2})).empty());
  engine_->destroy(engine_->find("Donut50"));
  // A frame is run so that the destruction has taken effect before the bottle's row looks for its
  // donut.
  engine_->frame();
  EXPECT_TRUE(DonutDrag::rowsHolding(*thing("Bottle", nullptr, {2, -4})).empty());
}

TEST_F(DragDispatchTest, EveryRowThatHoldsRunsInTableOrder) {
  // Rows are independent: one object can meet several in one frame.
  EXPECT_EQ(DonutDrag::rowsHolding(*thing("Spoon", "Tray", {0, 0.3f})), (std::vector<int>{9, 22}));
  EXPECT_EQ(DonutDrag::rowsHolding(*thing("Egg1", "Tray", {0, 0.3f})), (std::vector<int>{8, 22}));
  // With the tray and all four donuts stacked on one spot, the spoon meets all five of its rows at
  // once, and the result must list them in ascending order.
  for (const char* d : {"Donut1", "Donut2", "Donut3", "Donut4", "Tray1"}) engine_->find(d)->setPosition({-1, 1.2f, 0});
  EXPECT_EQ(DonutDrag::rowsHolding(*thing("Chamach", nullptr, {-1, 1.2f})), (std::vector<int>{16, 17, 18, 19, 20}));
  // kFixedRows covers rows 1 to 15 and 22, and the spoon and bottle cases cover 16 to 21. A new
  // row changes this count and needs a case of its own.
  EXPECT_EQ(DonutDrag::places(), 22);
}

TEST_F(DragDispatchTest, TheTrayDropJumpsTheMouldAndClosesTheOven) {
  scene(0, R"({"objects": [
    {"name": "Tray", "tag": "Tray", "sprite": "box", "position": [0, 3, 0], "collider": true,
     "components": [{"type": "Drag"}]},
    {"name": "hand", "sprite": "box", "position": [-2, 4, 0]},
    {"name": "Dip", "audio": {"sound": "pop"}},
    {"name": "Mould", "sprite": "box", "position": [2, -3, 0]},
    {"name": "Oven", "sprite": "box", "position": [-2, -3, 0]},
    {"name": "Btn", "sprite": "box", "position": [2, 3, 0], "button": {"interactable": false}}
  ]})");
  // Starts afresh on the scene just written, which replaces the donuts from SetUp.
  start();
  pointer(true, {0, 3, 0});
  // The tray is now inside row 22's area with the finger still down. The checks that follow come
  // before the release, so the drop must act during the drag.
  pointer(true, {0, 0.3f, 0});
  EXPECT_EQ(engine_->find("Tray")->get<DonutDrag>(), nullptr);
  EXPECT_EQ(engine_->find("hand"), nullptr);
  EXPECT_EQ(engine_->find("Dip")->get<platform::AudioSource>()->playCount(), 1);
  pointer(false, {0, 0.3f, 0});
  EXPECT_NEAR(engine_->find("Tray")->position().y, 0.3f, 1e-4f);  // not sent home
  // At 60 frames a second this is just over one second, and the mould, oven and button are checked
  // only after it.
  for (int i = 0; i < 61; ++i) engine_->frame();
  Vec3 m = engine_->find("Mould")->position();
  EXPECT_NEAR(m.x, -0.47f, 1e-4f);
  EXPECT_NEAR(m.y, 0.72f, 1e-4f);
  auto* oven = engine_->find("Oven")->get<platform::SpriteRenderer>();
  EXPECT_EQ(oven->sprite(), "Microwave-Close");
  EXPECT_EQ(oven->order(), 4);
  EXPECT_TRUE(engine_->find("Btn")->get<platform::Button>()->interactable);
}

}  // namespace
}  // namespace lines::donut
