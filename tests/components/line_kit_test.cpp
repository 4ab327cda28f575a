// The shared steps of the line scripts, on a small script of the test's
// own: numbered rows (one row for a family of four), pouring (drop, tilt,
// pour, exit handing over to the next step) and the freezer's timeline.
#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "components/freezer.h"
#include "components/line_drag.h"
#include "components/pour.h"
#include "frame/game.h"
#include "frame/game_manager.h"

namespace components {
namespace {

using frame::GameManager;
using platform::GameObject;
using platform::Vec3;

// Steps log here in the order they run, so a test can tell which step ran and which is still
// waiting. The log outlives each test, so SetUp empties it.
std::vector<std::string> g_calls;

// A small line script carried by the hook, the jug and the mold alike: the table picks the step by
// the object's name. Pouring runs pour, tilted, leaving; freezing runs freeze, doorShut, frozen.
// Each step hands the next one to a helper as a member pointer, so nothing here calls them
// directly.
class KitProbe : public LineDrag<KitProbe> {
 public:
  SUGARPLUM_TYPE()
  static const LineTable<KitProbe>& table();

  void dunk(int n) { g_calls.push_back("dunk " + std::to_string(n)); }
  void pick(int n) { g_calls.push_back("pick " + std::to_string(n)); }
  void pour() { pourDrop<KitProbe>(*this, pours()); }
  // Named in pours() as the jug's next step after the tilt; leaving runs only after the exit delay
  // in kJug.
  void tilted() { poured(*this, kJug, &KitProbe::leaving); }
  void leaving() {
    g_calls.push_back("leaving");
    enableNext("Next");
  }
  void freeze() { freezerDrop(*this, &KitProbe::doorShut); }
  void doorShut() {
    g_calls.push_back("shut");
    // The bar starts only from here, once the door has shut, and frozen follows when it is full.
    freezerRun(*this, &KitProbe::frozen);
  }
  void frozen() {
    g_calls.push_back("frozen");
    freezerOpen("Btn");
  }

