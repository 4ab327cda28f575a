// The shared drag frame: the grip, drops while the finger is down, the
// events, and rub to progress, driven through a small line script of the
// test's own with a cup to drop, a spoon that stays and a pin that goes home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "../platform/engine_fixture.h"
#include "components/plain_drag.h"
#include "components/drag_frame.h"
#include "components/line_drag.h"
#include "frame/game.h"
#include "frame/game_manager.h"

namespace components {
namespace {

using platform::GameObject;
using platform::Vec3;

std::vector<std::string> g_trace;
Vec3 g_dropAt;

constexpr StirTool kTestTools[] = {
    {.name = "Spoon",
     .clamp = {-1, 1, -1, 1},
     .zone = {-2, 2, -2, 2},
     .pot = "Pot",
     .working = "f2",
     .idle = "box",
     .sound = "SS",
     .hand = "hand",
     .upright = true,
     .stays = true,
     .releaseHand = "hand"},
    {.name = "Pin",
     .clamp = {-1, 1, -1, 1},
     .zone = {-2, 2, -2, 2},
     .pot = "Pot",
     .sound = "SS",
     .hand = "hand1",
     .removes = "Shad",
     .potKeyframesEachFrame = false,
     .releaseHand = "hand1",
     .releaseHandScale = 0.8f},
};

// A line script as the game's are written: a table of rows by name on the
// shared frame, and its branches.
class DragProbe : public LineDrag<DragProbe> {
 public:
  SUGARPLUM_TYPE()
  static const LineTable<DragProbe>& table() {
    using Row = DragRow<DragProbe>;
    static const Row rows[] = {
        {.name = "Spoon", .area = Area::fixed(kTestTools[0].zone), .step = &DragProbe::stir},
        {.name = "Pin", .area = Area::fixed(kTestTools[1].zone), .step = &DragProbe::stir},
        {.name = "Cup", .area = Area::fixed({-1, 1, -1, 1}), .step = &DragProbe::drop},
        {.name = "Cup", .area = Area::fixed({-1, 1, -1, 1}), .step = &DragProbe::after},
        {.name = "Mug", .area = Area::fixed({-1, 1, -1, 1}), .step = &DragProbe::look},
    };
    static const PickUp pickUps[] = {{"Mug", "Squeak"}};
    static const LineTable<DragProbe> t{.tools = kTestTools, .pickUps = pickUps, .rows = rows};
    return t;
  }

  std::string label = "cup";

