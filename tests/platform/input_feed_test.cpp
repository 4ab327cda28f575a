// What a backend hands in reaches the game one change per frame, and
// nothing of it while the game is away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/input_feed.h"

namespace platform {
namespace {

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
  Input in;
  InputFeed feed;
  feed.pointer(false, {10, 10});
  feed.pointer(true, {100, 200});
  feed.pointer(true, {110, 210});
  feed.pointer(false, {120, 220});
  feed.key(kKeyBack, true);
  feed.key(kKeyBack, true);  // auto-repeat
  feed.key(kKeyBack, false);

  feed.apply(in), in.beginFrame();
  EXPECT_TRUE(in.pointerDown());
  EXPECT_FLOAT_EQ(in.pointerPosition().x, 100);
  feed.apply(in), in.beginFrame();
  EXPECT_TRUE(in.pointerUp());
  EXPECT_FLOAT_EQ(in.pointerPosition().x, 120) << "the release comes where the finger left";
  feed.apply(in), in.beginFrame();
  EXPECT_TRUE(in.keyPressed(kKeyBack));
  feed.apply(in), in.beginFrame();
  EXPECT_FALSE(in.keyHeld(kKeyBack));
}

class FocusTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_calls = &calls;
    scene(0, R"({"objects": [{"name": "Dough", "sprite": "box", "collider": true,
                             "components": [{"type": "FocusProbe"}]}]})");
    start();
  }
  void TearDown() override {
    g_calls = nullptr;
    EngineFixture::TearDown();
  }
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
  long frame = e.frameCount();
  double time = e.time();
  tap({0, 0, 0}), tap({0, 0, 0});
  feed.key(kKeyBack, false), feed.key(kKeyBack, true);
  frames(30);
  EXPECT_EQ(e.frameCount(), frame) << "the game went on while away";
  EXPECT_EQ(e.time(), time);
  EXPECT_EQ(calls, std::vector<std::string>{"down"});

  e.setFocused(true);
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"})) << "the held press gets its release at once";
  EXPECT_EQ(e.pressedObject(), nullptr);
  frames(30);
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"})) << "taps made while away were replayed";

  tap({0, 0, 0});
  frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "down", "up"})) << "input after coming back is lost";
}

TEST_F(FocusTest, SomethingSetWhileAwayIsNotPressedOnReturn) {
  // A runner or backend that sets the input directly, not through the feed.
  Engine& e = *engine_;
  e.setFocused(false);
  e.input.setPointer(true, e.camera.worldToScreen({0, 0, 0}));
  e.input.setKey(kKeyBack, true);
  e.setFocused(true);
  frames(3);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace platform
