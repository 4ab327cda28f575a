// What a backend hands in reaches the game one change per frame, and
// nothing of it while the game is away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/input_feed.h"

namespace platform {
namespace {

// The probe writes through this without a check, so it must be set before a scene with a
// FocusProbe runs and cleared only after its last frame.
std::vector<std::string>* g_calls = nullptr;

class FocusProbe : public Component {
 public:
  SUGARPLUM_TYPE()
  void onPointerDown() override { g_calls->push_back("down"); }
  void onPointerUp() override { g_calls->push_back("up"); }
  void update() override {
    if (Engine::current().input.keyPressed(kKeyBack)) g_calls->push_back("back");
  }
};
SUGARPLUM_COMPONENT(FocusProbe, "FocusProbe")

TEST(InputFeedTest, ATapWithinOneFrameStillArrivesAsPressThenRelease) {
  // No engine is needed: the feed queues what comes in, and each apply() hands on at most one
  // press or release.
  Input in;
  InputFeed feed;
  // Moves with the same button state are merged into the next change and take no frame of their
  // own. Frame one is the press at 100, frame two the release at 120, frame three the key going
  // down and frame four the key going up.
  feed.pointer(false, {10, 10});
  feed.pointer(true, {100, 200});
  feed.pointer(true, {110, 210});
  feed.pointer(false, {120, 220});
  feed.key(kKeyBack, true);
  feed.key(kKeyBack, true);  // auto-repeat
  feed.key(kKeyBack, false);

  // apply() comes first, so that beginFrame() can compare the new state with that of the last
  // frame.
  feed.apply(in), in.beginFrame();
  EXPECT_TRUE(in.pointerDown());
  EXPECT_FLOAT_EQ(in.pointerPosition().x, 100);
  feed.apply(in), in.beginFrame();
  EXPECT_TRUE(in.pointerUp());
  EXPECT_FLOAT_EQ(in.pointerPosition().x, 120) << "the release comes where the finger left";
  feed.apply(in), in.beginFrame();
  EXPECT_TRUE(in.keyPressed(kKeyBack));
  // Had the repeated key press used up a frame, the key would still be held here.
  feed.apply(in), in.beginFrame();
  EXPECT_FALSE(in.keyHeld(kKeyBack));
}

// Mouse and touch make one pointer: whichever goes down first holds it until
// it lifts, and neither the other nor a second finger is heard meanwhile.
TEST(InputFeedTest, MouseAndFingersShareOnePointer) {
  struct Case {
    const char* name;
    void (*events)(InputFeed&);
    std::vector<std::string> frames;  // what the game sees, frame by frame
  };
  const Case cases[] = {
      {"mouse, then a finger",
       [](InputFeed& f) {
         f.mouseButton(true, {1, 0});
         f.touchDown(7, {2, 0}), f.touchMove(7, {3, 0}), f.touchUp(7, {4, 0});
         f.mouseMove({5, 0}), f.mouseButton(false, {6, 0});
         f.touchDown(8, {7, 0}), f.touchUp(8, {8, 0});
       },
       {"down 1", "up 6", "down 7", "up 8"}},
      {"a finger, then the mouse",
       [](InputFeed& f) {
         f.touchDown(1, {1, 0});
         f.mouseMove({2, 0}), f.mouseButton(true, {3, 0}), f.mouseButton(false, {4, 0});
         f.touchMove(1, {5, 0}), f.touchUp(1, {6, 0});
         f.mouseButton(true, {7, 0}), f.mouseButton(false, {8, 0});
       },
       {"down 1", "up 6", "down 7", "up 8"}},
      {"a second finger",
       [](InputFeed& f) {
         f.touchDown(1, {1, 0});
         f.touchDown(2, {2, 0}), f.touchMove(2, {3, 0}), f.touchUp(2, {4, 0});
         f.touchMove(1, {5, 0}), f.touchUp(1, {6, 0});
       },
       {"down 1", "up 6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    InputFeed feed;
    c.events(feed);
    std::vector<std::string> seen;
    for (size_t i = 0; i <= c.frames.size(); ++i) {
      feed.apply(in), in.beginFrame();
      std::string x = std::to_string(int(in.pointerPosition().x));
      seen.push_back(in.pointerDown() ? "down " + x : in.pointerUp() ? "up " + x : in.pointerHeld() ? "held " + x : "");
    }
    std::vector<std::string> want = c.frames;
    want.push_back("");
    EXPECT_EQ(seen, want);
  }
}

class FocusTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Must come before start(), since the probe writes to the list as soon as it is called.
    g_calls = &calls;
    scene(0, R"({"objects": [{"name": "Dough", "sprite": "box", "collider": true,
                             "components": [{"type": "FocusProbe"}]}]})");
    start();
  }
  void TearDown() override {
    g_calls = nullptr;
    EngineFixture::TearDown();
  }
  // Only queues the press and the release, in screen pixels. Two frames have to run before both
  // have reached the game.
  void tap(Vec3 world) {
    Vec2 at = engine_->camera.worldToScreen(world);
    engine_->inputFeed.pointer(true, at);
    engine_->inputFeed.pointer(false, at);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame();
  }
  std::vector<std::string> calls;
};