  // What the pour changes: flag C is set, Fx plays, the jug's sprite becomes f2 and Water grows to
  // scale 1. The exit delay of 1 keeps leaving about a second behind the tilt.
  static constexpr Poured kJug{.flag = &GameManager::C, .effect = "Fx", .container = "Jug", .emptied = "f2",
                               .grows = {{"Water", {1, 1, 1}}}, .exitDelay = 1};
  static std::span<const PourStep<KitProbe>> pours() {
    // Static because the returned span only points at the array and does not keep it alive.
    static const PourStep<KitProbe> p[] = {{"Jug", true, {1, 0, 0}, 1, Vec3{0, 0, 70}, &KitProbe::tilted, std::nullopt}};
    return p;
  }
};

// The number passed in is the family member's, so of the hook's three members only 2 passes.
bool even(const GameObject&, int n) { return n % 2 == 0; }

const LineTable<KitProbe>& KitProbe::table() {
  using Row = DragRow<KitProbe>;
  // The first two rows stand for three members each. "Hook" has no #, so one hook answers to all
  // three of its members, and member n looks for the area of Cup n.
  static const Row rows[] = {
      {.name = "Cup#", .area = Area::fixed({-5, 5, -5, 5}), .family = 3, .numberedStep = &KitProbe::dunk},
      {.name = "Hook", .area = Area::of("Cup#"), .when = even, .family = 3, .numberedStep = &KitProbe::pick},
      {.name = "Jug", .area = Area::fixed({-1, 1, -1, 1}), .step = &KitProbe::pour},
      {.name = "Mold", .area = Area::fixed(kFreezerBand), .step = &KitProbe::freeze},
  };
  static const LineTable<KitProbe> t{.rows = rows};
  return t;
}
SUGARPLUM_COMPONENT(KitProbe, "KitProbe")

TEST(NumberedNames, MatchOnlyTheirOwnNumber) {
  // The number must match whole and as written: 12 is not 2, and "02" is not 2. Text after the
  // number counts too, so "Donut2b" fails "Donut#". A pattern without # goes with number 0, while
  // one with # needs digits even for 0.
  struct Case {
    const char* name;
    const char* pattern;
    int n;
    bool match;
  } cases[] = {
      {"Donut2", "Donut#", 2, true},  {"Donut2", "Donut#", 3, false}, {"Donut12", "Donut#", 12, true},
      {"Donut02", "Donut#", 2, false}, {"Donut", "Donut#", 0, false}, {"Liq22x", "Liq#x", 22, true},
      {"Milk", "Milk", 0, true},      {"Milk1", "Milk", 1, false},    {"Donut2b", "Donut#", 2, false},
  };
  for (auto& c : cases) EXPECT_EQ(matchesNumbered(c.name, c.pattern, c.n), c.match) << c.name << " ~ " << c.pattern;
  EXPECT_EQ(numbered("Shape#Color", 4), "Shape4Color");
}

class LineKitTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_calls.clear();
    // The manager is shared by all tests, so a flag C left set by one pour would let the next test
    // pass without pouring.
    GameManager::Instance() = GameManager();
    write("sprites.json", R"({"sprites": {"box": {"image": "a.png", "size": [1, 1]},
      "f2": {"image": "b.png", "size": [1, 1]}, "frezer-door-open": {"image": "c.png", "size": [1, 1]}}})");
    // Things start in the state the steps must change: the jug hangs under Shelf with a running
    // animation, Next has its collider and animation off, and Water, Bar and Btn have scale 0.
    // Sprites are 1 x 1, so areas can be worked out from positions.
    scene(0, R"({"objects": [
      {"name": "Tabletop"},
      {"name": "Cup1", "sprite": "box", "position": [-2, 3, 0]},
      {"name": "Cup2", "sprite": "box", "position": [0, 3, 0]},
      {"name": "Cup3", "sprite": "box", "position": [2, 3, 0]},
      {"name": "Hook", "sprite": "box", "position": [0, -4, 0], "collider": true, "components": [{"type": "KitProbe"}]},
      {"name": "Shelf", "position": [3, 3, 0], "children": [
        {"name": "Jug", "sprite": "box", "collider": true, "components": [{"type": "KitProbe"}],
         "keyframes": {"clips": [{"name": "w", "rotation": [[0, 0], [1, 5]]}]}}]},
      {"name": "Water", "sprite": "box", "scale": 0},
      {"name": "Fx", "particles": {"preset": "sparkle"}, "audio": {"sound": "pop"}},
      {"name": "Next", "sprite": "box", "collider": {"enabled": false},
       "keyframes": {"enabled": false, "clips": [{"name": "w", "rotation": [[0, 0], [1, 5]]}]}},
      {"name": "Mold", "sprite": "box", "position": [0, -3, 0], "collider": true, "components": [{"type": "KitProbe"}]},
      {"name": "hand", "sprite": "box", "scale": 1},
      {"name": "hand1", "sprite": "box"},
      {"name": "10", "audio": {"sound": "pop"}},
      {"name": "Door", "sprite": "box", "scale": 0, "order": 3},
      {"name": "FreezeDoor", "sprite": "box", "color": [1, 1, 1, 0]},
      {"name": "Fridge", "audio": {"sound": "pop", "loop": true}},
      {"name": "Bar", "sprite": "box", "scale": 0},
      {"name": "BarA", "sprite": "box", "scale": [0, 1, 1]},
      {"name": "Dot", "sprite": "box", "position": [-2, 4, 0]},
      {"name": "TP", "particles": {"preset": "sparkle"}, "audio": {"sound": "pop"}},
      {"name": "timer", "audio": {"sound": "pop"}},
      {"name": "Btn", "sprite": "box", "scale": 0}
    ]})");
    start();
  }
  GameObject* obj(const char* n) { return engine_->findAny(n); }
};

TEST_F(LineKitTest, AFamilyRowRunsForEachMemberWithItsNumber) {
  // The hook over the second cup: only the even member's area and condition hold.
  pointer(true, {0, -4, 0});
  // Cup2 spans x -0.5 to 0.5 and its neighbours start at 1.5 either side, so the path straight up
  // meets no other cup.
  pointer(true, {0, 3, 0});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"pick 2"}));
  // Places count from 1 through the families: cups 1 to 3, hook members 4 to 6, jug 7, mold 8. The
  // hook over Cup2 is therefore 5.
  EXPECT_EQ(KitProbe::rowsHolding(*obj("Hook")), (std::vector<int>{5}));
  EXPECT_EQ(KitProbe::places(), 8);
  // A cup named in the family meets its own row only.
  GameObject* cup = obj("Cup3");
  cup->addComponent<KitProbe>();
  // All cup rows share one fixed area, so only the number in the name picks place 3.
  EXPECT_EQ(KitProbe::rowsHolding(*cup), (std::vector<int>{3}));
}