  void drop() {
    g_trace.push_back("drop");
    g_dropAt = gameObject()->position();
    acceptDrop(*this, {.reparent = true, .removeKeyframes = true, .hand = "hand"});
    game::tweens().move(gameObject(), {0, -3, 0}, 0.2f).onComplete(bind(&DragProbe::poured));
  }
  void after() { g_trace.push_back(removed() ? "after, removed" : "after"); }
  // An area that does not take the object: the step only looks.
  void look() {
    g_trace.push_back("look");
    g_dropAt = gameObject()->position();
  }
  // Runs on the removed component: reads its own state and its object.
  void poured() { g_trace.push_back("poured " + label + " " + gameObject()->name()); }
  void stir() {
    StrokeHooks hooks;
    hooks.completed = clipHandler(*this, &DragProbe::done);
    drag.stroke(*gameObject(), *toolOf(gameObject()->name()), hooks);
  }
  void done(platform::SpriteAnimator&, const platform::AnimClip&) { g_trace.push_back("done"); }
};
SUGARPLUM_COMPONENT(DragProbe, "DragProbe")

class DragFrameTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_trace.clear();
    frame::GameManager::Instance().Anim = false;
    // The kit's own sounds, short enough to be over by the next case.
    write("sounds.json", R"({"sounds": {"pop": {"file": "p.wav", "length": 0.5},
      "lift": {"file": "l.wav", "length": 0.1}, "boing": {"file": "b.wav", "length": 0.1},
      "taken": {"file": "t.wav", "length": 0.1}}})");
    scene(0, R"({"objects": [
      {"name": "Tabletop"},
      {"name": "Cup", "sprite": "box", "position": [2.5, 2.5, 0.5], "collider": true,
       "keyframes": {"clips": [{"name": "w", "rotation": [[0, 0], [1, 0]]}]},
       "components": [{"type": "DragProbe"}]},
      {"name": "Spoon", "sprite": "box", "position": [0, 0, 0], "rotation": 10, "collider": true,
       "components": [{"type": "DragProbe"}]},
      {"name": "Pin", "sprite": "box", "position": [0, -3, 0], "collider": true,
       "components": [{"type": "DragProbe"}]},
      {"name": "Mug", "sprite": "box", "position": [-2.5, -2.5, 0], "collider": true,
       "components": [{"type": "DragProbe"}]},
      {"name": "Decor", "sprite": "box", "position": [3, -3, 0], "collider": true,
       "components": [{"type": "DragA"}]},
      {"name": "Pot", "position": [-3, 3, 0],
       "animator": {"clips": [{"name": "mix", "frames": ["f1", "f2", "f1", "f2"], "fps": 10}]},
       "keyframes": {"enabled": false, "clips": [{"name": "w", "scale": [[0, [1, 1, 1]], [1, [1, 1, 1]]]}]}},
      {"name": "SS", "audio": {"sound": "pop", "loop": true}},
      {"name": "Squeak", "audio": {"sound": "pop"}},
      {"name": "Shad"},
      {"name": "hand", "sprite": "box", "position": [-4, -4, 0], "scale": 0},
      {"name": "hand1", "sprite": "box", "position": [-4, 4, 0], "scale": 0}
    ]})");
    start();
  }

  GameObject* obj(const std::string& n) { return engine_->findAny(n); }
  DragProbe* probe(const std::string& n) { return obj(n)->get<DragProbe>(); }
  platform::SpriteAnimator* pot() { return obj("Pot")->get<platform::SpriteAnimator>(); }
  size_t logs(const std::string& text) const {
    auto& l = engine_->log.lines();
    return size_t(std::count_if(l.begin(), l.end(), [&](auto& x) { return x.text == text; }));
  }
  bool playing(const std::string& n) {
    auto* a = obj(n) ? obj(n)->get<platform::AudioSource>() : nullptr;
    return a && a->isPlaying();
  }
  float lift(const std::string& n) { return engine_->drawEffects.liftOf(*obj(n), engine_->time()); }
  // Where the object's own picture is drawn: the centre of its last drawing.
  Vec3 drawnAt(const std::string& n) {
    std::vector<platform::Drawable> all;
    engine_->drawList(all);
    Vec3 at{};
    for (auto& d : all)
      if (d.object == obj(n)) at = (d.corners[0] + d.corners[2]) * 0.5f;
    return at;
  }
  // Finger down on `from`, then one drag frame at each point.
  void dragAlong(Vec3 from, std::initializer_list<Vec3> path) {
    pointer(true, from);
    for (Vec3 p : path) pointer(true, p);
  }
};

void expectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// --- the grip -------------------------------------------------------------------

TEST_F(DragFrameTest, FollowsTheFingerWithItsGripAndKeepsItsDepth) {
  dragAlong({2.7f, 2.4f, 0}, {{2.7f, 2.4f, 0}, {3.7f, 1.4f, 0}});
  expectNear(obj("Cup")->position(), {3.5f, 1.5f, 0.5f});
  EXPECT_FALSE(engine_->input.cursorVisible());
  pointer(false, {3.7f, 1.4f, 0});
  EXPECT_TRUE(engine_->input.cursorVisible());
}

TEST_F(DragFrameTest, LetGoAnywhereButADropGoesHome) {
  // A tap, a finger that rests, and a drag that misses the area.
  dragAlong({2.6f, 2.6f, 0}, {});
  pointer(false, {2.6f, 2.6f, 0});
  expectNear(obj("Cup")->position(), {2.5f, 2.5f, 0.5f});
  dragAlong({2.6f, 2.6f, 0}, {{2.6f, 2.6f, 0}, {2.6f, 2.6f, 0}});
  pointer(false, {2.6f, 2.6f, 0});
  expectNear(obj("Cup")->position(), {2.5f, 2.5f, 0.5f});
  dragAlong({2.6f, 2.6f, 0}, {{4.0f, 0.6f, 0}});
  pointer(false, {4.0f, 0.6f, 0});
  expectNear(obj("Cup")->position(), {2.5f, 2.5f, 0.5f});
  EXPECT_TRUE(g_trace.empty());
}