TEST_F(FocusTest, InputWhileAwayIsDroppedAndAHeldPressIsLetGo) {
  Engine& e = *engine_;
  InputFeed& feed = e.inputFeed;
  feed.pointer(true, e.camera.worldToScreen({0, 0, 0}));
  frames(2);
  ASSERT_EQ(e.pressedObject(), e.find("Dough"));
  tap({0, 0, 0});  // queued, not yet applied, when focus goes
  feed.key(kKeyBack, true);

  e.setFocused(false);
  // Taken right after focus is lost, so that the thirty frames below can be shown to move neither
  // the count nor the clock.
  long frame = e.frameCount();
  double time = e.time();
  tap({0, 0, 0}), tap({0, 0, 0});
  feed.key(kKeyBack, false), feed.key(kKeyBack, true);
  frames(30);
  EXPECT_EQ(e.frameCount(), frame) << "the game went on while away";
  EXPECT_EQ(e.time(), time);
  // No "back" and no second "down": the input queued before leaving was dropped along with what
  // came later.
  EXPECT_EQ(calls, std::vector<std::string>{"down"});

  e.setFocused(true);
  frames(1);
  // The game had seen a press without its end, so one release is owed to it and nothing more.
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"})) << "the held press gets its release at once";
  EXPECT_EQ(e.pressedObject(), nullptr);
  frames(30);
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"})) << "taps made while away were replayed";

  tap({0, 0, 0});
  frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "down", "up"})) << "input after coming back is lost";
}

// The finger that held the pointer when the game went away may lift
// anywhere later: after the return another finger is the pointer.
TEST_F(FocusTest, AfterAwayNoFingerHoldsThePointer) {
  Engine& e = *engine_;
  InputFeed& feed = e.inputFeed;
  Vec2 dough = e.camera.worldToScreen({0, 0, 0});
  feed.touchDown(1, dough);
  frames(2);
  e.setFocused(false);
  e.setFocused(true);
  frames(1);
  feed.touchDown(2, dough);
  frames(1);
  feed.touchUp(1, dough);
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "down"}));
}

// What a touch the system takes over (a phone's edge swipe) or the window
// going away leaves of a press: a button springs back untapped, and what
// the finger held hears of it as a cancel, not a release.
class CancelProbe : public Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(TypeBuilder<CancelProbe>& t) { t.op("tap", &CancelProbe::tap); }
  void onPointerUp() override { g_calls->push_back("up"); }
  void onPointerCancel() override { g_calls->push_back("cancel"); }
  void tap() { g_calls->push_back("tap"); }
};
SUGARPLUM_COMPONENT(CancelProbe, "CancelProbe")

TEST_F(FocusTest, ATouchTakenBackIsAbandoned) {
  scene(0, R"({"objects": [
    {"name": "Play", "sprite": "box", "button": {"onClick": {"target": "Carried", "op": "tap"}}},
    {"name": "Carried", "sprite": "box", "position": [2, 0, 0], "collider": true,
     "components": [{"type": "CancelProbe"}]}]})");
  Engine& e = start();
  InputFeed& feed = e.inputFeed;
  struct Case {
    const char* name;
    Vec3 at;
    void (*takeBack)(Engine&);
    std::vector<std::string> calls;  // after the finger lifts at last
  };
  const Case cases[] = {
      {"the system takes a touch on a button", {0, 0, 0}, [](Engine& e) { e.inputFeed.touchCancel(1); }, {}},
      {"the window goes away from a button", {0, 0, 0}, [](Engine& e) { e.setFocused(false), e.setFocused(true); },
       {}},
      {"the system takes a touch on a carried thing", {2, 0, 0}, [](Engine& e) { e.inputFeed.touchCancel(1); },
       {"cancel"}},
      {"the window goes away from a carried thing", {2, 0, 0},
       [](Engine& e) { e.setFocused(false), e.setFocused(true); }, {"cancel"}},
      // Not the finger that holds the pointer: the press goes on and taps.
      {"another finger's touch is taken", {0, 0, 0}, [](Engine& e) { e.inputFeed.touchCancel(2); }, {"tap"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    Vec2 at = e.camera.worldToScreen(c.at);
    feed.touchDown(1, at);
    feed.touchDown(2, at);
    frames(2);
    c.takeBack(e);
    frames(1);
    feed.touchUp(1, at);
    frames(30);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(e.pressedObject(), nullptr);
    Vec2 squash = e.find("Play")->get<Button>()->squash(e.time());
    EXPECT_EQ(squash.x, 1.f) << "the button stayed pressed";
    EXPECT_EQ(squash.y, 1.f);
  }
}

TEST_F(FocusTest, SomethingSetWhileAwayIsNotPressedOnReturn) {
  // A runner or backend that sets the input directly, not through the feed.
  Engine& e = *engine_;
  e.setFocused(false);
  e.input.setPointer(true, e.camera.worldToScreen({0, 0, 0}));
  e.input.setKey(kKeyBack, true);
  e.setFocused(true);
  // Losing and regaining focus has to reset the input state itself, not just the queue. Otherwise
  // these frames would trace "down" and "back".
  frames(3);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace platform