// A named object's area may reach over its top, where a container takes
// what is held just over its rim, and around it, where a tool need only
// pass near a small thing; a quick path is caught where it enters the
// grown box.
TEST_F(LineKitTest, ANamedAreaReachesOverItsTopAndAroundIt) {
  // Cup1 covers x -2.5 to -1.5 and y 2.5 to 3.5. The first area raises only the top, to 4; the
  // second grows every side, to x -2.7 to -1.3 and y 2.3 to 3.7. Points on an edge are outside.
  const Area over = Area::of("Cup1").above(0.5f), near = Area::of("Cup1").around(0.2f);  // Cup1: 1 x 1 at (-2, 3)
  struct Case {
    const Area& area;
    Vec3 at;
    bool inside;
  } cases[] = {
      {over, {-2, 3.99f}, true},    {over, {-2, 4}, false},    {over, {-1.51f, 3.9f}, true},
      {over, {-1.5f, 3.9f}, false}, {over, {-2, 2.51f}, true}, {over, {-2, 2.5f}, false},
      {near, {-1.31f, 3}, true},    {near, {-1.3f, 3}, false}, {near, {-2, 2.31f}, true},
      {near, {-2, 3.69f}, true},    {near, {-2, 3.7f}, false},
  };
  for (auto& c : cases) EXPECT_EQ(c.area.containsStrict(c.at), c.inside) << c.at.x << ", " << c.at.y;
  // The result is a fraction of the path: from y 5 down to 3, the raised top at 4 is met halfway.
  std::optional<float> at = over.entry({-2, 5, 0}, {-2, 3, 0});
  ASSERT_TRUE(at);
  EXPECT_NEAR(*at, 0.5f, 1e-5f);
}

TEST_F(LineKitTest, APourTiltsPoursAndLeavesWakingTheNextStep) {
  pointer(true, obj("Jug")->position());
  pointer(true, {0, 0, 0});
  GameObject* jug = obj("Jug");
  // The held jug has left Shelf for Tabletop.
  EXPECT_EQ(jug->parent(), obj("Tabletop"));
  pointer(false, {0, 0, 0});
  EXPECT_EQ(jug->get<platform::KeyframeAnimation>(), nullptr);
  seconds(1);
  EXPECT_NEAR(jug->euler().z, 70, 0.01f);
  EXPECT_TRUE(GameManager::Instance().C);
  EXPECT_EQ(jug->get<platform::SpriteRenderer>()->sprite(), "f2");
  EXPECT_EQ(obj("Fx")->get<platform::AudioSource>()->playCount(), 1);
  EXPECT_TRUE(g_calls.empty());
  // Just over the exit delay of 1, with a little room for frame steps.
  seconds(1.05f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"leaving"}));
  EXPECT_TRUE(obj("Next")->get<platform::BoxCollider>()->enabled());
  EXPECT_TRUE(obj("Next")->get<platform::KeyframeAnimation>()->enabled());
  seconds(1.5f);
  EXPECT_NEAR(obj("Water")->localScale().x, 1, 1e-4f);
  EXPECT_NEAR(jug->position().x, 8, 1e-4f);
}

TEST_F(LineKitTest, TheFreezerShutsRunsItsBarAndOpens) {
  pointer(true, {0, -3, 0});
  // Round the band to above it: not taken.
  for (Vec3 p : {Vec3{3.5f, -3, 0}, Vec3{3.5f, 0.5f, 0}, Vec3{0, 0.5f, 0}}) pointer(true, p);
  // The probe still being on the mold shows that the drop has not been taken. The detour matters
  // because a straight move up to 0.5 would cross the band.
  EXPECT_NE(obj("Mold")->get<KitProbe>(), nullptr);
  pointer(true, {0, 0.3f, 0});
  pointer(false, {0, 0.3f, 0});
  EXPECT_EQ(obj("hand1"), nullptr);
  seconds(0.3f);
  EXPECT_TRUE(g_calls.empty()) << "the door waits for the mold to be in";
  seconds(0.1f);
  EXPECT_NEAR(obj("Mold")->position().y, 0.85f, 1e-4f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"shut"}));
  EXPECT_TRUE(obj("Fridge")->get<platform::AudioSource>()->isPlaying());
  // Stops just short of the full time, so the bar is nearly full but frozen must not have run; the
  // next wait carries it past the end.
  seconds(kFreezeTime - 0.05f);
  EXPECT_EQ(g_calls.size(), 1u) << "frozen before the bar is full";
  EXPECT_NEAR(obj("BarA")->localScale().x, 1, 0.03f);
  seconds(0.15f);
  EXPECT_EQ(g_calls.back(), "frozen");
  EXPECT_FALSE(obj("Fridge")->get<platform::AudioSource>()->isPlaying());
  EXPECT_EQ(obj("FreezeDoor"), nullptr);
  EXPECT_EQ(obj("Door")->get<platform::SpriteRenderer>()->sprite(), "frezer-door-open");
  EXPECT_EQ(obj("Door")->get<platform::SpriteRenderer>()->order(), 1);
  seconds(1.4f);
  EXPECT_NEAR(obj("Btn")->localScale().x, 0.8f, 1e-4f);
}

}  // namespace
}  // namespace components