TEST_F(DragFrameTest, PlainDragStaysInsideItsSquareAndWhereItIsLetGo) {
  struct Case {
    Vec3 finger, want;
  } cases[] = {
      {{5, -5, 0}, {1.8f, -1.8f, 0}},
      {{-5, 0.5f, 0}, {-1.8f, 0.5f, 0}},
      {{1.79f, 1.81f, 0}, {1.79f, 1.8f, 0}},
      {{0.3f, -0.2f, 0}, {0.3f, -0.2f, 0}},
  };
  Vec3 at = obj("Decor")->position();
  for (auto& c : cases) {
    dragAlong(at, {c.finger});
    pointer(false, c.finger);
    expectNear(obj("Decor")->position(), c.want);
    at = c.want;
  }
}

// --- every touch answered ------------------------------------------------------------

TEST_F(DragFrameTest, APickUpIsAnsweredInItsFrameWithALiftAndASound) {
  struct Case {
    const char* what;
    Vec3 at;
    bool lifts;
    const char* sound;
  } cases[] = {
      {"Cup", {2.5f, 2.5f, 0}, true, "PickUpSound"},
      {"Mug", {-2.5f, -2.5f, 0}, true, "Squeak"},  // the name's own sound instead
      {"Spoon", {0, 0, 0}, false, "PickUpSound"},  // a tool is held where it works
      {"Decor", {3, -3, 0}, true, "PickUpSound"},  // a plain drag
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_->loadScene(0);
    pointer(true, c.at);
    EXPECT_EQ(lift(c.what) > 0, c.lifts);
    EXPECT_TRUE(playing(c.sound));
    EXPECT_EQ(playing("PickUpSound"), std::string(c.sound) == "PickUpSound");
    pointer(false, c.at);
    for (int i = 0; i < 10; ++i) engine_->frame();
    EXPECT_EQ(lift(c.what), 0) << "settled once let go";
  }
}

TEST_F(DragFrameTest, LetGoWhereNothingTakesItAnItemFloatsHomeWithABoing) {
  struct Case {
    const char* what;
    Vec3 from, to;
    bool glides, boing;
  } cases[] = {
      {"Cup", {2.5f, 2.5f, 0}, {2.55f, 2.45f, 0}, false, false},  // only touched
      {"Cup", {2.5f, 2.5f, 0}, {4, 0.5f, 0}, true, true},
      {"Pin", {0, -3, 0}, {0.5f, -0.5f, 0}, true, false},  // a tool gone home: no "not taken"
      {"Spoon", {0, 0, 0}, {0.5f, 0.5f, 0}, false, false},  // stays where it is let go
      {"Decor", {3, -3, 0}, {1, -1, 0}, false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.glides ? " carried" : " let go"));
    engine_->loadScene(0);
    Vec3 home = obj(c.what)->position();
    dragAlong(c.from, {c.to});
    Vec3 letGo = obj(c.what)->position();
    pointer(false, c.to);
    EXPECT_EQ(playing("HomeSound"), c.boing);
    if (c.glides) {
      // Home at once for everything but the picture, still most of the way
      // back to where it was let go.
      expectNear(obj(c.what)->position(), home);
      Vec3 drawn = drawnAt(c.what);
      EXPECT_GT(std::hypot(drawn.x - home.x, drawn.y - home.y), 0.6f * std::hypot(letGo.x - home.x, letGo.y - home.y));
      EXPECT_LT(std::hypot(drawn.x - letGo.x, drawn.y - letGo.y), std::hypot(drawn.x - home.x, drawn.y - home.y));
    }
    for (int i = 0; i < 20; ++i) engine_->frame();
    Vec3 drawn = drawnAt(c.what), at = obj(c.what)->position();
    EXPECT_NEAR(drawn.x, at.x, 1e-4f);
    EXPECT_NEAR(drawn.y, at.y, 1e-4f);
  }
}

TEST_F(DragFrameTest, ADropTakenIsAnsweredInItsFrameAndTheItemSettles) {
  dragAlong({2.5f, 2.5f, 0}, {{2.5f, 2.5f, 0}});
  EXPECT_FALSE(playing("TakenSound"));
  pointer(true, {0.5f, 0.5f, 0});
  EXPECT_EQ(g_trace.front(), "drop");
  EXPECT_TRUE(playing("TakenSound"));
  float taken = lift("Cup");
  engine_->frame();
  EXPECT_LT(lift("Cup"), taken) << "it settles as it goes";
  for (int i = 0; i < 10; ++i) engine_->frame();
  EXPECT_EQ(lift("Cup"), 0);
}

// --- drops -------------------------------------------------------------------------

TEST_F(DragFrameTest, ADropNeedsThePositionStrictlyInside) {
  // Each bound is reached along a path that stays outside the area, so only
  // the last position decides.
  struct Case {
    std::vector<Vec3> path;
    bool drops;
  } cases[] = {
      {{{2, 0, 0}, {1, 0, 0}}, false},
      {{{-2, 2.5f, 0}, {-2, 0, 0}, {-1, 0, 0}}, false},
      {{{0, 2, 0}, {0, 1, 0}}, false},
      {{{2, -2, 0}, {0, -2, 0}, {0, -1, 0}}, false},
      {{{0.999f, 0.999f, 0}}, true},
      {{{2, -2, 0}, {-2, -2, 0}, {-0.999f, -0.999f, 0}}, true},
  };
  for (auto& c : cases) {
    engine_->loadScene(0);  // a fresh cup each time
    // Grip at the cup's centre, so the position is the finger's.
    pointer(true, {2.5f, 2.5f, 0});
    for (Vec3 p : c.path) pointer(true, p);
    Vec3 last = c.path.back();
    EXPECT_EQ(obj("Cup")->get<DragProbe>() == nullptr, c.drops) << last.x << ", " << last.y;
    pointer(false, last);
    if (!c.drops) expectNear(obj("Cup")->position(), {2.5f, 2.5f, 0.5f});
  }
}

TEST_F(DragFrameTest, AFlickIsCaughtWhereItsPathFirstEntersTheArea) {
  // From `from` one frame carries the cup to `to`, the finger still down or
  // lifting in that same frame. A caught cup is put where it came in, and
  // both rows of the area run.
  struct Case {
    Vec3 from, to;
    bool lifts, drops;
    Vec3 caughtAt;
  } cases[] = {
      {{2.5f, 2.5f, 0}, {-2.5f, -2.5f, 0}, false, true, {1, 1, 0.5f}},  // straight across
      {{2.5f, 2.5f, 0}, {-2.5f, -2.5f, 0}, true, true, {1, 1, 0.5f}},   // lifted in the move's frame
      {{2.5f, 2.5f, 0}, {0, -2.5f, 0}, false, true, {1, -0.5f, 0.5f}},  // in through the side
      {{2.5f, 2.5f, 0}, {0.5f, -2.5f, 0}, false, false, {}},            // past the corner
      {{2.5f, 1, 0}, {-2.5f, 1, 0}, false, false, {}},                  // along the top bound
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.to.x << ", " << c.to.y << (c.lifts ? " lifted" : ""));
    engine_->loadScene(0);
    g_trace.clear();
    dragAlong({2.5f, 2.5f, 0}, {c.from});
    pointer(!c.lifts, c.to);
    using Trace = std::vector<std::string>;
    EXPECT_EQ(g_trace, (c.drops ? Trace{"drop", "after, removed"} : Trace{}));
    if (c.drops) expectNear(g_dropAt, c.caughtAt);
    if (!c.lifts) pointer(false, c.to);
    if (!c.drops) expectNear(obj("Cup")->position(), {2.5f, 2.5f, 0.5f});
  }
}

// The system takes the touch over (a phone's edge swipe) in the frame the
// finger came into the area: a lift there drops the cup on its way, a
// cancel drops nothing and sends it home.
TEST_F(DragFrameTest, ATouchTakenBackDropsNothingAndGoesHome) {
  struct Case {
    bool cancelled;
    std::vector<std::string> trace;
  } cases[] = {
      {false, {"drop", "after, removed"}},
      {true, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.cancelled ? "cancelled" : "lifted");
    engine_->loadScene(0);
    g_trace.clear();
    dragAlong({2.5f, 2.5f, 0}, {{2.5f, 1.5f, 0}});
    engine_->input.setPointer(true, engine_->camera.worldToScreen({0, 0, 0}));
    if (c.cancelled)
      engine_->input.cancelPointer();
    else
      engine_->input.setPointer(false, engine_->camera.worldToScreen({0, 0, 0}));
    engine_->frame();
    EXPECT_EQ(g_trace, c.trace);
    if (c.cancelled) {
      expectNear(obj("Cup")->position(), {2.5f, 2.5f, 0.5f});
      EXPECT_TRUE(engine_->input.cursorVisible());
    }
  }
}

TEST_F(DragFrameTest, AnAreaThatDoesNotTakeTheObjectLetsItGoOnWithTheFinger) {
  // The mug is dragged by its centre to `from`, then one frame to `to`. Its
  // area only looks: coming in along the path, the look is where it came
  // in; leaving, the area does not look again; either way the mug ends
  // under the finger.
  struct Case {
    const char* what;
    Vec3 from, to;
    std::vector<std::string> looks;
    Vec3 lookedAt;
  } cases[] = {
      {"across", {-2.5f, 0, 0}, {2.5f, 0, 0}, {"look"}, {-1, 0, 0}},
      {"out of it", {0, 0, 0}, {2.5f, -2.5f, 0}, {}, {}},
      {"within", {0, 0, 0}, {0.5f, 0.5f, 0}, {"look"}, {0.5f, 0.5f, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_->loadScene(0);
    dragAlong({-2.5f, -2.5f, 0}, {c.from});
    g_trace.clear();
    pointer(true, c.to);
    EXPECT_EQ(g_trace, c.looks);
    if (!c.looks.empty()) expectNear(g_dropAt, c.lookedAt);
    expectNear(obj("Mug")->position(), c.to);
    pointer(true, c.to + Vec3{0.1f, 0, 0});  // and keeps following it
    expectNear(obj("Mug")->position(), c.to + Vec3{0.1f, 0, 0});
    pointer(false, c.to);
    expectNear(obj("Mug")->position(), {-2.5f, -2.5f, 0});
  }
}

TEST_F(DragFrameTest, ADropTakesEffectAtTheEndOfTheFrameAndItsCallbacksStillRun) {
  int moves = 0;
  probe("Cup")->drag.dragged.subscribe(DragEvent::make([&] { ++moves; }));
  DragProbe* cup = probe("Cup");
  dragAlong({2.5f, 2.5f, 0}, {{0.5f, 0.5f, 0}});
  // The drop ran while the finger was down; the rest of the frame still ran
  // on the removed component, and by now it is off its object.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"drop", "after, removed"}));
  EXPECT_EQ(moves, 1);
  EXPECT_TRUE(cup->removed());
  EXPECT_EQ(obj("Cup")->get<DragProbe>(), nullptr);
  EXPECT_EQ(obj("Cup")->get<platform::KeyframeAnimation>(), nullptr);
  EXPECT_EQ(obj("Cup")->parent(), obj("Tabletop"));
  EXPECT_TRUE(engine_->input.cursorVisible());  // no release will come for it

  pointer(true, {-2, 0.5f, 0});  // it no longer follows
  pointer(false, {-2, 0.5f, 0});
  for (int i = 0; i < 20; ++i) engine_->frame();
  EXPECT_EQ(moves, 1);
  expectNear(obj("Cup")->position(), {0, -3, 0});  // not sent home
  EXPECT_EQ(g_trace.back(), "poured cup Cup");
}

TEST(DragEvent, SubscribeUnsubscribeAndFireInOrder) {
  DragEvent e;
  std::string calls;
  e.fire();  // nobody: nothing happens
  auto a = DragEvent::make([&] { calls += "a"; });
  auto b = DragEvent::make([&] { calls += "b"; });
  e.subscribe(a);
  e.subscribe(b);
  e.subscribe(a);
  e.fire();
  EXPECT_EQ(calls, "aba");
  e.unsubscribe(a);  // the last one goes
  e.unsubscribe(DragEvent::make([] {}));
  calls.clear();
  e.fire();
  EXPECT_EQ(calls, "ab");
  e.unsubscribe(a);
  e.unsubscribe(b);
  EXPECT_EQ(e.subscribers(), 0u);
}

TEST(DragEvent, WritersOnManyThreadsLoseNothing) {
  DragEvent e;
  constexpr int kThreads = 8, kEach = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        auto keep = DragEvent::make([] {});
        auto gone = DragEvent::make([] {});
        e.subscribe(keep);
        e.subscribe(gone);
        e.unsubscribe(gone);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(e.subscribers(), size_t(kThreads * kEach));
}

// --- rub to progress --------------------------------------------------------------------

TEST_F(DragFrameTest, FirstStrokeStartsTheClipLaterStrokesResumeIt) {
  dragAlong({0, 0, 0}, {{0.1f, 0}, {0.2f, 0}, {0.3f, 0}});
  EXPECT_TRUE(frame::GameManager::Instance().Anim);
  EXPECT_TRUE(pot()->isPlaying());
  EXPECT_EQ(pot()->current(), "mix");
  EXPECT_EQ(obj("Spoon")->get<platform::SpriteRenderer>()->sprite(), "f2");
  EXPECT_TRUE(obj("SS")->get<platform::AudioSource>()->isPlaying());
  EXPECT_TRUE(obj("Pot")->get<platform::KeyframeAnimation>()->enabled());
  EXPECT_EQ(logs("Resume"), 2u);

  pointer(false, {0.3f, 0});
  float pausedAt = pot()->time();
  EXPECT_FALSE(pot()->isPlaying());
  EXPECT_EQ(obj("Spoon")->get<platform::SpriteRenderer>()->sprite(), "box");
  EXPECT_FALSE(obj("Pot")->get<platform::KeyframeAnimation>()->enabled());
  EXPECT_TRUE(obj("SS")->get<platform::AudioSource>()->paused());
  expectNear(obj("Spoon")->position(), {0.3f, 0, 0});  // the spoon stays

  dragAlong({0.3f, 0}, {{0.4f, 0}, {0.5f, 0}});
  EXPECT_TRUE(pot()->isPlaying());
  EXPECT_GT(pot()->time(), pausedAt);  // resumed, not started over
  for (float x = 0.5f; g_trace.empty() && x > -1; x -= 0.05f) pointer(true, {x, 0});
  EXPECT_EQ(g_trace, std::vector<std::string>{"done"});
}

TEST_F(DragFrameTest, AStillFingerPausesAtOnceWhileTheSpoonTurnsUpright) {
  // The spoon starts tilted by 10 degrees: every stroke frame starts a new
  // one-second turn upright, which eases in ever smaller steps.
  dragAlong({0, 0, 0}, {{0.1f, 0}, {0.2f, 0}});
  ASSERT_TRUE(pot()->isPlaying());
  size_t before = logs("Spoon NO");
  pointer(true, {0.2f, 0});
  float tilt = obj("Spoon")->euler().z;
  EXPECT_FALSE(pot()->isPlaying());
  EXPECT_EQ(logs("Spoon NO"), before + 1);
  for (int i = 0; i < 30; ++i) {
    pointer(true, {0.2f, 0});
    // Still turning, so the engine's changed flag stays up; the clip waits.
    EXPECT_TRUE(obj("Spoon")->hasChanged());
    EXPECT_FALSE(pot()->isPlaying());
  }
  EXPECT_LT(obj("Spoon")->euler().z, tilt);
  EXPECT_EQ(logs("Spoon NO"), before + 31);
  pointer(true, {0.3f, 0});  // moving again resumes
  EXPECT_TRUE(pot()->isPlaying());
}

TEST_F(DragFrameTest, AToolThatGoesHomeDrivesItsPotOnlyWhileItMoves) {
  dragAlong({0, -3, 0}, {{0, -2.5f, 0}});
  // The pin's box clamps it; its keyframes switch on with moving strokes.
  expectNear(obj("Pin")->position(), {0, -1, 0});
  EXPECT_TRUE(pot()->isPlaying());
  EXPECT_TRUE(obj("Pot")->get<platform::KeyframeAnimation>()->enabled());
  EXPECT_EQ(engine_->findAny("Shad"), nullptr);
  pointer(false, {0, -2.5f, 0});
  expectNear(obj("Pin")->position(), {0, -3, 0});
  EXPECT_FALSE(pot()->isPlaying());
  for (int i = 0; i < 2; ++i) engine_->frame();
  EXPECT_FLOAT_EQ(obj("hand1")->localScale().x, 0.8f);
}

}  // namespace
}  // namespace components
